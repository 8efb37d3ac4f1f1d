/*
 * Per-object controllers that the level drives: Update runs each frame with elapsed seconds, and
 * Step runs each fixed step. The player turns and walks by key bindings, starts or stops the
 * looping step sound only when its walking state changes, and places its held object at its side
 * with a bob taken from the walk frames. A portal circles the captured objects that are still in
 * the level around itself. A shadow begins fleeing on a Step where its spot is bright, heading
 * towards the darkest open neighbour tile, and Update moves it, bouncing off blocked sides until
 * the flee distance is spent. Spikes flip Extra between 0 and 1 every Period steps.
 */
#include "game/Controllers.h"

#include "assets/FrameLookups.h"
#include "core/Environment.h"
#include "interfaces/KeyBindings.h"
#include "interfaces/XInput.h"
#include "interfaces/XSound.h"
#include "game/GameObject.h"
#include "game/Level.h"
#include "game/MenuList.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{
// π/180, for converting degrees to radians.
constexpr double kRadiansPerDegree = 0.017453292519444445;

// base + offset (truncated toward zero) in level pixels. Positions come from level
// files and may lie anywhere in the 32-bit range: the sum saturates there instead
// of overflowing, and an offset that is not a number counts as 0.
int32_t OffsetPixel(int32_t base, double offset)
{
    if (!std::isfinite(offset))
        offset = 0.0;
    // Example: base INT32_MAX - 5 and offset 10.7 truncate to 10; the 64-bit sum exceeds the range
    // and is clamped to INT32_MAX.
    offset = std::clamp(std::trunc(offset), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
    const int64_t sum = static_cast<int64_t>(base) + static_cast<int64_t>(offset);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool IsBindingDown(int32_t index)
{
    XInput* input = GameInput();
    // With no input service, no binding counts as down.
    return input != nullptr && IsBindingDown(*input, index);
}

XSound* GameSound()
{
    return Brellik::GetEnvironment().GetServiceAs<XSound>("Sound");
}

// (x, y) turned by degrees.
void Rotate(float x, float y, double degrees, float& outX, float& outY)
{
    const double r = degrees * kRadiansPerDegree;
    outX = static_cast<float>(x * std::cos(r) - y * std::sin(r));
    outY = static_cast<float>(x * std::sin(r) + y * std::cos(r));
}

bool BrighterThan(const Level::tLight& light, float limit)
{
    // Brighter means at least one channel reaches the limit; e.g. limit 0.5 and light (0.2, 0.6,
    // 0.1) is brighter.
    return !(light.R < limit && light.G < limit && light.B < limit);
}
} // namespace

void ControllerBase::Update(Level&, float) {}
void ControllerBase::Step(Level&) {}

// ---- player ---------------------------------------------------------------------

void PlayerController::PlaceHeld(GameObject& owner, int bob)
{
    if (owner.Held == nullptr)
        return;
    // HeldDistance lies along the owner's right and bob across it. At angle 0 with distance 10 and
    // bob 2, the held object sits at (X+10, Y+2).
    const double a = -static_cast<double>(owner.Angle) * kRadiansPerDegree;
    const int distance = HeldDistance;
    owner.Held->X = OffsetPixel(owner.X, distance * std::cos(a) - bob * std::sin(a));
    owner.Held->Y = OffsetPixel(owner.Y, bob * std::cos(a) + distance * std::sin(a));
    owner.Held->Angle = owner.Angle;
}

void PlayerController::Update(Level& level, float elapsedSeconds)
{
    // A fading owner neither turns nor walks.
    if (Owner == nullptr || Owner->FadeTime > 0.0f)
        return;
    GameObject& owner = *Owner;
    // A level file may hold any bits as the angle; one that is not a number would
    // never become one again.
    if (!std::isfinite(owner.Angle))
        owner.Angle = 0.0f;

    bool turned = false;
    if (IsBindingDown(Brellik::Gamebase::BINDING_LEFT))
    {
        // Holding both turn keys cancels the turn, but turned is still set, which counts as moving
        // for the step sound.
        owner.Angle += TurnSpeed * elapsedSeconds;
        turned = true;
    }
    if (IsBindingDown(Brellik::Gamebase::BINDING_RIGHT))
    {
        owner.Angle -= TurnSpeed * elapsedSeconds;
        turned = true;
    }

    const double theta = static_cast<double>(owner.Angle) * kRadiansPerDegree;
    const double step = static_cast<double>(WalkSpeed) * elapsedSeconds;
    bool moved = turned;
    if (IsBindingDown(Brellik::Gamebase::BINDING_UP))
    {
        // Forward moves by (-sin θ, -cos θ)·step, so at angle 0 it goes straight up (negative Y);
        // the Down binding moves the opposite way.
        level.MoveObject(&owner, static_cast<float>(-std::sin(theta) * step),
                         static_cast<float>(-std::cos(theta) * step));
        owner.SetAnimation("Player.Walk");
        moved = true;
    }
    else if (IsBindingDown(Brellik::Gamebase::BINDING_DOWN))
    {
        level.MoveObject(&owner, static_cast<float>(std::sin(theta) * step),
                         static_cast<float>(std::cos(theta) * step));
        owner.SetAnimation("Player.Walk");
        moved = true;
    }
    else
        owner.SetAnimation("Player.Stand");

    // The sound is touched only on a change, so the loop is not restarted every frame. Turning on
    // the spot also counts as walking.
    if (moved != Walking)
    {
        Walking = moved;
        if (XSound* sound = GameSound())
        {
            if (moved)
                sound->PlayLooping(XFrameApp::Sound("Steps"));
            else
                sound->Stop(XFrameApp::Sound("Steps"));
        }
    }

    // Only walk frames 0 and 2 shift the held object, by +HeldBob and -HeldBob; every other frame
    // leaves it centred.
    int bob = 0;
    if (owner.AnimationName == "Player.Walk")
    {
        if (owner.AnimationPos.Frame == 0)
            bob = HeldBob;
        else if (owner.AnimationPos.Frame == 2)
            bob = -HeldBob;
    }
    PlaceHeld(owner, bob);
}

// ---- portal ---------------------------------------------------------------------

void PortalController::Update(Level& level, float elapsedSeconds)
{
    if (Owner == nullptr)
        return;
    Rotation += SpinSpeed * elapsedSeconds;
    if (Rotation >= 360.0f)
        Rotation -= 360.0f;

    // The list does not own its objects: one the level has deleted meanwhile must
    // not be touched again.
    std::erase_if(
        Captured, [&level](GameObject* object)
        { return std::find(level.Objects.begin(), level.Objects.end(), object) == level.Objects.end(); });

    const size_t count = Captured.size();
    for (size_t k = 0; k < count; ++k)
    {
        GameObject& caught = *Captured[k];
        // The captured objects are spaced evenly, offset by Rotation; e.g. 4 objects sit 90°
        // apart. With none, the loop does not run.
        const double phi =
            (360.0 * static_cast<double>(k) / static_cast<double>(count) + Rotation) * kRadiansPerDegree;
        caught.X = OffsetPixel(Owner->X, CircleRadius * std::cos(phi));
        caught.Y = OffsetPixel(Owner->Y, CircleRadius * std::sin(phi));
        caught.Angle += CaughtSpin * elapsedSeconds;
        if (caught.Angle >= 360.0f)
            caught.Angle -= 360.0f;
    }
}

// ---- shadow ---------------------------------------------------------------------

void ShadowController::Update(Level& level, float elapsedSeconds)
{
    // Update only carries an ongoing flight; a Step starts one.
    if (Owner == nullptr || Owner->FadeTime > 0.0f || !Fleeing)
        return;
    const uint32_t blocked =
        level.MoveObject(Owner, DirX * FleeSpeed * elapsedSeconds, DirY * FleeSpeed * elapsedSeconds);
    // Remaining shrinks by the distance asked for, even when blocked; e.g. unit direction, speed
    // 100 and 0.1 s take off 10.
    Remaining -= std::sqrt(DirX * DirX + DirY * DirY) * FleeSpeed * elapsedSeconds;
    if (Remaining <= 0.0f)
    {
        // A shadow with Extra 1 is removed when its flight ends; any other stops and may flee
        // again on a later Step.
        if (Owner->Extra == 1)
            Owner->Removed = true;
        else
            Fleeing = false;
        return;
    }
    // A blocked side reverses that axis, so the shadow bounces off walls.
    if (blocked & (Level::BlockedLeft | Level::BlockedRight))
        DirX = -DirX;
    if (blocked & (Level::BlockedUp | Level::BlockedDown))
        DirY = -DirY;
}

void ShadowController::Step(Level& level)
{
    if (Owner == nullptr || Fleeing)
        return;
    const int32_t x = Owner->X, y = Owner->Y;
    // The shadow stays put while every channel of the light at its spot is below the threshold.
    if (!BrighterThan(level.LightAt(x, y), FleeThreshold))
        return;

    Fleeing = true;
    // Starting at full white, a neighbour is taken only if every channel is darker than the best
    // found so far.
    Level::tLight best{1.0f, 1.0f, 1.0f};
    bool chosen = false;
    int bestI = 0, bestJ = 0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
        {
            if (i == 0 && j == 0)
                continue;
            // The 3×3 ring of tiles around the shadow's tile; solid tiles are never a goal.
            if (level.IsSolid(x / Level::TileSize + i, y / Level::TileSize + j))
                continue;
            const Level::tLight light =
                level.LightAt(OffsetPixel(x, Level::TileSize * i), OffsetPixel(y, Level::TileSize * j));
            if (light.R < best.R && light.G < best.G && light.B < best.B)
            {
                best = light;
                chosen = true;
                bestI = i;
                bestJ = j;
            }
        }

    // It heads towards the chosen tile, turned by a random -30 to 30 degrees; a diagonal has
    // length √2, so it moves faster but covers the same total distance. With no darker open tile,
    // it takes a random unit direction.
    if (chosen)
        Rotate(static_cast<float>(bestI), static_cast<float>(bestJ), std::rand() % 61 - 30, DirX, DirY);
    else
        Rotate(1.0f, 0.0f, std::rand() % 360, DirX, DirY);
    Remaining = FleeDistance;
}

// ---- spikes ---------------------------------------------------------------------

void SpikeController::Step(Level& level)
{
    if (Owner == nullptr)
        return;
    GameObject& owner = *Owner;
    if (!Started)
    {
        Started = true;
        // Loaded raised: switch at once, so it is safe for its first period.
        if (owner.Extra == 1)
        {
            // With Counter at Period, this same step reaches the toggle below, leaving a count of
            // 1.
            Counter = Period;
            owner.Extra = 0;
        }
    }
    // Extra of 2 or more freezes the spikes: the counter stops and they never toggle.
    if (owner.Extra >= 2)
        return;
    ++Counter;
    if (Counter < Period)
        return;
    // Subtracting Period, rather than zeroing, keeps any leftover count.
    Counter -= Period;
    Up = !Up;
    // Wrapping arithmetic: a level file may hold any value here.
    owner.Extra = static_cast<int32_t>(1u - static_cast<uint32_t>(owner.Extra));
    level.QueueSound("Spikes", owner.X, owner.Y);
    owner.SetImage(Up ? "Unit.Spikes.Up" : "Unit.Spikes.Down");
}
