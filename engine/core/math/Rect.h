// An axis-aligned 2-D rectangle: position (x, y) of the min corner, and size.
// Setting an edge keeps the opposite edge where it is. Contains includes the
// min edges and excludes the max edges, so rectangles that tile a region
// claim each point once. == is exact.
#pragma once

#include <iosfwd>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr void set_xMin(float value) {
        float oldMax = xMax();
        x = value;
        width = oldMax - x;
    }
    constexpr void set_yMin(float value) {
        float oldMax = yMax();
        y = value;
        height = oldMax - y;
    }
    constexpr void set_xMax(float value) { width = value - x; }
    constexpr void set_yMax(float value) { height = value - y; }

    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr void set_min(const Vector2& value) {
        set_xMin(value.x);
        set_yMin(value.y);
    }
    constexpr void set_max(const Vector2& value) {
        set_xMax(value.x);
        set_yMax(value.y);
    }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr void set_position(const Vector2& value) {
        x = value.x;
        y = value.y;
    }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr void set_size(const Vector2& value) {
        width = value.x;
        height = value.y;
    }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Moves the rectangle; the size is kept.
    constexpr void set_center(const Vector2& value) {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }

    constexpr bool Contains(const Vector2& point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    constexpr bool Contains(const Vector3& point) const { return Contains(Vector2(point)); }
    // With allowInverse, a negative width or height counts as the rectangle
    // spanning from x + width to x (x then being the excluded edge).
    constexpr bool Contains(const Vector3& point, bool allowInverse) const {
        if (!allowInverse) return Contains(point);
        bool inX = width < 0.0f ? (point.x <= xMin() && point.x > xMax()) : (point.x >= xMin() && point.x < xMax());
        bool inY = height < 0.0f ? (point.y <= yMin() && point.y > yMax()) : (point.y >= yMin() && point.y < yMax());
        return inX && inY;
    }
    // Open intervals: rectangles that share only an edge do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
        if (!allowInverse) return Overlaps(other);
        return Ordered().Overlaps(other.Ordered());
    }

    // Lerp is clamped, so coordinates outside [0, 1] land on the edges.
    static constexpr Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalizedCoords) {
        return {Mathf::Lerp(rect.xMin(), rect.xMax(), normalizedCoords.x),
                Mathf::Lerp(rect.yMin(), rect.yMax(), normalizedCoords.y)};
    }
    static constexpr Vector2 PointToNormalized(const Rect& rect, const Vector2& point) {
        return {Mathf::InverseLerp(rect.xMin(), rect.xMax(), point.x),
                Mathf::InverseLerp(rect.yMin(), rect.yMax(), point.y)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

private:
    // The same area with non-negative width and height.
    constexpr Rect Ordered() const {
        return MinMaxRect(Mathf::Min(xMin(), xMax()), Mathf::Min(yMin(), yMax()), Mathf::Max(xMin(), xMax()),
                          Mathf::Max(yMin(), yMax()));
    }
};

// (x:.., y:.., width:.., height:..)
std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace engine
