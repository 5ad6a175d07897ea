// Quaternion operations the engine's type lacks, for blending the node
// rotations of splines: the exponential and logarithm, conjugate and
// negation, a length correction, and the intermediate rotation of spherical
// quadrangle interpolation (squad). All in single precision; products are
// the engine's quaternion product.
#pragma once

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace game {

class QuaternionMath {
public:
    QuaternionMath() = delete;

    // The unit quaternion (v sin|v| / |v|, cos|v|); near sin|v| = 0 the vector
    // part is v unscaled.
    static engine::Quaternion Exp(const engine::Vector3& v);
    // The inverse of Exp for unit rotations: w is 0.
    static engine::Quaternion Log(const engine::Quaternion& q);
    static engine::Quaternion Conjugate(const engine::Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static engine::Quaternion Negate(const engine::Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }
    // Divides by the squared length (not the length), so a length L becomes
    // 1 / L: close to a normalisation for weighted sums of unit rotations.
    static engine::Quaternion ScaleByInverseSquaredLength(const engine::Quaternion& q);
    // The squad intermediate of q between its neighbours p and r (unit
    // rotations; the conjugate stands for the inverse).
    static engine::Quaternion SquadTangent(const engine::Quaternion& p, const engine::Quaternion& q,
                                           const engine::Quaternion& r);
};

}  // namespace game
