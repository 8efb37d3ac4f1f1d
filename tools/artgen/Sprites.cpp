// Objects, animations and the GUI skin. Every picture is drawn at the size the
// game shows it, facing up (angle 0), on a transparent background.
#include "Art.h"

#include <algorithm>
#include <cmath>

namespace ArtGen
{
namespace
{
constexpr float Pi = 3.14159265f;

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

Color Brighten(const Color& c, float k)
{
    return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
}

Color WithAlpha(Color c, float a)
{
    c.a = a;
    return c;
}

// A disc whose colour runs from `light` at the top-left to `dark` at the far edge.
void ShadedDisc(Canvas& c, float cx, float cy, float rx, float ry, const Color& light, const Color& dark)
{
    c.Paint(
        cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1,
        [=](float x, float y)
        {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0f;
        },
        [=](float x, float y)
        {
            const float dx = (x - (cx - rx * 0.4f)) / (rx * 1.5f);
            const float dy = (y - (cy - ry * 0.4f)) / (ry * 1.5f);
            return Mix(light, dark, Clamp01(std::sqrt(dx * dx + dy * dy)));
        });
}

void Ring(Canvas& c, float cx, float cy, float inner, float outer, const Color& color)
{
    c.Paint(
        cx - outer - 1, cy - outer - 1, cx + outer + 1, cy + outer + 1,
        [=](float x, float y)
        {
            const float d = std::hypot(x - cx, y - cy);
            return d >= inner && d <= outer;
        },
        [=](float, float) { return color; });
}

// Soft glow: alpha falls off from the centre.
void Glow(Canvas& c, float cx, float cy, float radius, const Color& color)
{
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
        {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d < 1.0f)
                c.Blend(x, y, color, (1.0f - d) * (1.0f - d));
        }
}

// A dark rim around everything opaque, so that small pictures stand out on any floor.
void Outline(Canvas& c, const Color& color)
{
    Canvas copy = c;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
        {
            if (copy.At(x, y).a > 0.5f)
                continue;
            float near = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < c.Width() && ny < c.Height())
                        near = std::max(near, copy.At(nx, ny).a);
                }
            if (near > 0.5f)
            {
                Canvas& target = c;
                Color under = copy.At(x, y);
                target.At(x, y) = color;
                target.Blend(x, y, under);
            }
        }
}

// ---- player ---------------------------------------------------------------------

// The player seen from above, facing up; `step` -1, 0, +1 puts the right or the
// left foot forward, `arm` moves the right hand (which carries the light) along
// the walking direction as the game moves the light.
Canvas Player(float step, float arm)
{
    Canvas c(48, 48);
    const float cx = 24, cy = 25;
    const Color cloak = Rgb(46, 96, 104);
    const Color cloakDark = Rgb(18, 42, 50);
    const Color hood = Rgb(120, 62, 44);
    const Color hoodDark = Rgb(52, 24, 16);
    const Color boot = Rgb(58, 40, 26);
    const Color skin = Rgb(232, 190, 150);

    c.Ellipse(cx + 1.5f, cy + 2.5f, 14, 10.5f, Rgb(0, 0, 0, 0.3f));
    // Feet: the forward one shows in front of the cloak, the other behind it.
    ShadedDisc(c, cx - 5, cy - 2 - 8 * step, 2.8f, 4.0f, Rgb(110, 80, 54), boot);
    ShadedDisc(c, cx + 5, cy - 2 + 8 * step, 2.8f, 4.0f, Rgb(110, 80, 54), boot);
    // Left arm swings against the right one.
    ShadedDisc(c, cx - 12, cy - 1 - arm * 0.5f, 3.4f, 5.0f, Brighten(cloak, 1.2f), cloakDark);
    c.Circle(cx - 12.3f, cy - 5.6f - arm * 0.5f, 2.0f, skin);
    // Right arm reaching out to the light at the side.
    c.Line(cx + 8, cy, cx + 15.5f, cy - 1 + arm, 5.6f, cloakDark);
    c.Line(cx + 8, cy - 0.6f, cx + 15, cy - 1.6f + arm, 3.4f, Brighten(cloak, 1.1f));
    c.Circle(cx + 16.8f, cy - 1 + arm, 2.3f, skin);
    // Cloak over the shoulders and a pack on the back.
    ShadedDisc(c, cx, cy + 1, 12.5f, 8.5f, Brighten(cloak, 1.45f), cloakDark);
    ShadedDisc(c, cx, cy + 7, 6.5f, 3.4f, Rgb(140, 100, 58), Rgb(66, 42, 22));
    c.Line(cx - 4, cy + 3.5f, cx - 4.5f, cy + 9.5f, 1.0f, Rgb(44, 28, 16));
    c.Line(cx + 4, cy + 3.5f, cx + 4.5f, cy + 9.5f, 1.0f, Rgb(44, 28, 16));
    // Head: the face looks out of a hood at the front.
    c.Ellipse(cx, cy - 9.0f, 4.6f, 3.4f, Rgb(20, 12, 10));
    ShadedDisc(c, cx, cy - 8.8f, 4.0f, 3.0f, skin, Rgb(170, 120, 90));
    c.Circle(cx - 1.6f, cy - 10.0f, 0.75f, Rgb(30, 20, 20));
    c.Circle(cx + 1.6f, cy - 10.0f, 0.75f, Rgb(30, 20, 20));
    c.Circle(cx, cy - 2.4f, 7.4f, Rgb(20, 12, 10));
    ShadedDisc(c, cx, cy - 2.4f, 6.6f, 6.6f, Brighten(hood, 1.5f), hoodDark);
    c.Line(cx, cy - 6, cx, cy + 3.5f, 0.9f, WithAlpha(hoodDark, 0.7f));
    Outline(c, Rgb(10, 8, 8, 0.7f));
    return c;
}

// ---- small objects ----------------------------------------------------------------

Canvas Lamp()
{
    Canvas c(16, 16);
    Glow(c, 8, 8, 8, Rgb(255, 220, 140, 0.45f));
    Ring(c, 8, 8, 5.2f, 6.6f, Rgb(58, 52, 46));
    Ring(c, 8, 8, 5.6f, 6.0f, Rgb(110, 100, 90));
    ShadedDisc(c, 8, 8, 5.0f, 5.0f, Rgb(236, 196, 110), Rgb(120, 84, 30));
    ShadedDisc(c, 8, 8, 3.3f, 3.3f, Rgb(255, 250, 226), Rgb(255, 196, 96));
    c.Circle(8, 8, 1.5f, Rgb(255, 255, 255));
    return c;
}

Canvas Key()
{
    Canvas c(16, 8);
    const Color gold = Rgb(226, 184, 60), dark = Rgb(110, 72, 10), shine = Rgb(255, 238, 150);
    Ring(c, 4, 4, 1.4f, 3.6f, dark);
    Ring(c, 4, 4, 1.6f, 3.0f, gold);
    c.Rect(6.5f, 2.8f, 15.6f, 5.2f, dark);
    c.Rect(6.5f, 3.2f, 15.2f, 4.8f, gold);
    c.Rect(11, 5, 12.8f, 7.8f, dark);
    c.Rect(11.4f, 5, 12.4f, 7.4f, gold);
    c.Rect(13.6f, 5, 15.6f, 7.0f, dark);
    c.Rect(14.0f, 5, 15.2f, 6.6f, gold);
    c.Line(7, 3.4f, 14.5f, 3.4f, 0.6f, shine);
    c.Circle(2.9f, 2.6f, 0.7f, shine);
    return c;
}

void TorchBase(Canvas& c)
{
    Ring(c, 8, 8, 5.4f, 7.4f, Rgb(46, 42, 40));
    Ring(c, 8, 8, 6.0f, 6.8f, Rgb(96, 90, 84));
    ShadedDisc(c, 8, 8, 5.0f, 5.0f, Rgb(128, 92, 58), Rgb(60, 38, 20));
    Ring(c, 8, 8, 3.4f, 4.4f, Rgb(150, 128, 94));
}

Canvas TorchUnlit()
{
    Canvas c(16, 16);
    TorchBase(c);
    ShadedDisc(c, 8, 8, 3.2f, 3.2f, Rgb(54, 44, 38), Rgb(16, 12, 10));
    c.Circle(7, 7.4f, 0.6f, Rgb(120, 60, 30));
    return c;
}

Canvas TorchBurning(int frame)
{
    Canvas c(16, 16);
    TorchBase(c);
    Glow(c, 8, 8, 8, Rgb(255, 150, 40, 0.6f));
    const int seed = 300 + frame;
    // Flame tongues licking outward, different every frame.
    for (int k = 0; k < 5; ++k)
    {
        const float a = Hash(k, 1, seed) * 2 * Pi;
        const float r = 2.5f + Hash(k, 2, seed) * 2.5f;
        c.Circle(8 + std::cos(a) * r, 8 + std::sin(a) * r, 1.2f + Hash(k, 3, seed) * 1.2f,
                 Rgb(255, 110, 20, 0.75f));
    }
    const float jx = (Hash(frame, 4, 7) - 0.5f) * 1.4f;
    const float jy = (Hash(frame, 5, 7) - 0.5f) * 1.4f;
    c.Circle(8 + jx * 0.5f, 8 + jy * 0.5f, 4.4f, Rgb(255, 128, 24, 0.95f));
    c.Circle(8 + jx, 8 + jy, 3.1f, Rgb(255, 196, 64));
    c.Circle(8 + jx * 1.2f, 8 + jy * 1.2f, 1.8f, Rgb(255, 250, 210));
    return c;
}

Canvas Sceptre()
{
    Canvas c(7, 16);
    Glow(c, 3.5f, 3.5f, 4.5f, Rgb(220, 140, 255, 0.6f));
    c.Line(3.5f, 6.5f, 3.5f, 15.3f, 1.8f, Rgb(110, 80, 20));
    c.Line(3.3f, 6.5f, 3.3f, 15.0f, 0.8f, Rgb(236, 196, 90));
    c.Rect(1.2f, 5.6f, 5.8f, 7.0f, Rgb(200, 160, 60));
    ShadedDisc(c, 3.5f, 3.2f, 2.6f, 3.0f, Rgb(250, 200, 255), Rgb(120, 40, 190));
    c.Circle(2.7f, 2.2f, 0.7f, Rgb(255, 255, 255));
    return c;
}

Canvas Switch(bool pressed)
{
    Canvas c(40, 40);
    c.Rect(5, 5, 35, 35, Rgb(16, 14, 12, 0.85f));
    const float inset = pressed ? 8.0f : 7.0f;
    const float a = inset, b = 40 - inset;
    const Color face = pressed ? Rgb(98, 92, 84) : Rgb(134, 126, 114);
    const Color lit = pressed ? Rgb(60, 56, 52) : Rgb(182, 174, 160);
    const Color shade = pressed ? Rgb(150, 142, 130) : Rgb(72, 66, 60);
    c.Rect(a, a, b, b, shade);
    c.Polygon({{a, a}, {b, a}, {b - 2.2f, a + 2.2f}, {a + 2.2f, a + 2.2f}, {a + 2.2f, b - 2.2f}, {a, b}},
              lit);
    c.Paint(
        a + 2.2f, a + 2.2f, b - 2.2f, b - 2.2f,
        [=](float x, float y) { return x >= a + 2.2f && x < b - 2.2f && y >= a + 2.2f && y < b - 2.2f; },
        [=](float x, float y)
        { return Brighten(face, 0.9f + 0.2f * TileNoise(x, y, 40, 3, pressed ? 501 : 502)); });
    // An engraved ring that glows once the plate is down.
    const Color rune = pressed ? Rgb(120, 236, 170) : Rgb(84, 78, 70);
    Ring(c, 20, 20, 5.6f, 7.0f, rune);
    c.Line(20, 13.5f, 20, 26.5f, 1.0f, rune);
    c.Line(13.5f, 20, 26.5f, 20, 1.0f, rune);
    return c;
}

// Spikes: "out" shows the steel points standing out of the plate.
Canvas Spikes(bool out)
{
    Canvas c(64, 64);
    c.Rect(3, 3, 61, 61, Rgb(20, 20, 22, 0.9f));
    c.Paint(
        4, 4, 60, 60, [](float x, float y) { return x >= 4 && x < 60 && y >= 4 && y < 60; },
        [](float x, float y)
        {
            Color iron = Brighten(Rgb(84, 82, 88), 0.85f + 0.3f * TileNoise(x, y, 64, 3, 611));
            if (x < 6 || y < 6)
                iron = Brighten(iron, 1.3f);
            if (x > 58 || y > 58)
                iron = Brighten(iron, 0.6f);
            return iron;
        });
    for (float rx : {7.0f, 57.0f})
        for (float ry : {7.0f, 57.0f})
            c.Circle(rx, ry, 1.3f, Rgb(150, 148, 156));
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            const float x = 11 + 14 * i, y = 11 + 14 * j;
            c.Circle(x, y, 4.6f, Rgb(8, 8, 10));
            if (out)
            {
                c.Circle(x + 1.6f, y + 1.8f, 4.6f, Rgb(0, 0, 0, 0.5f));
                // A four-sided steel point seen from above: faces lit from the
                // top-left meet in a bright tip.
                const float r = 5.2f;
                const std::pair<float, float> tip{x - 0.4f, y - 0.4f};
                const std::pair<float, float> n{x, y - r}, w{x - r, y}, s{x, y + r}, e{x + r, y};
                c.Polygon({n, w, tip}, Rgb(214, 216, 226));
                c.Polygon({w, s, tip}, Rgb(150, 152, 164));
                c.Polygon({s, e, tip}, Rgb(70, 70, 80));
                c.Polygon({e, n, tip}, Rgb(112, 114, 126));
                c.Circle(tip.first, tip.second, 0.8f, Rgb(255, 255, 255));
                // Dried blood on two of them.
                if ((i + 2 * j) % 5 == 1)
                    c.Circle(x + 1.5f, y + 1.0f, 1.6f, Rgb(110, 16, 12, 0.8f));
            }
            else
                c.Circle(x, y, 1.3f, Rgb(120, 120, 130));
        }
    return c;
}

Canvas Caught()
{
    Canvas c(15, 15);
    Glow(c, 7.5f, 7.5f, 7.5f, Rgb(255, 230, 255, 0.8f));
    c.Circle(7.5f, 9.0f, 2.8f, Rgb(240, 220, 255, 0.7f));
    c.Circle(7.5f, 6.5f, 3.2f, Rgb(255, 250, 255));
    c.Circle(6.2f, 6.0f, 0.8f, Rgb(60, 20, 80));
    c.Circle(8.8f, 6.0f, 0.8f, Rgb(60, 20, 80));
    return c;
}

// ---- animations ---------------------------------------------------------------------

// A shadow: a ragged blot of darkness with two pale eyes; its edge writhes from
// frame to frame (the pattern repeats after `frames`).
Canvas Shadow(int frame, int frames)
{
    Canvas c(32, 32);
    const float cx = 16, cy = 17;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::hypot(dx, dy);
            const float angle = std::atan2(dy, dx);
            const float u = (angle / (2 * Pi) + 0.5f) * 8.0f + frame * 8.0f / frames;
            const float edge = 9.0f + 5.5f * PeriodicNoise(u, 0.5f, 1.0f, 8, 777) +
                               2.0f * PeriodicNoise(u * 2, 3.5f, 1.0f, 16, 778);
            if (d >= edge + 1.5f)
                continue;
            const float alpha = Clamp01((edge + 1.5f - d) / 6.0f);
            const Color body = Mix(Rgb(20, 12, 30), Rgb(96, 70, 130), Clamp01(d / edge));
            c.Blend(x, y, body, std::pow(alpha, 0.8f) * 0.95f);
        }
    for (float ex : {12.0f, 20.0f})
    {
        Glow(c, ex, 13, 3.6f, Rgb(255, 255, 255, 0.6f));
        c.Ellipse(ex, 13, 1.9f, 1.2f, Rgb(255, 255, 255));
    }
    return c;
}

// ---- GUI skin -----------------------------------------------------------------------

// One edge piece: the layers of the frame run parallel to the outer edges that
// the piece touches.
Canvas GuiPiece(int size, bool top, bool left, bool bottom, bool right, bool sunken)
{
    Canvas c(size, size);
    c.Shade(
        [&](float x, float y)
        {
            const float inf = 1e9f;
            const float d =
                std::min({top ? y : inf, left ? x : inf, bottom ? size - y : inf, right ? size - x : inf});
            const bool lightSide = (top && y <= d + 0.01f) || (left && x <= d + 0.01f);
            if (d < 1)
                return Rgb(8, 6, 10);
            if (d < 3)
            {
                Color bronze = lightSide != sunken ? Rgb(196, 150, 84) : Rgb(112, 78, 40);
                return d < 2 ? bronze : Brighten(bronze, 0.8f);
            }
            if (d < 4)
                return Rgb(18, 14, 22);
            return Rgb(30, 26, 38, 0.94f);
        });
    return c;
}
} // namespace

// The portal: a ring of light with three spiral arms turning around a dark heart.
// Drawn on a 128-pixel square; other sizes (the program's icons) scale the same
// shape, so every size is drawn sharp.
Canvas Portal(int frame, int frames, int size)
{
    Canvas c(size, size);
    const float unit = 128.0f / size;
    const float phase = 2 * Pi * frame / frames;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = (x + 0.5f) * unit - 64, dy = (y + 0.5f) * unit - 64;
            const float d = std::hypot(dx, dy);
            const float angle = std::atan2(dy, dx);
            const float ring = std::exp(-((d - 44) * (d - 44)) / (2 * 9.0f * 9.0f));
            const float arms = 0.5f + 0.5f * std::sin(3 * angle + d * 0.16f - phase);
            const float sparkle = 0.5f + 0.5f * std::sin(7 * angle - d * 0.3f + 2 * phase);
            float intensity = ring * (0.35f + 0.65f * arms) + 0.15f * ring * sparkle;
            const float heart = Clamp01((34 - d) / 10.0f);
            Color col = Mix(Rgb(110, 50, 190), Rgb(255, 236, 255), Clamp01(intensity * 1.2f));
            float alpha = Clamp01(intensity * 1.3f);
            if (heart > 0)
            {
                const float swirl = 0.5f + 0.5f * std::sin(2 * angle + d * 0.25f + phase);
                const Color dark = Mix(Rgb(20, 6, 36), Rgb(70, 30, 110), swirl * (1 - d / 34));
                col = Mix(col, dark, heart);
                alpha = std::max(alpha, 0.9f * heart);
            }
            if (alpha > 0.003f)
                c.Blend(x, y, col, alpha);
        }
    // Motes orbiting the rim.
    for (int k = 0; k < 6; ++k)
    {
        const float a = 2 * Pi * k / 6 + phase / 3;
        const float r = 54 + 4 * std::sin(phase + k);
        c.Circle((64 + r * std::cos(a)) / unit, (64 + r * std::sin(a)) / unit, 1.6f / unit,
                 Rgb(255, 240, 255, 0.9f));
    }
    return c;
}

std::vector<tSprite> MakeObjectPictures()
{
    return {
        {"Unit.Lamp", Lamp()},
        {"Unit.Key", Key()},
        {"Unit.Torch.Unlit", TorchUnlit()},
        {"Unit.Sceptre", Sceptre()},
        {"Unit.Switch.Up", Switch(false)},
        {"Unit.Switch.Down", Switch(true)},
        // The game shows "Unit.Spikes.Down" while the spikes kill and
        // "Unit.Spikes.Up" while they are safe: the deadly picture shows the points.
        {"Unit.Spikes.Down", Spikes(true)},
        {"Unit.Spikes.Up", Spikes(false)},
        {"Unit.Shadow.Caught", Caught()},
    };
}

std::vector<tAnimation> MakeAnimations()
{
    std::vector<tAnimation> animations;
    animations.push_back({"Player.Stand", {Player(0, 0)}, 0});
    // Frames 0 and 2 carry the light's bob of +6 and -6 pixels (backward, forward).
    animations.push_back({"Player.Walk", {Player(1, 6), Player(0, 0), Player(-1, -6), Player(0, 0)}, 140});
    tAnimation torch{"Torch", {}, 90};
    for (int i = 0; i < 4; ++i)
        torch.Frames.push_back(TorchBurning(i));
    animations.push_back(torch);
    tAnimation shadow{"Shadow.Move", {}, 120};
    for (int i = 0; i < 4; ++i)
        shadow.Frames.push_back(Shadow(i, 4));
    animations.push_back(shadow);
    tAnimation portal{"Portal", {}, 80};
    for (int i = 0; i < 8; ++i)
        portal.Frames.push_back(Portal(i, 8, 128));
    animations.push_back(portal);
    return animations;
}

namespace
{
const Color kGuiLight = Rgb(236, 224, 200);
const Color kGuiBronze = Rgb(196, 150, 84);
const Color kGuiWell = Rgb(20, 16, 26);

// An arrow pointing up, turned by quarter turns clockwise (1 right, 2 down, 3 left).
Canvas GuiArrow(int size, int quarterTurns)
{
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.Polygon({{s * 0.5f, s * 0.2f}, {s * 0.9f, s * 0.72f}, {s * 0.1f, s * 0.72f}}, kGuiLight);
    return c.Rotated(quarterTurns);
}

// A sunken well with a bronze rim; checked: a light tick in it.
Canvas GuiCheck(int size, bool checked)
{
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.Rect(0, 0, s, s, kGuiBronze);
    c.Rect(1.5f, 1.5f, s - 1.5f, s - 1.5f, kGuiWell);
    if (checked)
    {
        c.Line(s * 0.22f, s * 0.52f, s * 0.42f, s * 0.74f, 2.2f, kGuiLight);
        c.Line(s * 0.42f, s * 0.74f, s * 0.8f, s * 0.26f, 2.2f, kGuiLight);
    }
    return c;
}

// A round well with a bronze ring; chosen: a light dot in it.
Canvas GuiRadio(int size, bool chosen)
{
    Canvas c(size, size);
    const float r = size / 2.0f;
    c.Circle(r, r, r - 0.2f, kGuiBronze);
    c.Circle(r, r, r - 1.6f, kGuiWell);
    if (chosen)
        c.Circle(r, r, r * 0.42f, kGuiLight);
    return c;
}

// The tree's toggle box: a framed minus, or a plus.
Canvas GuiToggle(int size, bool plus)
{
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.Rect(0, 0, s, s, kGuiBronze);
    c.Rect(1, 1, s - 1, s - 1, kGuiWell);
    c.Rect(2, s / 2 - 0.5f, s - 2, s / 2 + 0.5f, kGuiLight);
    if (plus)
        c.Rect(s / 2 - 0.5f, 2, s / 2 + 0.5f, s - 2, kGuiLight);
    return c;
}
} // namespace

std::vector<tSprite> MakeGuiPictures()
{
    return {
        {"GUI.Arrow.Up", GuiArrow(10, 0)},         {"GUI.Arrow.Right", GuiArrow(10, 1)},
        {"GUI.Arrow.Down", GuiArrow(10, 2)},       {"GUI.Arrow.Left", GuiArrow(10, 3)},
        {"GUI.Check.Off", GuiCheck(16, false)},    {"GUI.Check.On", GuiCheck(16, true)},
        {"GUI.Radio.Off", GuiRadio(16, false)},    {"GUI.Radio.On", GuiRadio(16, true)},
        {"GUI.Toggle.Minus", GuiToggle(9, false)}, {"GUI.Toggle.Plus", GuiToggle(9, true)},
    };
}

std::vector<Canvas> MakeGuiPieces(int size)
{
    std::vector<Canvas> pieces;
    for (bool sunken : {false, true})
    {
        pieces.push_back(GuiPiece(size, true, true, false, false, sunken));
        pieces.push_back(GuiPiece(size, true, false, false, false, sunken));
        pieces.push_back(GuiPiece(size, true, false, false, true, sunken));
        pieces.push_back(GuiPiece(size, false, true, false, false, sunken));
        pieces.push_back(GuiPiece(size, false, false, false, true, sunken));
        pieces.push_back(GuiPiece(size, false, true, true, false, sunken));
        pieces.push_back(GuiPiece(size, false, false, true, false, sunken));
        pieces.push_back(GuiPiece(size, false, false, true, true, sunken));
    }
    return pieces;
}
} // namespace ArtGen
