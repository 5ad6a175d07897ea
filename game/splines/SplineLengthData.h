// A spline's arc-length table: each segment cut into `accuracy` sub-steps,
// each with its share of the total length and the normalised arc length at
// its start. It maps arc-length parameters to segments and local parameters.
#pragma once

#include <vector>

namespace game {

class Spline;
class SplineNodeParameters;

class SplineLengthData {
public:
    // One entry per sub-step: chord length over `total`.
    std::vector<double> subLengths;
    // One entry per sub-step: normalised arc length at its start (first 0).
    std::vector<double> subStarts;
    // World length of the whole spline.
    double total = 0.0;

    // Measures every sub-step with five chords and writes the node records.
    // Reuses the arrays' storage. Throws std::invalid_argument for a
    // negative accuracy.
    void Calculate(const Spline& spline);
    // Writes the record each live node keeps for this spline.
    void UpdateNodeParameters(const Spline& spline);

    bool calculated() const { return calculated_; }
    // The sub-step count per segment the table was built with.
    int accuracy() const { return accuracy_; }

private:
    bool calculated_ = false;
    int accuracy_ = 0;
    // Scratch for UpdateNodeParameters, kept so that a rebuild allocates nothing.
    std::vector<SplineNodeParameters*> records_;
};

}  // namespace game
