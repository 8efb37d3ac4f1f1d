// Drawing helpers of the art generator: a floating-point RGBA canvas with
// anti-aliased shapes, periodic noise for seamless tiles, and a PNG writer.
// Everything is deterministic: the same program always draws the same pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ArtGen
{
struct Color
{
    float r = 0, g = 0, b = 0, a = 1;
};

Color Rgb(int r, int g, int b, float a = 1.0f);
Color Mix(const Color& a, const Color& b, float t);
Color Scale(const Color& c, float k);

// Hash noise: integer lattice values in [0, 1).
float Hash(int x, int y, int seed);
// Smooth value noise whose lattice wraps every `period` cells, so a tile whose
// size is a multiple of cell * period repeats without seams.
float PeriodicNoise(float x, float y, float cell, int period, int seed);
// Sum of octaves of PeriodicNoise over a square of `size` pixels, in [0, 1).
float TileNoise(float x, float y, int size, int octaves, int seed);

class Canvas
{
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    Color& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Color& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    void Fill(const Color& c);
    // Sets every pixel from a function of its centre.
    void Shade(const std::function<Color(float x, float y)>& f);
    // Composites `c` over the pixel with extra coverage `cover` in [0, 1].
    void Blend(int x, int y, const Color& c, float cover = 1.0f);
    // Paints a shape given by an inside test, 4 x 4 samples per pixel, over the
    // bounding box; the colour may vary over the shape.
    void Paint(float left, float top, float right, float bottom,
               const std::function<bool(float, float)>& inside,
               const std::function<Color(float, float)>& color);
    void Circle(float cx, float cy, float radius, const Color& c);
    void Ellipse(float cx, float cy, float rx, float ry, const Color& c);
    void Rect(float left, float top, float right, float bottom, const Color& c);
    void Line(float x0, float y0, float x1, float y1, float width, const Color& c);
    void Polygon(const std::vector<std::pair<float, float>>& points, const Color& c);
    // Places another canvas with its top-left at (x, y), compositing.
    void Draw(const Canvas& other, int x, int y);

    // Quarter turns clockwise (1..3) and mirrors, for the orientations of a tile.
    Canvas Rotated(int quarterTurns) const;

    std::vector<uint8_t> EncodePng() const;
    bool WritePng(const std::string& path) const;

private:
    int width;
    int height;
    std::vector<Color> pixels;
};
} // namespace ArtGen
