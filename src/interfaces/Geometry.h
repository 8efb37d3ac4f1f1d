// Small integer geometry records shared by the plug-in interfaces and the GUI:
// points, sizes and rectangles in pixels (x right, y down).
#pragma once

#include <cstdint>

struct tPoint
{
    int32_t X = 0;
    int32_t Y = 0;

    bool operator==(const tPoint&) const = default;
};

struct tSize
{
    int32_t Width = 0;
    int32_t Height = 0;

    bool operator==(const tSize&) const = default;
};

// Right and bottom are exclusive: (0, 0, 10, 10) covers 10 x 10 pixels.
struct tRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    void Offset(int32_t dx, int32_t dy)
    {
        Left += dx;
        Right += dx;
        Top += dy;
        Bottom += dy;
    }

    bool operator==(const tRect&) const = default;
};
