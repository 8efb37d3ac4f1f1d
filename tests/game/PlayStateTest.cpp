// The play state driven through the state stack with scripted input, recording
// sound and a recording renderer, on small levels saved into a temporary program
// folder; and the line breaking of its messages.
#include "game/CGSGame.h"
#include "game/Controllers.h"
#include "game/WrapText.h"

#include "game/PlayTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace PlayTest;
using Brellik::Gamebase::BINDING_ACTION;
using Brellik::Gamebase::BINDING_UP;
using Lines = std::vector<std::string>;

namespace
{
// Raw key codes go straight to rig.input.Press. Escape is 1, the same value the menu and options
// tests use.
constexpr int kEscape = 1;
// A cheat key: the tests expect it to empty the lamp, so Fuel drops to 0 and the lamp's
// LightRadius to 50.
constexpr int kKeyL = 0x26;
// Skips to the next level. In the last level it ends the game on the GSDone screen.
constexpr int kKeyN = 0x31;
// Facing right: the facing vector is (-sin a, -cos a).
constexpr float kFacingRight = -90.0f;

// Each test builds a map, saves it as level1 and pushes GSGame through the rig. game stays null
// until Start succeeds.
class PlayState : public ::testing::Test
{
protected:
    // A 12 x 8 level with the player at the centre of tile (2, 2), facing up.
    MapBuilder Map(int width = 12, int height = 8, float angle = 0.0f)
    {
        MapBuilder map(width, height);
        // Angle 0 faces up, so holding the Up binding lowers Y (100 to 89 after a 0.1 s frame).
        map.Put(OBJECT_PLAYER, 100, 100, 0, 0, 0, angle);
        return map;
    }
    // dynamic_cast yields null when the pushed state is not a CGSGame. Callers assert on the
    // result before using game.
    CGSGame* Start()
    {
        game = dynamic_cast<CGSGame*>(rig.Push("GSGame"));
        return game;
    }
    // A pressed binding plus one frame of zero elapsed time. The press is handled without
    // advancing anything that moves with time.
    void Press(int binding)
    {
        rig.input.PressBinding(binding);
        // Zero elapsed time keeps positions fixed, so a test can check a key's effect without also
        // seeing movement.
        rig.Frame(0.0f);
    }
    void PressRaw(int code)
    {
        rig.input.Press(code);
        rig.Frame(0.0f);
    }
    void DismissMessages()
    {
        // Each Action press drops one message. The guard of 20 bounds the loop if messages never
        // clear, and the assertion then reports it.
        for (int guard = 0; guard < 20 && !game->Messages.empty(); ++guard)
            Press(BINDING_ACTION);
        ASSERT_TRUE(game->Messages.empty());
    }
    // Starts with the level saved as level1 and the opening messages read.
    CGSGame* Play(MapBuilder& map)
    {
        // The save must come before Start, because pushing GSGame loads level1 at once.
        map.Save("level1");
        Start();
        EXPECT_NE(game, nullptr);
        // Skips the dismissal when the push failed, so the EXPECT above reports the failure
        // instead of a null dereference.
        if (game)
            DismissMessages();
        return game;
    }
    // Holds Up for a number of frames and releases it afterwards so later frames stand still. At
    // 110 pixels per second, each 0.1 s frame moves 11 pixels.
    void Walk(int frames, float elapsed = 0.1f)
    {
        rig.input.HoldBinding(BINDING_UP);
        for (int i = 0; i < frames; ++i)
            rig.Frame(elapsed);
        rig.input.ReleaseBinding(BINDING_UP);
    }
    // Lets a dying player fade out until the level removes him.
    void FadeOut()
    {
        // Four frames of 0.4 s give 1.6 s of fade. That is enough for the tests that then expect
        // the death notice.
        for (int i = 0; i < 4; ++i)
            rig.Frame(0.4f);
    }
    int TileType(int x, int y) { return game->World.Tile(x, y).Type; }
    // Objects flagged Removed are not counted. A picked-up key or sceptre therefore counts as gone
    // even if the level still lists it.
    int Count(int type)
    {
        return static_cast<int>(std::count_if(game->World.Objects.begin(), game->World.Objects.end(),
                                              [type](GameObject* o)
                                              { return o->Type == type && !o->Removed; }));
    }

    GameRig rig;
    CGSGame* game = nullptr;
};
} // namespace

TEST(PlayWrapText, BreaksAtSpacesLineEndsAndOverlongWords)
{
    // With 8 pixels per character, a width of 80 holds 10 characters. "aaaa bbbb" (72 pixels)
    // fits; adding " cccc" would reach 112, so the break falls at the last space.
    PlayTest::FixedFont font; // 8 pixels per character
    struct Case
    {
        const char* text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"aaaa bbbb cccc", 80, {"aaaa bbbb", "cccc"}},
        {"abcdefghijklmno", 80, {"abcdefghij", "klmno"}},   // no space: cut where it overflows
        {" abcdefghijkl", 80, {" abcdefghi", "jkl"}},       // a space at 0 is no break point
        {"one\ntwo\\nthree", 600, {"one", "two", "three"}}, // line feed and backslash-n
        {"trailing\n", 600, {"trailing"}},
        {"", 600, {""}},
        {"abc", 0, {"a", "b", "c"}}, // a box of no width still ends
    };
    for (const Case& c : cases)
    {
        // The box spans from x 100 to 100 + width. WrapText takes it by reference and may rewrite
        // it, as the last check shows.
        tRect box{100, 100, 100 + c.width, 400};
        EXPECT_EQ(WrapText(&font, c.text, box), c.lines) << c.text;
    }
    // A 600-pixel box holds 75 characters. The help text breaks after "turn" (67 characters),
    // because "left/right" would overflow it.
    tRect box{100, 100, 700, 400};
    Lines lines = WrapText(
        &font, "Press Up to move forward, Down for backward, Left and Right to turn left/right", box);
    EXPECT_EQ(lines,
              (Lines{"Press Up to move forward, Down for backward, Left and Right to turn", "left/right"}));
    // The box is shrunk to the text: the widest line is 67 × 8 = 536 pixels, and two lines take 40
    // pixels of height.
    EXPECT_EQ(box, (tRect{100, 100, 100 + 67 * 8, 140}));
}

TEST_F(PlayState, StartsWithLampAndFourMessagesThatPauseTheGame)
{
    MapBuilder map = Map();
    map.Save("level1");
    ASSERT_NE(Start(), nullptr);

    ASSERT_NE(game->Player, nullptr);
    ASSERT_NE(game->Lamp, nullptr);
    ASSERT_NE(game->Sceptre, nullptr);
    // The player starts holding the lamp. The sceptre object exists from the start but stays
    // hidden until it is chosen.
    EXPECT_EQ(game->Player->Held, game->Lamp);
    EXPECT_EQ(game->World.Listener, game->Player);
    // The lamp at the player's right, drawn below him; the sceptre hidden after him.
    EXPECT_EQ(game->Lamp->X, 118);
    EXPECT_EQ(game->Lamp->Y, 100);
    EXPECT_FALSE(game->Lamp->Hidden);
    EXPECT_TRUE(game->Sceptre->Hidden);
    // The last three objects are lamp, player, sceptre, in that order. Objects drawn earlier
    // appear below, so the lamp sits under the player.
    auto tail = std::prev(game->World.Objects.end(), 3);
    EXPECT_EQ(*tail++, game->Lamp);
    EXPECT_EQ(*tail++, game->Player);
    EXPECT_EQ(*tail, game->Sceptre);
    // The camera centres the player on an 800 × 600 view: 100 - 400 and 100 - 300.
    EXPECT_FLOAT_EQ(game->World.CameraX, 100.0f - 400.0f);
    EXPECT_FLOAT_EQ(game->World.CameraY, 100.0f - 300.0f);
    EXPECT_EQ(game->Fuel, 100);
    EXPECT_FLOAT_EQ(game->Lamp->LightRadius, 150.0f);

    ASSERT_EQ(game->Messages.size(), 4u);
    const CGSGame::tMessage& first = game->Messages.front();
    EXPECT_EQ(first.Lines, (Lines{"Whew! I'm alive! Nothing but a few scratches."}));
    EXPECT_TRUE(first.Speech);
    // A speech box 360 wide is centred: (800 - 360) / 2 = 220.
    EXPECT_EQ(first.Width, 360);
    EXPECT_EQ(first.Left, 220);
    EXPECT_EQ(first.Top, 100);
    EXPECT_EQ(first.TextColor, 0xFFFFFFFFu);
    EXPECT_EQ(std::next(game->Messages.begin())->Lines, (Lines{"I wonder how to get out of here."}));
    const CGSGame::tMessage& help = *std::next(game->Messages.begin(), 2);
    EXPECT_EQ(help.Lines,
              (Lines{"Press Up to move forward, Down for backward, Left and Right to turn", "left/right"}));
    EXPECT_FALSE(help.Speech);
    // The notice is centred on its wrapped width: (800 - 536) / 2 = 132.
    EXPECT_EQ(help.Left, (800 - 536) / 2);
    // The lamp's lesson comes before the first step.
    EXPECT_EQ(game->Messages.back().Lines.front().rfind("My lamp burns oil.", 0), 0u);
    EXPECT_TRUE(game->Messages.back().Speech);

    // Walking does nothing while a message is up; each Action drops one.
    rig.input.HoldBinding(BINDING_UP);
    // Each pass first runs a frame with Up held, proving the player stays put while messages
    // remain. It then presses Action to drop one.
    for (size_t left = 4; left > 0; --left)
    {
        rig.Frame(0.1f);
        EXPECT_EQ(game->Player->Y, 100);
        ASSERT_EQ(game->Messages.size(), left);
        rig.input.PressBinding(BINDING_ACTION);
        rig.Frame(0.1f);
    }
    EXPECT_TRUE(game->Messages.empty());
    // The frame that removed the last message did not also run the game, so the first step comes
    // on the next frame.
    EXPECT_EQ(game->Player->Y, 100); // the frame that dropped the last one did not run
    rig.Frame(0.1f);
    // One 0.1 s frame at 110 pixels per second moves 11 pixels: 100 - 11 = 89.
    EXPECT_EQ(game->Player->Y, 89); // 110 pixels per second, facing up
    EXPECT_EQ(game->World.CameraY, 89.0f - 300.0f);
}

// A pad beside the keys: the south button drops the messages, the D-pad walks as
// the Up binding; once Up is bound to a pad button, that button walks instead.
TEST_F(PlayState, APadPlaysBesideTheKeys)
{
    MapBuilder map = Map();
    map.Save("level1");
    ASSERT_NE(Start(), nullptr);
    // Pad A, the south button, drops messages just as the Action binding does. Five presses cover
    // the four opening messages.
    for (int guard = 0; guard < 5 && !game->Messages.empty(); ++guard)
        PressRaw(INPUT_PAD_A);
    ASSERT_TRUE(game->Messages.empty());

    // Returns how many pixels the player moved upward in one 0.1 s frame with the given raw code
    // held.
    auto walk = [&](int code)
    {
        const int before = game->Player->Y;
        rig.input.Hold(code);
        rig.Frame(0.1f);
        rig.input.Release(code);
        return before - game->Player->Y;
    };
    EXPECT_EQ(walk(INPUT_PAD_UP), 11);
    // Once Up is bound to pad Y, the D-pad's Up no longer walks (next line). That shows it only
    // stands in for an Up binding that is not on the pad.
    rig.input.Bindings().SetKeyBinding(BINDING_UP, rig.input.KeyFromCode(INPUT_PAD_Y));
    EXPECT_EQ(walk(INPUT_PAD_UP), 0);
    EXPECT_EQ(walk(INPUT_PAD_Y), 11);

    // Pad B does not leave the game during play, but pad Start opens the options.
    PressRaw(INPUT_PAD_B); // not Escape during play
    EXPECT_EQ(rig.TopName(), "GSGame");
    PressRaw(INPUT_PAD_START);
    EXPECT_EQ(rig.TopName(), "GSOptions");
}

TEST_F(PlayState, DrawsOilKeysAndTheFirstMessage)
{
    MapBuilder map = Map();
    map.Save("level1");
    Start();
    // Cleared so only the calls made by this Display are recorded.
    rig.renderer.Clear();
    game->Display(rig.renderer);
    const Lines expected = {
        "DrawText 2,2 \"OIL\" FFFFFFFF 0",
        "DrawText 790,2 \"0\" FFFFFFFF 0",
        "DrawRect 40,7 104x16 FF00FF00",
        "FillRect 42,9 100x12 FF00FF00",
        "DrawSection 750,7 32x16 texture FFFFFFFF",
        "DrawText 220,100 \"Whew! I'm alive! Nothing but a few scratches.\" FFFFFFFF 0",
        "DrawLine 220,130 579,130 FFFFFFFF",
        "DrawLine 340,130 389,260 FFFFFFFF", // speech points at the player
    };
    const Lines& calls = rig.renderer.calls;
    // Comparison starts at the "OIL" label, which skips the world's tiles and objects drawn before
    // the overlay.
    auto from = std::find(calls.begin(), calls.end(), expected[0]);
    ASSERT_NE(from, calls.end());
    Lines drawn;
    // DrawMode calls are dropped so the expected list holds only what is drawn.
    for (auto it = from; it != calls.end(); ++it)
        if (it->rfind("DrawMode", 0) != 0)
            drawn.push_back(*it);
    EXPECT_EQ(drawn, expected);

    // A notice is grey and has no pointer; its lines are centred 30 pixels apart.
    Press(BINDING_ACTION);
    Press(BINDING_ACTION);
    rig.renderer.Clear();
    game->Display(rig.renderer);
    // The second line, "left/right", is 80 pixels wide, so it is centred at (800 - 80) / 2 = 360,
    // 30 pixels below the first. The underline sits 30 further down, at 160.
    EXPECT_EQ(
        rig.renderer.Matching("DrawText 132,100 "),
        Lines{"DrawText 132,100 \"Press Up to move forward, Down for backward, Left and Right to turn\" "
              "FFC0C0C0 0"});
    EXPECT_EQ(rig.renderer.Matching("DrawText 360,130 "),
              Lines{"DrawText 360,130 \"left/right\" FFC0C0C0 0"});
    EXPECT_EQ(rig.renderer.Matching("DrawLine"), Lines{"DrawLine 132,160 667,160 FFC0C0C0"});

    // Without oil there is no bar; ten keys move the icon left.
    Press(BINDING_ACTION);
    // Empties the oil, so no fuel bar is drawn.
    PressRaw(kKeyL);
    // A two-digit count is 8 pixels wider. The number moves from 790 to 782, and the key icon from
    // 750 to 742.
    game->Keys = 10;
    rig.renderer.Clear();
    game->Display(rig.renderer);
    EXPECT_TRUE(rig.renderer.Matching("FillRect").empty());
    EXPECT_EQ(rig.renderer.Matching("DrawText 782,2"), Lines{"DrawText 782,2 \"10\" FFFFFFFF 0"});
    EXPECT_EQ(rig.renderer.Matching("DrawSection"), Lines{"DrawSection 742,7 32x16 texture FFFFFFFF"});
}

TEST_F(PlayState, StairsAndNLeadThroughTheLevelsToTheEndScreen)
{
    MapBuilder one = Map();
    // Stairs are placed under the player's start, so the first frame that runs after the messages
    // leads on.
    one.Tile(2, 2, Gloamrun::TileStairsE);
    one.Save("level1");
    MapBuilder two(12, 8);
    two.Put(OBJECT_PLAYER, 180, 140);
    two.Save("level2");
    MapBuilder three(12, 8);
    three.Put(OBJECT_PLAYER, 260, 180);
    three.Tile(6, 4, Gloamrun::TileStairsS);
    three.Save("level3");

    Start();
    EXPECT_EQ(game->LevelNumber, 1);
    DismissMessages();
    rig.Frame(); // standing wholly on the stairs
    EXPECT_EQ(game->LevelNumber, 2);
    ASSERT_NE(game->Player, nullptr);
    EXPECT_EQ(game->Player->X, 180);
    // A later level announces its name, then its hint.
    ASSERT_EQ(game->Messages.size(), 2u);
    EXPECT_EQ(game->Messages.front().Lines, Lines{"Level 2: The Sunken Halls"});

    // N skips the rest of level 2. The new level again opens with its name message.
    PressRaw(kKeyN);
    EXPECT_EQ(game->LevelNumber, 3);
    ASSERT_NE(game->Player, nullptr);
    EXPECT_EQ(game->Player->X, 260);
    EXPECT_EQ(rig.TopName(), "GSGame");
    EXPECT_EQ(game->Messages.front().Lines, Lines{"Level 3: The Crystal Deep"});
    DismissMessages();

    // Level 3's player starts at 260, 180: the centre of the stairs tile (6, 4), as 100, 100 is of
    // (2, 2). Leaving the last level replaces the game by GSDone.
    rig.Frame();
    EXPECT_EQ(rig.TopName(), "GSDone");
    EXPECT_EQ(rig.manager.States().size(), 1u);
}

TEST_F(PlayState, PressingNInTheLastLevelEndsTheGame)
{
    // The same map serves as all three levels, so only the presses of N decide the level.
    MapBuilder map = Map();
    for (const char* name : {"level1", "level2", "level3"})
        map.Save(name);
    Start();
    PressRaw(kKeyN);
    PressRaw(kKeyN);
    EXPECT_EQ(rig.TopName(), "GSGame");
    PressRaw(kKeyN);
    EXPECT_EQ(rig.TopName(), "GSDone");
}

TEST_F(PlayState, BurningTorchRefillsTheLampAndBlocks)
{
    MapBuilder map = Map(12, 8, kFacingRight);
    map.Put(OBJECT_TORCH, 140, 100);
    Play(map);
    // The lamp is emptied first so the refill can be seen.
    PressRaw(kKeyL);
    EXPECT_EQ(game->Fuel, 0);
    EXPECT_FLOAT_EQ(game->Lamp->LightRadius, 50.0f);

    Walk(4); // 44 pixels wanted, 16 free
    EXPECT_EQ(game->Player->X, 116);
    EXPECT_EQ(game->Fuel, 100);
    // The burn counter restarts as well, so the next unit of oil burns a full twenty steps after
    // the refill.
    EXPECT_EQ(game->FuelTicks, 0);
    EXPECT_FLOAT_EQ(game->Lamp->LightRadius, 150.0f);
}

TEST_F(PlayState, UnlitTorchCatchesFireFromTheLampOnly)
{
    for (bool sceptre : {false, true})
    {
        SCOPED_TRACE(sceptre ? "sceptre" : "lamp");
        MapBuilder map = Map(12, 8, kFacingRight);
        map.Put(OBJECT_TORCH_UNLIT, 140, 100);
        // From the second pass on, the old game is popped so Play pushes a fresh one onto an empty
        // stack.
        if (game)
            rig.manager.PopAllStates();
        Play(map);
        if (sceptre)
        {
            // The sceptre is granted directly, then Action switches the held item from lamp to
            // sceptre.
            game->HasSceptre = true;
            Press(BINDING_ACTION);
            ASSERT_EQ(game->Player->Held, game->Sceptre);
        }
        // Cleared so only sounds from the walk into the torch are counted.
        rig.sound.Clear();
        Walk(4);
        EXPECT_EQ(game->Player->X, 116); // blocked either way
        // Only the lamp lights the torch: the unlit torch becomes a burning one, and the fire
        // sound plays once.
        EXPECT_EQ(Count(OBJECT_TORCH), sceptre ? 0 : 1);
        EXPECT_EQ(Count(OBJECT_TORCH_UNLIT), sceptre ? 1 : 0);
        EXPECT_EQ(rig.SoundCalls("Play LightFire"), sceptre ? 0 : 1);
    }
}

TEST_F(PlayState, KeysOpenWholeDoorsAndDoorsBlockWithoutKeys)
{
    // Row 2: player, a key, a door three cells high at column 5, a single door at 8.
    MapBuilder map = Map(12, 8, kFacingRight);
    map.Put(OBJECT_KEY, 140, 100);
    for (int y = 1; y <= 3; ++y)
        map.Tile(5, y, Gloamrun::TileDoorV);
    map.Tile(8, 2, Gloamrun::TileDoorV);
    Play(map);

    // Two frames move 22 pixels, enough to reach the key at 140.
    Walk(2);
    EXPECT_EQ(game->Keys, 1);
    EXPECT_EQ(Count(OBJECT_KEY), 0);
    EXPECT_EQ(rig.SoundCalls("Play Pickup"), 1);

    // One key opens all three cells of the door in column 5. The player then stops at 304 before
    // the door in column 8, which has no key left for it.
    Walk(20);
    EXPECT_EQ(game->Keys, 0);
    for (int y = 1; y <= 3; ++y)
        EXPECT_EQ(TileType(5, y), Gloamrun::TileFloorGravel) << y;
    EXPECT_EQ(rig.SoundCalls("Play Door"), 1);
    // On to the next door, which stays shut.
    EXPECT_EQ(game->Player->X, 304);
    EXPECT_EQ(TileType(8, 2), Gloamrun::TileDoorV);
}

TEST_F(PlayState, SwitchesWithOneIdentifierOpenOnlyTheFirstDoor)
{
    MapBuilder map = Map();
    // Both switches are placed with 7 in the same argument position. The first is put under the
    // player's start.
    map.Put(OBJECT_SWITCH, 100, 100, 7, 8, 5);
    map.Put(OBJECT_SWITCH, 260, 100, 7, 10, 2);
    map.Tile(8, 5, Gloamrun::TileDoorH);
    map.Tile(9, 5, Gloamrun::TileDoorH);
    map.Tile(10, 2, Gloamrun::TileDoorV);
    Play(map);

    // Standing on the first switch opens both cells of the door at (8, 5) and (9, 5) with one door
    // sound.
    rig.Frame();
    EXPECT_EQ(TileType(8, 5), Gloamrun::TileFloorGravel);
    EXPECT_EQ(TileType(9, 5), Gloamrun::TileFloorGravel);
    EXPECT_EQ(rig.SoundCalls("Play PressurePlate"), 1);
    EXPECT_EQ(rig.SoundCalls("Play Door"), 1);
    std::vector<std::string> images;
    for (GameObject* o : game->World.Objects)
        if (o->Type == OBJECT_SWITCH)
            images.push_back(o->ImageName);
    // Only the switch that was stepped on shows its down image.
    EXPECT_EQ(images, (Lines{"Unit.Switch.Down", "Unit.Switch.Up"}));

    // Moving the player onto the second switch neither opens (10, 2) nor plays the plate sound
    // again.
    game->Player->X = 260;
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(TileType(10, 2), Gloamrun::TileDoorV);
    EXPECT_EQ(rig.SoundCalls("Play PressurePlate"), 1);
}

TEST_F(PlayState, PortalCatchesShadowsAndOpensItsDoorWhenFull)
{
    MapBuilder map = Map(16, 10);
    map.Put(OBJECT_PORTAL, 420, 220, 2, 14, 4);
    // Three shadows start beside the portal, and the middle one is of the free kind.
    for (int type : {OBJECT_SHADOW, OBJECT_SHADOW_FREE, OBJECT_SHADOW})
        map.Put(type, 420, 230);
    map.Tile(14, 4, Gloamrun::TileDoorV);
    map.Tile(14, 5, Gloamrun::TileDoorV);
    Play(map);

    rig.Frame();
    GameObject* gate = nullptr;
    std::vector<float> fades;
    for (GameObject* o : game->World.Objects)
    {
        if (o->Type == OBJECT_PORTAL)
            gate = o;
        if (o->Type == OBJECT_SHADOW || o->Type == OBJECT_SHADOW_FREE)
            fades.push_back(o->FadeTime);
    }
    ASSERT_NE(gate, nullptr);
    // Extra reads 0 once the two ordinary shadows are caught.
    EXPECT_EQ(gate->Extra, 0);
    // Two caught (fading out), the third passes unharmed.
    ASSERT_EQ(fades.size(), 3u);
    EXPECT_GT(fades[0], 0.0f);
    EXPECT_GT(fades[1], 0.0f);
    // The free shadow's FadeTime stays 0, so it is not caught.
    EXPECT_EQ(fades[2], 0.0f);
    // Each catch adds an OBJECT_CAUGHT_SHADOW object, and the controller lists both captures.
    EXPECT_EQ(Count(OBJECT_CAUGHT_SHADOW), 2);
    auto* controller = dynamic_cast<PortalController*>(gate->Controller.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Captured.size(), 2u);
    EXPECT_EQ(TileType(14, 4), Gloamrun::TileFloorGravel);
    EXPECT_EQ(TileType(14, 5), Gloamrun::TileFloorGravel);
    EXPECT_EQ(rig.SoundCalls("Play Door"), 1);
}

TEST_F(PlayState, SpikesKillWhenTheyTurnAndTheNoticeRestartsTheLevel)
{
    MapBuilder map = Map();
    map.Put(OBJECT_SPIKES, 100, 100, 1);
    Play(map);

    // Ninety-nine steps and a frame leave the player alive. The hundredth step makes the spikes
    // kill.
    rig.Steps(99);
    rig.Frame();
    ASSERT_NE(game->Player, nullptr) << "safe for the first 100 steps";
    rig.sound.Clear();
    rig.Steps(1);
    rig.Frame();
    // The player and lamp are gone at once, but the notice waits until the fade ends.
    EXPECT_EQ(game->Player, nullptr);
    EXPECT_EQ(game->Lamp, nullptr);
    EXPECT_EQ(game->DeathCause, CGSGame::DEATH_SPIKES);
    EXPECT_EQ(rig.SoundCalls("Stop Steps"), 1);
    EXPECT_EQ(rig.SoundCalls("Play Hurt"), 1);
    EXPECT_TRUE(game->Messages.empty());

    FadeOut();
    ASSERT_EQ(game->Messages.size(), 1u);
    EXPECT_EQ(game->Messages.front().Lines, Lines{"You were impaled by spikes..."});
    EXPECT_FALSE(game->Messages.front().Speech);
    EXPECT_TRUE(game->Dead);
    EXPECT_EQ(game->World.Listener, nullptr);

    // Setting the flag after death shows that dismissing the notice keeps it. Compare pressing
    // Action during the fade, which clears it.
    game->HasSceptre = true; // kept when the notice is dismissed
    Press(BINDING_ACTION);
    EXPECT_FALSE(game->Dead);
    ASSERT_NE(game->Player, nullptr);
    EXPECT_EQ(game->Player->X, 100);
    EXPECT_EQ(game->LevelNumber, 1);
    EXPECT_TRUE(game->HasSceptre);
    EXPECT_EQ(game->World.Listener, game->Player);
}

TEST_F(PlayState, DarknessKillsALampWithoutOilButNotTheSceptre)
{
    for (bool sceptre : {false, true})
    {
        SCOPED_TRACE(sceptre ? "sceptre" : "lamp");
        // Each pass starts from an empty stack so Play pushes a fresh game.
        rig.manager.PopAllStates();
        MapBuilder map = Map();
        Play(map);
        if (sceptre)
        {
            game->HasSceptre = true;
            Press(BINDING_ACTION);
        }
        // Three steps with full oil leave the player alive.
        rig.Steps(3);
        rig.Frame();
        ASSERT_NE(game->Player, nullptr) << "a full lamp keeps him alive";
        // The lamp is emptied, and the next frame lights the level with the dimmed lamp before a
        // step checks the darkness.
        PressRaw(kKeyL);
        rig.Frame(); // the light pass with the dimmed lamp
        rig.Steps(1);
        // Only the lamp holder dies. With the sceptre held, the loop moves on without checking a
        // death.
        EXPECT_EQ(game->Player == nullptr, !sceptre);
        if (sceptre)
            continue;
        EXPECT_EQ(game->DeathCause, CGSGame::DEATH_DARKNESS);
        FadeOut();
        ASSERT_EQ(game->Messages.size(), 1u);
        EXPECT_EQ(game->Messages.front().Lines, Lines{"The shadows have caught up to you..."});
    }
}

TEST_F(PlayState, ActionWhileFadingRestartsAtOnceAndForgetsTheSceptre)
{
    MapBuilder map = Map();
    // With 2 as that argument the spikes kill on the very first frame.
    map.Put(OBJECT_SPIKES, 100, 100, 2);
    map.Save("level1");
    Start();
    DismissMessages();
    game->HasSceptre = true;
    rig.Frame();
    ASSERT_EQ(game->Player, nullptr);
    // Action while the player is fading restarts the level at once: the sceptre flag is cleared
    // and no notice remains.
    Press(BINDING_ACTION);
    ASSERT_NE(game->Player, nullptr);
    EXPECT_FALSE(game->HasSceptre);
    EXPECT_TRUE(game->Messages.empty());
}

TEST_F(PlayState, OilBurnsOneUnitPerTwentyStepsOnlyWhileTheGameRuns)
{
    MapBuilder map = Map();
    map.Save("level1");
    Start();
    // Steps taken while messages are up burn nothing.
    rig.Steps(40); // messages are up
    EXPECT_EQ(game->Fuel, 100);
    DismissMessages();
    // One unit burns on the twentieth running step. The radius follows as 50 + fuel: 50 + 99 =
    // 149.
    rig.Steps(19);
    EXPECT_EQ(game->Fuel, 100);
    rig.Steps(1);
    EXPECT_EQ(game->Fuel, 99);
    EXPECT_FLOAT_EQ(game->Lamp->LightRadius, 149.0f);
    rig.Steps(20);
    EXPECT_EQ(game->Fuel, 98);
}

TEST_F(PlayState, SceptrePickupTeachesTheToggleAndCarriesOver)
{
    MapBuilder map = Map();
    map.Put(OBJECT_SCEPTRE, 100, 100);
    map.Save("level1");
    MapBuilder two = Map();
    two.Save("level2");
    Start();
    DismissMessages();
    // Without the sceptre, Action leaves the lamp in hand.
    Press(BINDING_ACTION); // no sceptre yet: the lamp stays
    EXPECT_EQ(game->Player->Held, game->Lamp);

    // The running frame picks up the sceptre placed under the player. That adds one speech message
    // and one notice.
    rig.Frame();
    EXPECT_TRUE(game->HasSceptre);
    EXPECT_EQ(Count(OBJECT_SCEPTRE), 1); // the pickup is gone, the player's own remains
    ASSERT_EQ(game->Messages.size(), 2u);
    EXPECT_EQ(game->Messages.front().Lines,
              Lines{"What an interesting sceptre. It glows purple all by itself!"});
    EXPECT_TRUE(game->Messages.front().Speech);
    EXPECT_EQ(game->Messages.back().Lines, Lines{"Press Space to toggle between lamp and sceptre"});
    EXPECT_FALSE(game->Messages.back().Speech);

    DismissMessages();
    Press(BINDING_ACTION);
    EXPECT_EQ(game->Player->Held, game->Sceptre);
    EXPECT_TRUE(game->Lamp->Hidden);
    EXPECT_FALSE(game->Sceptre->Hidden);
    EXPECT_FALSE(game->UseLamp);

    // Moving to level 2 keeps the sceptre in hand with the lamp hidden. Action then switches back
    // to the lamp.
    PressRaw(kKeyN);
    ASSERT_NE(game->Player, nullptr);
    DismissMessages(); // the level's name and hint
    EXPECT_EQ(game->Player->Held, game->Sceptre);
    EXPECT_TRUE(game->Lamp->Hidden);
    EXPECT_TRUE(game->HasSceptre);
    Press(BINDING_ACTION);
    EXPECT_EQ(game->Player->Held, game->Lamp);
}

TEST_F(PlayState, EscapeOpensTheOptionsOverTheFrozenGame)
{
    MapBuilder map = Map();
    Play(map);
    PressRaw(kEscape);
    ASSERT_EQ(rig.TopName(), "GSOptions");
    ASSERT_EQ(rig.manager.States().size(), 2u);

    // With the options on top, holding Up for two frames does not move the player.
    rig.input.HoldBinding(BINDING_UP);
    rig.Frame(0.1f);
    rig.Frame(0.1f);
    EXPECT_EQ(game->Player->Y, 100);

    // App.PopState names the state to close in Param1. Processing the event removes the options
    // and uncovers the game.
    tGlobalEvent close;
    close.Param1 = reinterpret_cast<intptr_t>(rig.manager.TopState());
    rig.queue.PostEvent("App.PopState", close);
    rig.queue.ProcessEvents();
    ASSERT_EQ(rig.TopName(), "GSGame");
    rig.Frame(0.1f);
    // The game resumes: one 0.1 s frame moves 11 pixels.
    EXPECT_EQ(game->Player->Y, 89);
}

TEST_F(PlayState, LevelsWithoutAPlayerStartAreRefusedWithAMessage)
{
    MapBuilder map = Map();
    map.Save("level1");
    MapBuilder empty(12, 8);
    empty.Save("level2");
    Start();
    DismissMessages();
    // In a level without a player start, the player, lamp and sceptre all stay null.
    PressRaw(kKeyN); // into a level without a player
    EXPECT_EQ(game->Player, nullptr);
    EXPECT_EQ(game->Lamp, nullptr);
    EXPECT_EQ(game->Sceptre, nullptr);
    EXPECT_TRUE(game->NoPlayerStart);
    // One message says why; the game does not run meanwhile.
    ASSERT_EQ(game->Messages.size(), 1u);
    std::string said;
    for (const std::string& line : game->Messages.front().Lines)
        said += line + " ";
    EXPECT_NE(said.find("no player start"), std::string::npos) << said;
    // With no lamp, L changes nothing, and steps taken while the message is up leave the fuel at
    // 0.
    PressRaw(kKeyL); // no lamp to dim
    rig.Steps(5);
    EXPECT_EQ(game->Fuel, 0);
    // Read, it leaves for the menu.
    Press(BINDING_ACTION);
    // Dismissing the refusal leaves the game for the main menu.
    EXPECT_EQ(rig.TopName(), "GSMenu");
}

TEST_F(PlayState, AMissingLevelIsRefusedLikeOneWithoutAPlayer)
{
    MapBuilder map = Map();
    map.Save("level1");
    Start();
    DismissMessages();
    // A level that was never saved is refused the same way, with one message and then the menu.
    PressRaw(kKeyN); // level2 does not exist
    EXPECT_EQ(game->Player, nullptr);
    ASSERT_EQ(game->Messages.size(), 1u);
    Press(BINDING_ACTION);
    EXPECT_EQ(rig.TopName(), "GSMenu");
}

TEST_F(PlayState, PositionsNearTheIntegerLimitLoadPlayAndDraw)
{
    // A hostile level: the player, a key under him and a torch near the limits.
    MapBuilder map(12, 8);
    // The player's X lies beyond the largest position a level file keeps, and the test expects it
    // to load as Level::MaxFilePosition.
    map.Put(OBJECT_PLAYER, 2147483644, 100, 0, 0, 0, 30.0f);
    map.Put(OBJECT_KEY, 2147483644, 100);
    // A torch at the extreme corner must load and be handled without failing.
    map.Put(OBJECT_TORCH, INT32_MIN, INT32_MAX);
    ASSERT_NE(Play(map), nullptr);
    ASSERT_NE(game->Player, nullptr);
    EXPECT_EQ(game->Player->X, Level::MaxFilePosition);
    EXPECT_EQ(game->Player->Y, 100);

    // He turns and walks into the solid outside, picks up the key under him and
    // the view follows him.
    rig.input.HoldBinding(BINDING_UP);
    // Holding Up and Left together makes the player turn while walking.
    rig.input.HoldBinding(Brellik::Gamebase::BINDING_LEFT);
    for (int i = 0; i < 5; ++i)
    {
        rig.Frame(0.1f);
        rig.Steps(1);
    }
    EXPECT_EQ(game->Keys, 1);
    // The camera still centres on the player at the clamped position.
    EXPECT_FLOAT_EQ(game->World.CameraX, Level::MaxFilePosition - 400.0f);
    rig.renderer.Clear();
    game->Display(rig.renderer);
    EXPECT_EQ(rig.renderer.Matching("DrawTile 0,0 ").size(), 1u);
    // A full screen of 22 × 17 tiles is drawn, one of them at screen position 0,0.
    EXPECT_EQ(rig.renderer.Matching("DrawTile").size(), 22u * 17u);
}

TEST_F(PlayState, AmbientSoundsWaitOutTheirDelayAndExitStopsAllSounds)
{
    MapBuilder map = Map();
    Play(map);
    auto ambient = [this]()
    {
        Lines played;
        for (const std::string& call : rig.sound.calls)
            if (call.rfind("Play Random.", 0) == 0)
                played.push_back(call);
        return played;
    };
    rig.sound.Clear();
    // The first 100 steps after the messages play no ambient sound.
    rig.Steps(100);
    EXPECT_TRUE(ambient().empty()) << "the first 100 steps are quiet";
    int steps = 0;
    // The wait for the first ambient sound is bounded at 500 more steps.
    while (ambient().empty() && steps < 500)
    {
        rig.Steps(1);
        ++steps;
    }
    ASSERT_EQ(ambient().size(), 1u);
    const std::string played = ambient().front();
    EXPECT_TRUE(played == "Play Random.1" || played == "Play Random.2" || played == "Play Random.3" ||
                played == "Play Random.4")
        << played;
    // After a sound plays, the delay is one of five values, 200 + 150 × k for k from 0 to 4.
    const int delay = game->RandomSoundDelay;
    EXPECT_TRUE(delay == 200 || delay == 350 || delay == 500 || delay == 650 || delay == 800) << delay;
    // Stepping out exactly the delay brings it to 0 without playing a second sound in those steps.
    rig.Steps(delay);
    EXPECT_EQ(ambient().size(), 1u);
    EXPECT_EQ(game->RandomSoundDelay, 0);

    rig.sound.Clear();
    // Popping every state stops all sounds with a single StopAll call.
    rig.manager.PopAllStates();
    EXPECT_EQ(rig.sound.calls, Lines{"StopAll"});
}
