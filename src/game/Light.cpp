// The light pass of a level: rays cast from every light source near the view
// through the tile grid, light summed per tile corner, smoothed where tiles meet,
// shaded at corners that touch walls and turned into the tiles' vertex colours.
#include "game/GameObject.h"
#include "game/Level.h"
#include "game/TileCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr float kPi = 3.1415925f;
constexpr float kTile = static_cast<float>(Level::TileSize);
// Light sources farther than this beyond the 800-pixel view cast nothing.
constexpr float kSourceMargin = 120.0f;
constexpr float kSourceReach = 920.0f;
// Positions beyond this cannot be turned into tile numbers safely; nothing there
// is lit.
constexpr float kMaxCoordinate = 1.0e8f;
// Below these the rounding of a ray's sums stays far under a cell (see CastLight).
constexpr float kInsideCoordinate = 1048576.0f;
constexpr float kInsideReach = 4096.0f;
// The key of an empty ray direction: a NaN that no angle has.
constexpr uint32_t kNoRayDirection = 0x7FC00001u;

// The camera as whole pixels; a camera beyond any sane level counts as the origin.
int32_t CameraPixel(float value)
{
    if (!(std::fabs(value) < kMaxCoordinate))
        return 0;
    return static_cast<int32_t>(value);
}

#if !defined(__SSE2__)
uint32_t CornerColor(float r, float g, float b, float shadeR, float shadeG, float shadeB)
{
    return 0xFF000000u + static_cast<uint32_t>(static_cast<int32_t>(r * 255.0f * shadeR)) * 65536u +
           static_cast<uint32_t>(static_cast<int32_t>(g * 255.0f * shadeG)) * 256u +
           static_cast<uint32_t>(static_cast<int32_t>(b * 255.0f * shadeB));
}
#endif

// Solid tiles stop rays, except water, which only stops walkers: bricks, the
// doors, black and the shaped walls (the lightable ones among them).
constexpr uint32_t kStopsRay =
    (1u << 1) | (1u << 2) | (1u << 3) | (1u << 5) | (1u << 6) | (1u << 7) |
    (((1u << Gloamrun::TileWater) - 1u) & ~((1u << Gloamrun::TileWallShaped1) - 1u));
static_assert(Gloamrun::TileWater < 32);

bool StopsRay(int32_t type)
{
    return static_cast<uint32_t>(type) < 32u && ((kStopsRay >> type) & 1u) != 0;
}

// A ray's walk through the grid: the ray lengths to the next column and row
// boundary (tmx, tmy) and the reach point (qx, qy), stepped as one vector. The
// sums are the same as "tmx += ...; qx += ...; qy -= ..." or "tmy += ...; qx +=
// ...; qy += ...", with zero added to what the step leaves alone and a subtraction
// written as the addition of the negated value (both exact). The step stays a
// branch: a select made from the comparison would put the comparison's latency on
// every step, which costs more than the branch's misses.
#if defined(__SSE2__)
class tRayWalk
{
public:
    // The state before the first step is gap * start + origin, gap being the
    // source's distances to the edges of its cell that the ray faces (x, y, x, y).
    // All four arrays 16-byte aligned.
    tRayWalk(const float* start, const float* alongX, const float* alongY, const float* gap, __m128 origin)
        : state(_mm_add_ps(_mm_mul_ps(_mm_load_ps(gap), _mm_load_ps(start)), origin)),
          alongX(_mm_load_ps(alongX)), alongY(_mm_load_ps(alongY)), origin(origin)
    {
    }

    // One step to the next column (true) or row (false): a column when tmy > tmx.
    bool Step()
    {
        if (_mm_comigt_ss(_mm_shuffle_ps(state, state, _MM_SHUFFLE(1, 1, 1, 1)), state))
        {
            state = _mm_add_ps(state, alongX);
            return true;
        }
        state = _mm_add_ps(state, alongY);
        return false;
    }

    // Squared distance from the source to the reach point.
    float DistanceSquared() const
    {
        const __m128 offset = _mm_sub_ps(state, origin);
        const __m128 square = _mm_mul_ps(offset, offset);
        return _mm_cvtss_f32(_mm_add_ss(_mm_movehl_ps(square, square),
                                        _mm_shuffle_ps(square, square, _MM_SHUFFLE(3, 3, 3, 3))));
    }

private:
    __m128 state; // tmx, tmy, qx, qy
    __m128 alongX;
    __m128 alongY;
    __m128 origin; // 0, 0, px, py
};
#else
class tRayWalk
{
public:
    tRayWalk(const float* start, const float* alongX, const float* alongY, const float* gap,
             const float* origin)
        : alongX(alongX), alongY(alongY), px(origin[2]), py(origin[3])
    {
        for (int i = 0; i < 4; ++i)
            state[i] = gap[i] * start[i] + origin[i];
    }

    bool Step()
    {
        const bool column = state[1] > state[0];
        const float* along = column ? alongX : alongY;
        for (int i = 0; i < 4; ++i)
            state[i] += along[i];
        return column;
    }

    float DistanceSquared() const
    {
        const float ddx = state[2] - px;
        const float ddy = state[3] - py;
        return ddx * ddx + ddy * ddy;
    }

private:
    const float* alongX;
    const float* alongY;
    float state[4];
    float px, py;
};
#endif

#if !defined(__SSE2__)
float Clamp01(float value)
{
    // NaN becomes 0 as well.
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}
#endif
} // namespace

void Level::ComputeLight()
{
    const int32_t cx = CameraPixel(CameraX) / TileSize;
    const int32_t cy = CameraPixel(CameraY) / TileSize;

    if (FullBright)
    {
        for (int32_t x = cx; x <= cx + 21; ++x)
            for (int32_t y = cy; y <= cy + 16; ++y)
                if (tTile* cell = Cell(x, y))
                    std::fill(std::begin(cell->Color), std::end(cell->Color), 0xFFFFFFFFu);
        return;
    }

    // The window of the pass (reset, smoothing) mostly lies inside the grid; its
    // cells are then walked without the lookup's tests.
    const bool windowInside = cx - 2 >= 0 && cy - 2 >= 0 && cx + 23 < Width && cy + 18 < Height;
    auto reset = [](tTile& cell)
    {
        std::fill(std::begin(cell.LightR), std::end(cell.LightR), 0.0f);
        std::fill(std::begin(cell.LightG), std::end(cell.LightG), 0.0f);
        std::fill(std::begin(cell.LightB), std::end(cell.LightB), 0.0f);
        std::fill(std::begin(cell.Color), std::end(cell.Color), 0xFF000000u);
    };
    if (windowInside)
        for (int32_t y = cy - 2; y <= cy + 18; ++y)
        {
            tTile* row = &Tiles[static_cast<int64_t>(y) * Width];
            for (int32_t x = cx - 2; x <= cx + 23; ++x)
                reset(row[x]);
        }
    else
        for (int32_t x = cx - 2; x <= cx + 23; ++x)
            for (int32_t y = cy - 2; y <= cy + 18; ++y)
                if (tTile* cell = Cell(x, y))
                    reset(*cell);

    for (GameObject* object : Objects)
    {
        if (object->Hidden)
            continue;
        const float ox = static_cast<float>(object->X);
        const float oy = static_cast<float>(object->Y);
        if (ox < CameraX - kSourceMargin || ox > CameraX + kSourceReach || oy < CameraY - kSourceMargin ||
            oy > CameraY + kSourceReach)
            continue;
        switch (object->Type)
        {
        case OBJECT_TORCH:
        {
            if (object->Extra != 0 && object->Extra != 1)
                break;
            // The flame flickers: a new reach every pass.
            const float radius = 110.0f + 0.2f * static_cast<float>(std::rand() % 100);
            if (object->Extra == 0)
                CastLight(object->Angle - 180.0f, object->Angle + 180.0f, ox, oy, radius, false, 1.0f, 0.9f,
                          0.0f, false);
            else
                CastLight(object->Angle - 180.0f, object->Angle + 180.0f, ox, oy, radius, false, 0.5f, 0.9f,
                          0.5f, false);
            break;
        }
        case OBJECT_LAMP:
            CastLight(object->Angle - 180.0f, object->Angle + 180.0f, ox, oy, object->LightRadius, false,
                      1.0f, 1.0f, 1.0f, true);
            break;
        case OBJECT_SCEPTRE:
            // A 50-degree cone around the facing of an object drawn with this angle.
            CastLight(object->Angle + 65.0f, object->Angle + 115.0f, ox, oy, object->LightRadius, true, 1.0f,
                      0.6f, 1.0f, true);
            break;
        default:
            break;
        }
    }

    // Smoothing: the four tiles around each grid point share the average of their
    // corners there. Cells outside the grid contribute the default tile's light
    // and keep nothing. The grid point is the last to be shared of the top-left
    // tile's corners, so that tile's colours follow. With a checked (std::true_type)
    // first argument the cells may be null (outside the grid).
    const tTile& outside = DefaultTile;
    auto smooth =
        [&outside](auto checked, tTile* topLeft, tTile* topRight, tTile* bottomLeft, tTile* bottomRight)
    {
        constexpr bool Checked = decltype(checked)::value;
        // The corner of each tile at this point; outside the grid the default tile's.
        const tTile& a = !Checked || topLeft != nullptr ? *topLeft : outside;
        const tTile& b = !Checked || topRight != nullptr ? *topRight : outside;
        const tTile& c = !Checked || bottomLeft != nullptr ? *bottomLeft : outside;
        const tTile& d = !Checked || bottomRight != nullptr ? *bottomRight : outside;
        const float meanR = (a.LightR[3] + b.LightR[2] + c.LightR[1] + d.LightR[0]) * 0.25f;
        const float meanG = (a.LightG[3] + b.LightG[2] + c.LightG[1] + d.LightG[0]) * 0.25f;
        const float meanB = (a.LightB[3] + b.LightB[2] + c.LightB[1] + d.LightB[0]) * 0.25f;
        auto share = [meanR, meanG, meanB](tTile* cell, int corner)
        {
            if (Checked && cell == nullptr)
                return;
            cell->LightR[corner] = meanR;
            cell->LightG[corner] = meanG;
            cell->LightB[corner] = meanB;
        };
        share(topLeft, 3);
        share(topRight, 2);
        share(bottomLeft, 1);
        share(bottomRight, 0);

        if (Checked && topLeft == nullptr)
            return;
#if defined(__SSE2__)
        // Clamp01 and CornerColor on the four corners at once, with the same operations.
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), full = _mm_set1_ps(255.0f);
        auto clamp = [&](float* light)
        {
            const __m128 value = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(light), zero), one);
            _mm_storeu_ps(light, value);
            return value;
        };
        const __m128i red = _mm_cvttps_epi32(
            _mm_mul_ps(_mm_mul_ps(clamp(topLeft->LightR), full), _mm_loadu_ps(topLeft->ShadeR)));
        const __m128i green = _mm_cvttps_epi32(
            _mm_mul_ps(_mm_mul_ps(clamp(topLeft->LightG), full), _mm_loadu_ps(topLeft->ShadeG)));
        const __m128i blue = _mm_cvttps_epi32(
            _mm_mul_ps(_mm_mul_ps(clamp(topLeft->LightB), full), _mm_loadu_ps(topLeft->ShadeB)));
        const __m128i color =
            _mm_add_epi32(_mm_add_epi32(_mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(0xFF000000u)),
                                                      _mm_slli_epi32(red, 16)),
                                        _mm_slli_epi32(green, 8)),
                          blue);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(topLeft->Color), color);
#else
        for (int corner = 0; corner < 4; ++corner)
        {
            topLeft->LightR[corner] = Clamp01(topLeft->LightR[corner]);
            topLeft->LightG[corner] = Clamp01(topLeft->LightG[corner]);
            topLeft->LightB[corner] = Clamp01(topLeft->LightB[corner]);
            topLeft->Color[corner] =
                CornerColor(topLeft->LightR[corner], topLeft->LightG[corner], topLeft->LightB[corner],
                            topLeft->ShadeR[corner], topLeft->ShadeG[corner], topLeft->ShadeB[corner]);
        }
#endif
    };
    if (windowInside)
        for (int32_t x = cx - 1; x <= cx + 21; ++x)
        {
            tTile* cell = &Tiles[x + static_cast<int64_t>(cy - 1) * Width];
            for (int32_t y = cy - 1; y <= cy + 16; ++y, cell += Width)
                smooth(std::false_type(), cell, cell + 1, cell + Width, cell + Width + 1);
        }
    else
        for (int32_t x = cx - 1; x <= cx + 21; ++x)
            for (int32_t y = cy - 1; y <= cy + 16; ++y)
                smooth(std::true_type(), Cell(x, y), Cell(x + 1, y), Cell(x, y + 1), Cell(x + 1, y + 1));
}

// Inlined into the ray walks: a call there spills the walk's registers around
// every lit cell.
[[gnu::always_inline]] inline void Level::LightCell(tTile& cell, int32_t tx, int32_t ty, float px, float py,
                                                    float radius, float r, float g, float b)
{
    const float left = kTile * static_cast<float>(tx);
    const float top = kTile * static_cast<float>(ty);
#if defined(__SSE2__)
    // The four corners at once, with the same operations in the same order.
    const __m128 dx = _mm_sub_ps(_mm_setr_ps(left, left + 39.0f, left, left + 39.0f), _mm_set1_ps(px));
    const __m128 dy = _mm_sub_ps(_mm_setr_ps(top, top, top + 39.0f, top + 39.0f), _mm_set1_ps(py));
    const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
    const __m128 reach = _mm_set1_ps(radius);
    // min(radius, distance) picks as std::min(distance, radius) does.
    const __m128 t = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_div_ps(_mm_min_ps(reach, distance), reach));
    _mm_storeu_ps(cell.LightR, _mm_add_ps(_mm_loadu_ps(cell.LightR), _mm_mul_ps(t, _mm_set1_ps(r))));
    _mm_storeu_ps(cell.LightG, _mm_add_ps(_mm_loadu_ps(cell.LightG), _mm_mul_ps(t, _mm_set1_ps(g))));
    _mm_storeu_ps(cell.LightB, _mm_add_ps(_mm_loadu_ps(cell.LightB), _mm_mul_ps(t, _mm_set1_ps(b))));
#else
    const float cornerX[4] = {left, left + 39.0f, left, left + 39.0f};
    const float cornerY[4] = {top, top, top + 39.0f, top + 39.0f};
    for (int corner = 0; corner < 4; ++corner)
    {
        const float dx = cornerX[corner] - px;
        const float dy = cornerY[corner] - py;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float t = 1.0f - std::min(distance, radius) / radius;
        cell.LightR[corner] += t * r;
        cell.LightG[corner] += t * g;
        cell.LightB[corner] += t * b;
    }
#endif
}

Level::tRayDirection* Level::RayDirections()
{
    if (!rayDirections)
    {
        rayDirections.reset(new tRayDirection[size_t{1} << RayDirectionBits]);
        for (size_t i = 0; i < (size_t{1} << RayDirectionBits); ++i)
            rayDirections[i].Key = kNoRayDirection;
    }
    return rayDirections.get();
}

void Level::FillRayDirection(tRayDirection& slot, float w, uint32_t bits)
{
    const float angle = w * kPi / 180.0f;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    const float c = cosine;
    const float s = -sine;
    const float unitX = std::sqrt(s * s / (c * c) + 1.0f);
    const float unitY = std::sqrt(c * c / (s * s) + 1.0f);
    slot.StepX = c < 0.0f ? -1 : 1;
    slot.StepY = s < 0.0f ? -1 : 1;
    const float stepX = static_cast<float>(slot.StepX);
    const float stepY = static_cast<float>(slot.StepY);
    // tmx = gap x * unitX, qx = px + stepX * tmx; multiplying by -1 first is exact.
    const float start[4] = {unitX, unitY, stepX * unitX, stepY * unitY};
    const float alongX[4] = {kTile * unitX, 0.0f, kTile * stepX, -(kTile * sine)};
    const float alongY[4] = {0.0f, kTile * unitY, kTile * cosine, kTile * stepY};
    std::copy(std::begin(start), std::end(start), slot.Start);
    std::copy(std::begin(alongX), std::end(alongX), slot.AlongX);
    std::copy(std::begin(alongY), std::end(alongY), slot.AlongY);
    slot.Key = bits;
}

void Level::CastLight(float fromAngle, float toAngle, float px, float py, float radius, bool dissolve,
                      float r, float g, float b, bool fromInside)
{
    // Values no light source can have would make the ray walk endless or the light
    // values undefined.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !(std::fabs(px) < kMaxCoordinate) ||
        !(std::fabs(py) < kMaxCoordinate) || !std::isfinite(fromAngle) || !std::isfinite(toAngle))
        return;
    if (std::fabs(fromAngle) > 1.0e6f || toAngle - fromAngle > 720.0f)
    {
        // Keep the arc but bring it where steps of a few degrees still count.
        const float span = std::min(toAngle - fromAngle, 720.0f);
        fromAngle = std::fmod(fromAngle, 360.0f);
        toAngle = fromAngle + span;
    }

    const int32_t sx = static_cast<int32_t>(px) / TileSize;
    const int32_t sy = static_cast<int32_t>(py) / TileSize;
    if (dissolve)
        DissolveLightableWall(sx, sy);
    if (!fromInside && BlocksLight(sx, sy))
        return;

    // The lit set: cells stamped with this cast's number.
    const int64_t cells = CellCount();
    if (cells != litStampCells || !litStamp)
    {
        litStamp.reset(cells > 0 ? new uint32_t[static_cast<size_t>(cells)]() : nullptr);
        litStampCells = cells;
        castStamp = 0;
    }
    if (++castStamp == 0)
    {
        std::fill(litStamp.get(), litStamp.get() + cells, 0u);
        castStamp = 1;
    }

    if (tTile* source = Cell(sx, sy))
    {
        litStamp[source - Tiles.get()] = castStamp;
        LightCell(*source, sx, sy, px, py, radius, r, g, b);
    }
    // Rays need no bounds test when every cell within their reach lies inside the
    // grid. A ray moves one column per 40 pixels its reach point moves away from the
    // source in x (the same for rows), so it ends within reach / 40 + 2 cells of its
    // source's cell; one cell more covers rounding. Sources left of or above the
    // origin, far coordinates and long reaches take the tested walk.
    const float reach = radius + 100.0f;
    const bool inside = px >= 0.0f && py >= 0.0f && px < kInsideCoordinate && py < kInsideCoordinate &&
                        reach < kInsideReach &&
                        [&]
    {
        const int32_t margin = static_cast<int32_t>(reach / kTile) + 3;
        return sx - margin >= 0 && sy - margin >= 0 && sx + margin < Width && sy + margin < Height;
    }();
    if (WrapX || WrapY)
    {
        if (dissolve)
            CastRays<tRayGrid::Wrapping, true>(fromAngle, toAngle, sx, sy, px, py, radius, r, g, b);
        else
            CastRays<tRayGrid::Wrapping, false>(fromAngle, toAngle, sx, sy, px, py, radius, r, g, b);
    }
    else if (inside)
    {
        if (dissolve)
            CastRays<tRayGrid::Inside, true>(fromAngle, toAngle, sx, sy, px, py, radius, r, g, b);
        else
            CastRays<tRayGrid::Inside, false>(fromAngle, toAngle, sx, sy, px, py, radius, r, g, b);
    }
    else if (dissolve)
        CastRays<tRayGrid::Checked, true>(fromAngle, toAngle, sx, sy, px, py, radius, r, g, b);
    else
        CastRays<tRayGrid::Checked, false>(fromAngle, toAngle, sx, sy, px, py, radius, r, g, b);
}

template <Level::tRayGrid Grid, bool Dissolve>
void Level::CastRays(float fromAngle, float toAngle, int32_t sx, int32_t sy, float px, float py, float radius,
                     float r, float g, float b)
{
    uint32_t* const stamps = litStamp.get();
    tTile* const tiles = Tiles.get();
    const uint32_t stamp = castStamp;
    const int32_t width = Width;
    const int32_t height = Height;
    const float reach = radius + 100.0f;
    const float reachSquared = reach * reach;
    // The source's distances to the edges of its cell, the same for every ray: for
    // the rays that walk right or left (bit 0) and down or up (bit 1).
    const float toLeft = px - kTile * static_cast<float>(sx);
    const float toRight = kTile * static_cast<float>(sx) + kTile - px;
    const float toTop = py - kTile * static_cast<float>(sy);
    const float toBottom = kTile * static_cast<float>(sy) + kTile - py;
    alignas(16) const float gaps[4][4] = {{toRight, toBottom, toRight, toBottom},
                                          {toLeft, toBottom, toLeft, toBottom},
                                          {toRight, toTop, toRight, toTop},
                                          {toLeft, toTop, toLeft, toTop}};
#if defined(__SSE2__)
    const __m128 origin = _mm_setr_ps(0.0f, 0.0f, px, py);
#else
    const float origin[4] = {0.0f, 0.0f, px, py};
#endif
    tRayDirection* const directions = RayDirections();
    float w = fromAngle;
    while (w <= toAngle)
    {
        uint32_t bits;
        std::memcpy(&bits, &w, sizeof bits);
        tRayDirection& direction = directions[(bits * 2654435761u) >> (32 - RayDirectionBits)];
        if (direction.Key != bits)
            FillRayDirection(direction, w, bits);
        const int32_t stepX = direction.StepX;
        const int32_t stepY = direction.StepY;
        tRayWalk walk(direction.Start, direction.AlongX, direction.AlongY,
                      gaps[(stepX < 0 ? 1 : 0) + (stepY < 0 ? 2 : 0)], origin);
        int32_t tx = sx;
        int32_t ty = sy;
        const int64_t source = sx + static_cast<int64_t>(sy) * width;
        int64_t index = source;
        const int64_t rowStep = static_cast<int64_t>(stepY) * width;
        // Inside the grid the cell and its stamp move along together.
        tTile* insideCell = tiles + source;
        uint32_t* insideStamp = stamps + source;

        for (;;)
        {
            const bool alongX = walk.Step();
            // The cell: outside the grid it blocks and takes no light.
            tTile* cell;
            if constexpr (Grid == tRayGrid::Inside)
            {
                const int64_t move = alongX ? stepX : rowStep;
                insideCell += move;
                insideStamp += move;
                cell = insideCell;
                tx += alongX ? stepX : 0;
                ty += alongX ? 0 : stepY;
                if constexpr (Dissolve)
                    if (cell->Type == Gloamrun::TileWallLightableV ||
                        cell->Type == Gloamrun::TileWallLightableH)
                        DissolveLightableWall(tx, ty);
            }
            else
            {
                tx += alongX ? stepX : 0;
                ty += alongX ? 0 : stepY;
                if constexpr (Dissolve)
                    DissolveLightableWall(tx, ty);
                if constexpr (Grid == tRayGrid::Wrapping)
                    cell = Cell(tx, ty);
                else if (static_cast<uint32_t>(tx) < static_cast<uint32_t>(width) &&
                         static_cast<uint32_t>(ty) < static_cast<uint32_t>(height))
                    cell = &tiles[tx + static_cast<int64_t>(ty) * width];
                else
                    cell = nullptr;
                if (cell != nullptr)
                    index = cell - tiles;
            }
            const float distanceSquared = walk.DistanceSquared();
            const bool blocked = Grid != tRayGrid::Inside && cell == nullptr ? true : StopsRay(cell->Type);
            if (blocked)
                w += 5.0f;
            // A blocking cell is lit too, so wall faces show light.
            uint32_t* const cellStamp = Grid == tRayGrid::Inside ? insideStamp : stamps + index;
            if ((Grid == tRayGrid::Inside || cell != nullptr) && *cellStamp != stamp)
            {
                *cellStamp = stamp;
                LightCell(*cell, tx, ty, px, py, radius, r, g, b);
            }
            // A NaN distance (a ray along an axis meets an infinite boundary
            // distance) counts as out of reach.
            if (!(distanceSquared < reachSquared))
            {
                w += 3.0f;
                break;
            }
            if (blocked)
                break;
        }
    }
}

Level::tLight Level::LightAt(int32_t x, int32_t y) const
{
    tLight light;
    if (FullBright)
    {
        light.R = light.G = light.B = 1.0f;
        return light;
    }
    const tTile& cell = Tile(x / TileSize, y / TileSize);
    light.R = 0.25f * (cell.LightR[0] + cell.LightR[1] + cell.LightR[2] + cell.LightR[3]);
    light.G = 0.25f * (cell.LightG[0] + cell.LightG[1] + cell.LightG[2] + cell.LightG[3]);
    light.B = 0.25f * (cell.LightB[0] + cell.LightB[1] + cell.LightB[2] + cell.LightB[3]);
    return light;
}

void Level::ComputeShade(int32_t tx, int32_t ty)
{
    tTile* cell = Cell(tx, ty);
    if (cell == nullptr)
        return;
    float shade[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (!IsSolid(tx, ty))
    {
        // For each corner: the diagonal cell, the cell above or below, the cell beside.
        const int32_t vertical[4] = {-1, -1, 1, 1};
        const int32_t horizontal[4] = {-1, 1, -1, 1};
        for (int corner = 0; corner < 4; ++corner)
        {
            const int32_t hx = tx + horizontal[corner];
            const int32_t vy = ty + vertical[corner];
            if (IsSolid(hx, vy) || IsSolid(tx, vy) || IsSolid(hx, ty))
                shade[corner] = 0.6f;
        }
    }
    for (int corner = 0; corner < 4; ++corner)
    {
        cell->ShadeR[corner] = shade[corner];
        cell->ShadeG[corner] = shade[corner];
        cell->ShadeB[corner] = shade[corner];
    }
}

void Level::DissolveLightableWall(int32_t tx, int32_t ty)
{
    const tTile* cell = Cell(tx, ty);
    if (cell == nullptr ||
        (cell->Type != Gloamrun::TileWallLightableV && cell->Type != Gloamrun::TileWallLightableH))
        return;
    SetTileFromCatalogue(tx, ty, Gloamrun::TileFloorGravel);
    for (int32_t x = tx - 1; x <= tx + 1; ++x)
        for (int32_t y = ty - 1; y <= ty + 1; ++y)
            ComputeShade(x, y);
}
