// Controllers: the player's walking, turning, footsteps and carried light; portals
// circling their caught shadows; shadows fleeing light; spikes in their rhythm.
#include "game/Controllers.h"
#include "game/GameObject.h"
#include "game/Level.h"
#include "game/ObjectTestSupport.h"
#include "game/ScriptedInput.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

using namespace Brellik::Gamebase;

namespace
{
// 1/32 s: exact in binary, so per-frame speeds add up without rounding.
constexpr float kFrame = 0.03125f;

// Fixture for every test below: a 40 by 40 floor, a recording rig whose sound calls the tests read
// back, and scripted input. Members are built in declaration order, so rig and input exist before
// level and are destroyed after it.
class ControllerTest : public ::testing::Test
{
protected:
    ControllerTest() { MakeFloor(level, 40, 40); }

    // Advances every level object by count frames of seconds each; the default of kFrame makes 32
    // frames exactly one second.
    void Frames(int count, float seconds = kFrame)
    {
        for (int i = 0; i < count; ++i)
            level.UpdateObjects(seconds);
    }

    ObjectRig rig;
    ScriptedInput input;
    Level level;
};

// ---- player -----------------------------------------------------------------------

TEST_F(ControllerTest, PlayerWalksAndTurnsWithTheBoundKeys)
{
    // Each case holds its bindings for 32 frames, one second, so dx and dy are per-second
    // distances: 110 pixels of walking, and angles are 180 degrees of turning.
    struct Case
    {
        const char* what;
        std::vector<int> bindings; // held for one second
        float dx, dy;              // where the player ends, relative to the start
        float angle;
        float tolerance; // pixels
        const char* animation;
    };
    const Case cases[] = {
        {"forward", {BINDING_UP}, 0, -110, 0, 0, "Player.Walk"},
        {"backward", {BINDING_DOWN}, 0, 110, 0, 0, "Player.Walk"},
        {"up and down walk forward only", {BINDING_UP, BINDING_DOWN}, 0, -110, 0, 0, "Player.Walk"},
        {"turn left on the spot", {BINDING_LEFT}, 0, 0, 180, 0, "Player.Stand"},
        {"turn right on the spot", {BINDING_RIGHT}, 0, 0, -180, 0, "Player.Stand"},
        {"left and right cancel", {BINDING_LEFT, BINDING_RIGHT}, 0, 0, 0, 0, "Player.Stand"},
        // A half circle of 110 pixels: 70 pixels across, ending to the left.
        {"left while walking", {BINDING_LEFT, BINDING_UP}, -70, 0, 180, 4, "Player.Walk"},
        {"right while walking", {BINDING_RIGHT, BINDING_UP}, 70, 0, -180, 4, "Player.Walk"},
    };
    // The level is cleared and input released per case, so neither the position nor the held keys
    // leak from the previous case.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        level.ClearObjects();
        GameObject* player = AddObject(level, OBJECT_PLAYER, 800, 800);
        input.ReleaseAll();
        for (int binding : c.bindings)
            input.HoldBinding(binding);
        Frames(32);
        EXPECT_NEAR(player->X - 800, c.dx, c.tolerance);
        EXPECT_NEAR(player->Y - 800, c.dy, c.tolerance);
        EXPECT_FLOAT_EQ(player->Angle, c.angle);
        EXPECT_EQ(player->AnimationName, c.animation);
        // Every case holds at least one binding, and each expects Walking to be set, including the
        // turn-only and cancelling cases that end standing in place.
        EXPECT_TRUE(static_cast<PlayerController*>(player->Controller.get())->Walking);
    }
}

TEST_F(ControllerTest, PlayerReadsTheBindingsNotFixedKeys)
{
    GameObject* player = AddObject(level, OBJECT_PLAYER, 800, 800);
    // Moves the up binding to key 0x11, so the following Hold(200) checks that the controller asks
    // the bindings rather than a fixed key.
    input.Bindings().SetKeyBinding(BINDING_UP, input.KeyFromCode(0x11)); // W
    input.Hold(200);                                                     // the arrow no longer walks
    Frames(4);
    EXPECT_EQ(player->Y, 800);
    input.Hold(0x11);
    Frames(4);
    EXPECT_EQ(player->Y, 800 - 14); // 13.75 pixels up: -14 plus a remainder of 0.25
    // Returns the up binding to key 200, the key that walked before this test rebound it.
    input.Bindings().SetKeyBinding(BINDING_UP, input.KeyFromCode(200));
}

TEST_F(ControllerTest, FootstepsStartAndStopOncePerWalk)
{
    GameObject* player = AddObject(level, OBJECT_PLAYER, 800, 800);
    // Expected sequence: no sound while standing, one start when walking begins, one stop on
    // release, and the same pair again for turning.
    Frames(2); // standing: no sound
    input.HoldBinding(BINDING_UP);
    Frames(3);
    input.ReleaseAll();
    Frames(3);
    input.HoldBinding(BINDING_LEFT); // turning on the spot walks too
    Frames(2);
    input.ReleaseAll();
    Frames(2);
    EXPECT_EQ(rig.sound.calls, (std::vector<std::string>{"PlayLooping Steps", "Stop Steps",
                                                         "PlayLooping Steps", "Stop Steps"}));

    // A fading player neither moves nor makes a sound.
    rig.sound.Clear();
    // The position is recorded so the fading check can compare against it after two frames with up
    // held.
    const int32_t y = player->Y;
    player->FadeTime = 1.0f;
    input.HoldBinding(BINDING_UP);
    Frames(2);
    EXPECT_EQ(player->Y, y);
    EXPECT_TRUE(rig.sound.calls.empty());
}

TEST_F(ControllerTest, CarriedLightSitsAtTheRightSideAndSwingsWithTheWalk)
{
    struct Case
    {
        float angle;
        const char* animation;
        int32_t frame;
        int32_t dx, dy;
    };
    // At angle 0 the light sits 18 pixels to the right (+x) and the walk frames 0 to 3 swing it 6,
    // 0, -6, 0 along the facing axis. The 45 degree case matches rotating (18, 6), giving about
    // 16.97 and -8.49, cut toward zero to 16 and -8.
    const Case cases[] = {
        {0, "Player.Stand", 0, 18, 0},  {0, "Player.Walk", 0, 18, 6},    {0, "Player.Walk", 1, 18, 0},
        {0, "Player.Walk", 2, 18, -6},  {0, "Player.Walk", 3, 18, 0},    {90, "Player.Stand", 0, 0, -18},
        {45, "Player.Walk", 0, 16, -8}, {-90, "Player.Stand", 0, 0, 18},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.angle << " " << c.animation << " " << c.frame);
        level.ClearObjects();
        GameObject* player = AddObject(level, OBJECT_PLAYER, 800, 800);
        GameObject* lamp = AddObject(level, OBJECT_LAMP, 0, 0);
        player->Held = lamp;
        player->Angle = c.angle;
        // Animation and frame are forced directly so each case picks one swing position without
        // walking there.
        player->SetAnimation(c.animation);
        player->AnimationPos.Frame = c.frame;
        input.ReleaseAll();
        if (std::string(c.animation) == "Player.Walk")
            input.HoldBinding(BINDING_UP); // a zero-length walk keeps the frame
        // A zero-second update moves nothing, so only the light's placement relative to the fixed
        // player at 800,800 is measured.
        player->Controller->Update(level, 0.0f);
        EXPECT_EQ(lamp->X - 800, c.dx);
        EXPECT_EQ(lamp->Y - 800, c.dy);
        // The held light takes the player's angle as well as its offset position.
        EXPECT_EQ(lamp->Angle, c.angle);
    }
}

TEST_F(ControllerTest, PlayerWithoutInputStandsStill)
{
    // With the Input service gone the player must still update, staying put and keeping the
    // standing animation.
    Brellik::GetEnvironment().RemoveService("Input");
    GameObject* player = AddObject(level, OBJECT_PLAYER, 800, 800);
    Frames(4);
    EXPECT_EQ(player->Y, 800);
    EXPECT_EQ(player->AnimationName, "Player.Stand");
}

// ---- portal -----------------------------------------------------------------------

TEST_F(ControllerTest, PortalOnlySpinsWhileEmpty)
{
    // An empty portal's rotation advances 180 degrees per second: 0.5 s gives 90, and three more
    // half seconds reach 360, held as 0.
    GameObject* portal = AddObject(level, OBJECT_PORTAL, 400, 400);
    auto* controller = static_cast<PortalController*>(portal->Controller.get());
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(controller->Rotation, 90.0f);
    Frames(3, 0.5f); // 360 wraps to 0
    EXPECT_FLOAT_EQ(controller->Rotation, 0.0f);
    // Spinning changes only the controller's rotation, never the portal's own position.
    EXPECT_EQ(portal->X, 400);
    EXPECT_EQ(portal->Y, 400);
}

TEST_F(ControllerTest, CaughtShadowsCircleThePortalEvenlySpaced)
{
    GameObject* portal = AddObject(level, OBJECT_PORTAL, 400, 400);
    auto* controller = static_cast<PortalController*>(portal->Controller.get());
    GameObject* first = AddObject(level, OBJECT_CAUGHT_SHADOW, 400, 400);
    GameObject* second = AddObject(level, OBJECT_CAUGHT_SHADOW, 400, 400);
    second->Angle = 300.0f;
    // Two captured shadows are spaced 180 degrees apart on a 60 pixel circle: at rotation 90 the
    // first sits at 90 degrees (400, 460) and the second at 270 degrees (400, 340).
    controller->Captured = {first, second};

    Frames(1, 0.5f); // rotation 90: straight below and above
    EXPECT_EQ(first->X, 400);
    EXPECT_EQ(first->Y, 460);
    EXPECT_EQ(second->X, 400);
    EXPECT_EQ(second->Y, 340);
    // Each captured shadow's own angle also gains 95 degrees over the half second: 0 becomes 95
    // and 300 becomes 395, held as 35.
    EXPECT_FLOAT_EQ(first->Angle, 95.0f);
    EXPECT_FLOAT_EQ(second->Angle, 35.0f); // 395 wraps

    // One the level deletes drops out of the circle instead of being touched again.
    level.Objects.remove(second);
    delete second;
    Frames(1, 0.5f); // rotation 180
    // ASSERT stops here if the dead entry stayed, since the position checks after it would then be
    // meaningless. Alone on the circle, the first shadow at rotation 180 lands at (340, 400).
    ASSERT_EQ(controller->Captured.size(), 1u);
    EXPECT_EQ(first->X, 340);
    EXPECT_EQ(first->Y, 400);
}

// ---- shadow -----------------------------------------------------------------------

ShadowController& FlightOf(GameObject* shadow)
{
    // Valid only for objects built with a shadow controller; the static_cast does no checking.
    return *static_cast<ShadowController*>(shadow->Controller.get());
}

TEST_F(ControllerTest, ShadowFleesOnceAnyChannelReachesAQuarter)
{
    struct Case
    {
        float r, g, b;
        bool flees;
    };
    // The shadow's tile is 5,5 (220 / 40). Any single channel at 0.25 or above starts flight even
    // when the others are dark; 0.24 on all three does not.
    const Case cases[] = {
        {0.2f, 0.3f, 0.2f, true}, {0.24f, 0.24f, 0.24f, false}, {0.25f, 0, 0, true}, {0, 0, 0.25f, true},
        {0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.r << "," << c.g << "," << c.b);
        level.ClearObjects();
        SetLight(level, 5, 5, c.r, c.g, c.b);
        GameObject* shadow = AddObject(level, OBJECT_SHADOW, 220, 220);
        level.Step();
        EXPECT_EQ(FlightOf(shadow).Fleeing, c.flees);
        // A new flight starts with Remaining at 45, the length of one dash in pixels; a resting
        // shadow has 0.
        EXPECT_EQ(FlightOf(shadow).Remaining, c.flees ? 45.0f : 0.0f);
    }
}

TEST_F(ControllerTest, ShadowHeadsRoughlyForTheDarkestWalkableNeighbour)
{
    struct Case
    {
        const char* what;
        int dimX, dimY;         // the one darker neighbour (relative tile), 0,0 for none
        int wallX, wallY;       // a still darker neighbour that is a wall, 0,0 for none
        float expectX, expectY; // direction before the random turn of at most 30 degrees
    };
    // The expected direction is the neighbour's tile offset, not a unit vector, so a diagonal has
    // length sqrt(2); only the random turn of up to 30 degrees changes it.
    const Case cases[] = {
        {"east", 1, 0, 0, 0, 1, 0},
        {"south-west", -1, 1, 0, 0, -1, 1},
        {"walls do not count", -1, 0, 1, 0, -1, 0},
        // All neighbours equally lit (0.5): the first in scan order is darker than
        // the start value, later equal ones are not strictly darker.
        {"ties keep the first", 0, 0, 0, 0, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The floor is laid again for each case before the lights are set.
        MakeFloor(level, 40, 40);
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                SetLight(level, 5 + i, 5 + j, 0.5f, 0.5f, 0.5f);
        // The shadow's own tile is brightest at 1 so that it flees and every neighbour is darker
        // than where it stands.
        SetLight(level, 5, 5, 1, 1, 1);
        if (c.dimX != 0 || c.dimY != 0)
            SetLight(level, 5 + c.dimX, 5 + c.dimY, 0.1f, 0.1f, 0.1f);
        if (c.wallX != 0 || c.wallY != 0)
        {
            SetWall(level, 5 + c.wallX, 5 + c.wallY);
            SetLight(level, 5 + c.wallX, 5 + c.wallY, 0, 0, 0);
        }
        // The turn is random, so each case is sampled 20 times, each attempt from a new shadow on
        // a cleared level.
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            level.ClearObjects();
            GameObject* shadow = AddObject(level, OBJECT_SHADOW, 220, 220);
            level.Step();
            const ShadowController& flight = FlightOf(shadow);
            ASSERT_TRUE(flight.Fleeing);
            const double length = std::hypot(flight.DirX, flight.DirY);
            EXPECT_NEAR(length, std::hypot(c.expectX, c.expectY), 1e-4);
            // std::remainder by 2π brings the angle difference into -π..π, so a turn across the
            // ±180 degree seam is measured as small rather than near 360.
            const double turn =
                std::remainder(std::atan2(flight.DirY, flight.DirX) - std::atan2(c.expectY, c.expectX),
                               2 * std::numbers::pi) *
                180 / std::numbers::pi;
            EXPECT_LE(std::abs(turn), 30.0 + 1e-3);
        }
    }
}

TEST_F(ControllerTest, WalledInShadowDashesAnywhereAndBounces)
{
    // All eight neighbours are walls, leaving no walkable tile to head for; the shadow must still
    // flee, in a random unit direction.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            if (i != 0 || j != 0)
                SetWall(level, 5 + i, 5 + j);
    SetLight(level, 5, 5, 1, 1, 1);
    GameObject* shadow = AddObject(level, OBJECT_SHADOW_FREE, 220, 220);
    level.Step();
    ShadowController& flight = FlightOf(shadow);
    ASSERT_TRUE(flight.Fleeing);
    EXPECT_NEAR(std::hypot(flight.DirX, flight.DirY), 1.0, 1e-4); // random, unit length
    // The starting direction is kept so any later change of DirX or DirY counts as a bounce.
    const float startX = flight.DirX, startY = flight.DirY;

    // 45 pixels of path in a cell whose free width is 24: at least one bounce.
    bool bounced = false;
    // 45 pixels at about 5 per frame take 9 frames; 12 leaves slack, and the loop stops as soon as
    // the dash ends.
    for (int frame = 0; frame < 12 && flight.Fleeing; ++frame)
    {
        level.UpdateObjects(kFrame);
        bounced = bounced || (flight.DirX != startX || flight.DirY != startY);
        // The box edges must stay inside tile 5,5, pixels 200 to 240, on every frame of the dash.
        EXPECT_GE(shadow->X + shadow->Box.Left, 200);
        EXPECT_LE(shadow->X + shadow->Box.Right, 240);
        EXPECT_GE(shadow->Y + shadow->Box.Top, 200);
        EXPECT_LE(shadow->Y + shadow->Box.Bottom, 240);
    }
    EXPECT_TRUE(bounced);
    EXPECT_FALSE(flight.Fleeing);
}

TEST_F(ControllerTest, DashEndsAfterFortyFivePixelsOfPath)
{
    struct Case
    {
        const char* what;
        int dimX, dimY;
        int32_t extra;
        // 45 pixels at 5 per frame needs 9 frames, or 10 if the last step leaves a remainder;
        // diagonally 45 / 7.07 ≈ 6.4 rounds up to 7.
        int minFrames, maxFrames; // 5 pixels per frame straight, 7.07 diagonally
        bool removed;
    };
    const Case cases[] = {
        {"straight", 1, 0, 0, 9, 10, false},
        {"diagonal is faster", 1, 1, 0, 7, 7, false},
        {"extra 1 vanishes at the end", 1, 0, 1, 9, 10, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeFloor(level, 40, 40);
        // Center tile 10,10 (420 / 40) is fully lit and its neighbours half lit, so the one at 0.1
        // decides the direction.
        SetLight(level, 10, 10, 1, 1, 1);
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                if (i != 0 || j != 0)
                    SetLight(level, 10 + i, 10 + j, 0.5f, 0.5f, 0.5f);
        SetLight(level, 10 + c.dimX, 10 + c.dimY, 0.1f, 0.1f, 0.1f);
        GameObject* shadow = AddObject(level, OBJECT_SHADOW, 420, 420);
        // Extra is set after creation but before the first step, which is when flight starts.
        shadow->Extra = c.extra;
        level.Step();
        ShadowController& flight = FlightOf(shadow);
        ASSERT_TRUE(flight.Fleeing);
        int frames = 0;
        // Stop at the mark: the level deletes a removed object at its next walk.
        while (frames < 20 && flight.Fleeing && !shadow->Removed)
        {
            Frames(1);
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(shadow->Removed, c.removed);
        EXPECT_EQ(flight.Fleeing, c.removed); // a vanishing shadow never lands
        if (!c.removed)
        {
            // Landed in the dark: it rests; light again sends it off anew.
            const int32_t tx = shadow->X / 40, ty = shadow->Y / 40;
            // Dimming the landing tile to 0.1, below the 0.25 threshold, lets it rest; raising
            // only green to 0.9 starts a full new 45 pixel dash.
            SetLight(level, tx, ty, 0.1f, 0.1f, 0.1f);
            level.Step();
            EXPECT_FALSE(flight.Fleeing);
            SetLight(level, tx, ty, 0.1f, 0.9f, 0.1f);
            level.Step();
            EXPECT_TRUE(flight.Fleeing);
            EXPECT_EQ(flight.Remaining, 45.0f);
        }
        // Objects are cleared at the end of each case, after the checks, since the next case lays
        // a new floor and adds its own shadow.
        level.ClearObjects();
    }
}

TEST_F(ControllerTest, FadingShadowStopsMoving)
{
    SetLight(level, 10, 10, 1, 1, 1);
    GameObject* shadow = AddObject(level, OBJECT_SHADOW, 420, 420);
    level.Step();
    ASSERT_TRUE(FlightOf(shadow).Fleeing);
    // Fading is set after flight began, so the frames test a moving shadow that halts with
    // Remaining untouched.
    shadow->FadeTime = 1.0f;
    Frames(4);
    EXPECT_EQ(shadow->X, 420);
    EXPECT_EQ(shadow->Y, 420);
    EXPECT_EQ(FlightOf(shadow).Remaining, 45.0f);
}

// ---- spikes -----------------------------------------------------------------------

TEST_F(ControllerTest, SpikesSwitchEveryHundredSteps)
{
    struct Case
    {
        int32_t extra;
        std::vector<int> switchSteps; // steps (1-based) at which "Spikes" sounds
        int checkStep;
        const char* image; // after checkStep steps
        int32_t extraAfter;
    };
    // Extra 0 starts down and switches to up at step 100; extra 1 starts by sounding and showing
    // up at step 1, then goes down at 100. Extras 2 and 3 never switch.
    const Case cases[] = {
        {0, {100, 200, 300}, 99, "Unit.Spikes.Down", 0},
        {0, {100, 200, 300}, 100, "Unit.Spikes.Up", 1},
        {0, {100, 200, 300}, 200, "Unit.Spikes.Down", 0},
        {1, {1, 100, 200, 300}, 1, "Unit.Spikes.Up", 1},
        {1, {1, 100, 200, 300}, 99, "Unit.Spikes.Up", 1},
        {1, {1, 100, 200, 300}, 100, "Unit.Spikes.Down", 0},
        {2, {}, 300, "Unit.Spikes.Down", 2},
        {3, {}, 300, "Unit.Spikes.Down", 3},
        // Negative values count like 0; the first switch lands them at 2 and above.
        {-1, {100}, 300, "Unit.Spikes.Up", 2},
        // Wraps instead of overflowing, and so keeps alternating.
        {INT_MIN, {100, 200, 300}, 300, "Unit.Spikes.Up", INT_MIN + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "extra " << c.extra << " step " << c.checkStep);
        level.ClearObjects();
        // A listener 20 pixels from the spikes is set so the level plays spike sounds; every
        // switch is expected as one PlayAtVolume Spikes call at volume 100.
        GameObject* listener = AddObject(level, OBJECT_KEY, 300, 300);
        level.Listener = listener;
        GameObject* spikes = AddObject(level, OBJECT_SPIKES, 320, 300);
        spikes->Extra = c.extra;
        std::vector<int> soundSteps;
        for (int step = 1; step <= 300; ++step)
        {
            // The recorder is cleared before each step so any call found belongs to that step
            // alone.
            rig.sound.Clear();
            level.Step();
            if (!rig.sound.calls.empty())
            {
                EXPECT_EQ(rig.sound.calls, std::vector<std::string>{"PlayAtVolume Spikes 100"});
                soundSteps.push_back(step);
            }
            if (step == c.checkStep)
            {
                EXPECT_EQ(spikes->ImageName, c.image);
                EXPECT_EQ(spikes->Extra, c.extraAfter);
            }
        }
        EXPECT_EQ(soundSteps, c.switchSteps);
        // The listener is unset before the next case clears the level's objects, so the level is
        // not left holding that object.
        level.Listener = nullptr;
    }
}
} // namespace

namespace
{
// Level files may place objects anywhere in the 32-bit range and store any angle.
TEST_F(ControllerTest, HostilePositionsAndAnglesStayInRange)
{
    // The player sits at the extremes of the 32-bit range; at angle 0 the light's +18 x offset
    // would pass INT_MAX, and a NaN angle must come back as 0.
    GameObject* player = AddObject(level, OBJECT_PLAYER, INT_MAX, INT_MIN);
    GameObject* lamp = AddObject(level, OBJECT_LAMP, 0, 0);
    player->Held = lamp;
    player->Angle = std::nanf("");
    player->Controller->Update(level, kFrame);
    EXPECT_EQ(player->Angle, 0.0f);
    EXPECT_EQ(lamp->X, INT_MAX); // saturated instead of wrapped
    EXPECT_EQ(lamp->Y, INT_MIN);

    GameObject* portal = AddObject(level, OBJECT_PORTAL, INT_MIN, INT_MAX);
    GameObject* caught = AddObject(level, OBJECT_CAUGHT_SHADOW, 0, 0);
    auto* circle = static_cast<PortalController*>(portal->Controller.get());
    circle->Captured = {caught};
    // 180 degrees per second times 1/32 s adds 5.625, so the rotation reaches exactly 135, where
    // the offset points to smaller x and larger y and both clamp at the range ends.
    circle->Rotation = 135.0f - 180.0f * kFrame; // lands at 135 degrees: left and down
    portal->Controller->Update(level, kFrame);
    EXPECT_EQ(caught->X, INT_MIN);
    EXPECT_EQ(caught->Y, INT_MAX);

    // FullBright lights the shadow's tile so this one Step starts a flight; with every neighbour
    // beyond the range, it takes the walled-in path and a random unit direction.
    level.FullBright = true;
    GameObject* shadow = AddObject(level, OBJECT_SHADOW, INT_MAX, INT_MAX);
    shadow->Step(level); // looks at neighbours beyond the range: all outside, so solid
    EXPECT_TRUE(FlightOf(shadow).Fleeing);
    EXPECT_NEAR(std::hypot(FlightOf(shadow).DirX, FlightOf(shadow).DirY), 1.0, 1e-4);
}
} // namespace
