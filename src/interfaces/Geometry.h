// Small integer geometry records shared by the plug-in interfaces and the GUI:
// points, sizes and rectangles in pixels (x right, y down).
#pragma once

#include <cstdint>

// A point in pixels.
struct tPoint
{
    int32_t X = 0; // pixels to the right
    int32_t Y = 0; // pixels down

    bool operator==(const tPoint&) const = default; // equal when both coordinates are
};

// A size in pixels.
struct tSize
{
    int32_t Width = 0;  // in pixels
    int32_t Height = 0; // in pixels

    bool operator==(const tSize&) const = default; // equal when both sizes are
};

// Right and bottom are exclusive: (0, 0, 10, 10) covers 10 x 10 pixels.
struct tRect
{
    int32_t Left = 0;   // the first column inside
    int32_t Top = 0;    // the first row inside
    int32_t Right = 0;  // the first column past the right edge
    int32_t Bottom = 0; // the first row past the bottom edge

    int32_t Width() const { return Right - Left; }                  // Right - Left
    int32_t Height() const { return Bottom - Top; }                 // Bottom - Top
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; } // true when it covers no pixel
    // True when the pixel (x, y) lies inside.
    bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    // Moves the rectangle by (dx, dy).
    void Offset(int32_t dx, int32_t dy)
    {
        Left += dx;
        Right += dx;
        Top += dy;
        Bottom += dy;
    }

    bool operator==(const tRect&) const = default; // equal when all four edges are
};
