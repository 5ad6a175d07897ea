/*
 * Converts colours between gamma and linear encoding and between RGB and HSV, and prints them. The
 * encoding pair runs r, g and b through Mathf's transfer functions and carries alpha across.
 * HSVToRGB and RGBToHSV share one layout of the hue circle, six sectors starting at red, so a
 * change to the numbering in one must be matched in the other.
 */
#include "engine/core/math/Color.h"

#include <cmath>
#include <ostream>

namespace engine {

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

Color Color::HSVToRGB(float H, float S, float V, bool hdr) {
    Color c = white();
    if (S == 0.0f) {
        c.r = c.g = c.b = V;
        return c;
    }
    float sector = Mathf::Repeat(H, 1.0f) * 6.0f;
    // A NaN or infinite hue reads as red rather than indexing past the table.
    if (std::isnan(sector)) sector = 0.0f;
    // For H = 0.25, S = 1, V = 1: sector is 1.5, so i = 1 and f = 0.5, giving p = 0 and q = 0.5.
    // Row 1 then yields (0.5, 1, 0).
    int i = int(std::floor(sector));
    float f = sector - float(i);
    float p = V * (1.0f - S);
    float q = V * (1.0f - S * f);
    float t = V * (1.0f - S * (1.0f - f));
    // (r, g, b) for each sixth of the hue circle; Repeat can return exactly 1,
    // which is sector 6: red again.
    const float sectors[7][3] = {{V, t, p}, {q, V, p}, {p, V, t}, {p, q, V}, {t, p, V}, {V, p, q}, {V, p, p}};
    c.r = sectors[i][0];
    c.g = sectors[i][1];
    c.b = sectors[i][2];
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

void Color::RGBToHSV(const Color& rgbColor, float& H, float& S, float& V) {
    float max = rgbColor.maxColorComponent();
    float min = Mathf::Min(Mathf::Min(rgbColor.r, rgbColor.g), rgbColor.b);
    float delta = max - min;
    V = max;
    S = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue, and the divisions below would be by zero.
    if (delta <= 0.0f) {
        H = 0.0f;
        return;
    }
    float h;
    // (0.5, 1, 0) takes the green branch: h = 2 - 0.5 = 1.5, so H = 0.25. The red branch goes
    // negative when b > g, which Repeat wraps.
    if (max == rgbColor.r)
        h = (rgbColor.g - rgbColor.b) / delta;
    else if (max == rgbColor.g)
        h = 2.0f + (rgbColor.b - rgbColor.r) / delta;
    else
        h = 4.0f + (rgbColor.r - rgbColor.g) / delta;
    H = Mathf::Repeat(h / 6.0f, 1.0f);
    // Repeat can round a tiny negative hue up to exactly 1.
    if (H >= 1.0f) H = 0.0f;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
