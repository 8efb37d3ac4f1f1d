// How well two colours read against each other: the contrast ratio of their relative
// luminances (1 : 1 for equal colours up to 21 : 1 for black on white). Text wants
// 4.5 : 1, marks and outlines that carry state 3 : 1.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ColorContrast
{
// Relative luminance of the RGB part of 0xAARRGGBB.
inline double Luminance(uint32_t argb)
{
    double sum = 0.0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i)
    {
        const double c = ((argb >> (16 - 8 * i)) & 0xFF) / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

inline double Ratio(uint32_t a, uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace ColorContrast
