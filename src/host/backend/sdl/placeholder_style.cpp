/*
 * Derives placeholder colours from a name: its hash picks a hue, a tint multiplies the colour, and
 * the fill's luminance decides between dark and light ink. The results depend on the arguments
 * alone, so a name keeps its colour from run to run.
 */
#include "host/backend/sdl/placeholder_style.h"

#include <cmath>
#include <cstdint>

namespace host {

namespace {

std::uint8_t mul(std::uint8_t a, std::uint8_t b)
{
    // A factor of 255 changes nothing; the division cuts down, so 204 by 128 gives 102.
    return static_cast<std::uint8_t>(a * b / 255);
}

} // namespace

Color3B placeholderBaseColor(std::string_view shortName)
{
    std::uint32_t h = 2166136261u; // FNV-1a
    for (const char c : shortName) {
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    // A hue from the name, at a middle saturation and brightness so the name stays readable.
    const double hue = static_cast<double>(h % 360);
    const double s = 0.45, v = 0.80;
    const double c = v * s;
    // A hue of 90 gives c = 0.36, x = 0.18 and m = 0.44, which case 1 turns into (158, 204, 112).
    const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60.0)) {
    case 0:
        r = c;
        g = x;
        break;
    case 1:
        r = x;
        g = c;
        break;
    case 2:
        g = c;
        b = x;
        break;
    case 3:
        g = x;
        b = c;
        break;
    case 4:
        r = x;
        b = c;
        break;
    default:
        r = c;
        b = x;
        break;
    }
    auto byte = [m](double f) { return static_cast<std::uint8_t>(std::lround((f + m) * 255)); };
    return Color3B{byte(r), byte(g), byte(b)};
}

Color4B placeholderFill(std::string_view shortName, Color4B tint, bool grey)
{
    const Color3B base = placeholderBaseColor(shortName);
    Color4B out{mul(base.r, tint.r), mul(base.g, tint.g), mul(base.b, tint.b), tint.a};
    if (grey) {
        // The weights add up to 256, so the shift keeps white at 255 and the result fits a byte.
        const auto l = static_cast<std::uint8_t>((out.r * 77 + out.g * 150 + out.b * 29) >> 8);
        out.r = out.g = out.b = l;
    }
    return out;
}

Color4B placeholderInk(Color4B fill)
{
    const int luminance = (fill.r * 77 + fill.g * 150 + fill.b * 29) >> 8;
    return luminance > 110 ? Color4B{20, 20, 20, fill.a} : Color4B{240, 240, 240, fill.a};
}

} // namespace host
