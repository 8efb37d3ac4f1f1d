// Game objects: the factory's settings per type, pictures and animation, the light
// colour, fading and the drawn quad.
#include "game/GameObject.h"
#include "game/Controllers.h"
#include "game/Level.h"
#include "game/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <typeinfo>

namespace
{
class GameObjectTest : public ::testing::Test
{
protected:
    // Each test gets a fresh 10 by 10 floor before its body runs.
    GameObjectTest() { MakeFloor(level, 10, 10); }

    ObjectRig rig;
    Level level;
};

// Lets the table name the expected controller class.
enum tControllerKind
{
    NoController,
    Player,
    Shadow,
    Spike,
    Portal
};

// The casts are tried in a fixed order; a null controller and a controller of any other class both
// give NoController.
tControllerKind KindOf(const ControllerBase* controller)
{
    if (controller == nullptr)
        return NoController;
    if (dynamic_cast<const PlayerController*>(controller))
        return Player;
    if (dynamic_cast<const ShadowController*>(controller))
        return Shadow;
    if (dynamic_cast<const SpikeController*>(controller))
        return Spike;
    if (dynamic_cast<const PortalController*>(controller))
        return Portal;
    return NoController;
}

TEST_F(GameObjectTest, FactoryFillsEachTypeFromItsRow)
{
    struct Row
    {
        int32_t type;
        const char* animation;
        const char* image;
        int32_t width, height;
        GameObject::tBox box;
        uint32_t base;
        float radius;
        GameObject::tLight own;
        tControllerKind controller;
    };
    // Zero in every colour channel; rows with this value expect no own light.
    const GameObject::tLight none{0, 0, 0, 1};
    // Each row has either an animation or an image name, never both, and CreateObject must
    // reproduce every field for types 0 to 11.
    const Row rows[] = {
        {0, "Player.Stand", "", 48, 48, {-16, -16, 16, 16}, 0xFFFFFFFF, 0, {1, 1, 1, 1}, Player},
        {1, "Torch", "", 16, 16, {-8, -8, 8, 8}, 0xFFFFFFFF, 0, none, NoController},
        {2, "", "Unit.Lamp", 16, 16, {-8, -8, 8, 8}, 0xFFFFFFFF, 150, {1, 1, 1, 1}, NoController},
        {3, "", "Unit.Key", 16, 8, {-8, -4, 8, 4}, 0xFFFFFFFF, 0, none, NoController},
        {4, "Shadow.Move", "", 32, 32, {-8, -8, 8, 8}, 0xFFFF80F0, 0, none, Shadow},
        {5, "", "Unit.Torch.Unlit", 16, 16, {-8, -8, 8, 8}, 0xFFFFFFFF, 0, none, NoController},
        {6, "Shadow.Move", "", 32, 32, {-8, -8, 8, 8}, 0xFFFF80F0, 0, none, Shadow},
        {7, "", "Unit.Sceptre", 7, 16, {-2, -8, 2, 8}, 0xFFFFFFFF, 320, {1, 0.5f, 1, 1}, NoController},
        {8, "", "Unit.Switch.Up", 40, 40, {-10, -10, 10, 10}, 0xFFFFFFFF, 0, none, NoController},
        {9, "", "Unit.Spikes.Down", 64, 64, {-32, -32, 32, 32}, 0xFFFFFFFF, 0, none, Spike},
        {10, "Portal", "", 128, 128, {-44, -44, 44, 44}, 0xFFFFFFFF, 240, {1, 0.6f, 1, 1}, Portal},
        {11, "", "Unit.Shadow.Caught", 15, 15, {-7, -7, 8, 8}, 0xFFFF80F0, 0, {1, 0.8f, 1, 1}, NoController},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        // A negative coordinate is stored unchanged.
        std::unique_ptr<GameObject> object = CreateObject(row.type, 123, -45);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->Type, row.type);
        EXPECT_EQ(object->X, 123);
        EXPECT_EQ(object->Y, -45);
        EXPECT_EQ(object->AnimationName, row.animation);
        EXPECT_EQ(object->ImageName, row.image);
        EXPECT_EQ(object->DisplayWidth, row.width);
        EXPECT_EQ(object->DisplayHeight, row.height);
        EXPECT_EQ(object->Box.Left, row.box.Left);
        EXPECT_EQ(object->Box.Top, row.box.Top);
        EXPECT_EQ(object->Box.Right, row.box.Right);
        EXPECT_EQ(object->Box.Bottom, row.box.Bottom);
        EXPECT_EQ(object->BaseColor, row.base);
        EXPECT_EQ(object->LightRadius, row.radius);
        EXPECT_EQ(object->OwnLight.R, row.own.R);
        EXPECT_EQ(object->OwnLight.G, row.own.G);
        EXPECT_EQ(object->OwnLight.B, row.own.B);
        EXPECT_EQ(object->OwnLight.A, row.own.A);
        EXPECT_EQ(KindOf(object->Controller.get()), row.controller);
        if (object->Controller)
        {
            // The controller's Owner must point back at the object that holds it.
            EXPECT_EQ(object->Controller->Owner, object.get());
        }
        // What the level file supplies stays at its start values.
        EXPECT_EQ(object->Angle, 0.0f);
        EXPECT_EQ(object->Extra, 0);
        EXPECT_EQ(object->ExtraX, 0);
        EXPECT_EQ(object->ExtraY, 0);
        EXPECT_EQ(object->LitColor, 0xFF000000u);
        EXPECT_EQ(object->FadeTime, 0.0f);
        EXPECT_FALSE(object->Hidden);
        EXPECT_FALSE(object->Removed);
        EXPECT_EQ(object->Held, nullptr);
    }
}

TEST_F(GameObjectTest, FactoryRefusesUnknownTypes)
{
    // Types just past the last one, 12 and 13, as well as -1 and the int extremes, must make
    // CreateObject return null.
    for (int32_t type : {-1, 12, 13, INT_MIN, INT_MAX})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(CreateObject(type, 0, 0), nullptr);
    }
}

TEST_F(GameObjectTest, SetAnimationRestartsOnlyAChangedAnimation)
{
    std::unique_ptr<GameObject> torch = CreateObject(OBJECT_TORCH, 100, 100);
    // 250 ms with the torch's frames ends in frame 2, 50 ms into it.
    torch->Update(level, 0.25f);
    ASSERT_EQ(torch->AnimationPos.Frame, 2);

    // Setting the animation that is already playing keeps its position.
    torch->SetAnimation("Torch"); // already playing
    EXPECT_EQ(torch->AnimationPos.Frame, 2);
    EXPECT_EQ(torch->AnimationPos.Time, 50.0f);

    // A still image clears the animation name.
    torch->SetImage("Unit.Torch.Unlit");
    EXPECT_EQ(torch->AnimationName, "");
    EXPECT_EQ(torch->ImageName, "Unit.Torch.Unlit");

    // The animation name was empty, so this counts as a change and restarts from frame 0.
    torch->SetAnimation("Torch"); // back from a still image: from the start
    EXPECT_EQ(torch->ImageName, "");
    EXPECT_EQ(torch->AnimationPos.Frame, 0);
    EXPECT_EQ(torch->AnimationPos.Time, 0.0f);
    // 125 ms: frame 0 takes 100 ms, leaving 25 ms in frame 1; setting the same name again keeps
    // that.
    torch->Update(level, 0.125f);
    torch->SetAnimation("Torch");
    EXPECT_EQ(torch->AnimationPos.Frame, 1);
    EXPECT_EQ(torch->AnimationPos.Time, 25.0f);
}

TEST_F(GameObjectTest, AnimationAdvancesByElapsedTime)
{
    struct Case
    {
        const char* what;
        std::vector<float> lengths;
        std::vector<float> updates; // seconds
        int32_t frame;
        float time;
    };
    // A frame is left only when its time is exceeded: 125 ms of a 125 ms frame stays in frame 0.
    // In the wrap-around case, 500 ms over four 100 ms frames goes through frames 2 and 3 back to
    // frame 0 with 100 ms. A frame of length 0 or less stops the animation there with time 0.
    const Case cases[] = {
        {"250 ms over 100 ms frames", {100, 100, 100, 100}, {0.25f}, 2, 50},
        {"exactly a frame's length stays", {125, 125, 125}, {0.125f}, 0, 125},
        {"then any time moves on", {125, 125, 125}, {0.125f, 0.0078125f}, 1, 7.8125f},
        {"after the last comes the first", {100, 100, 100, 100}, {0.25f, 0.25f}, 0, 100},
        {"a frame of length 0 holds", {100, 0, 100}, {0.25f, 0.5f}, 1, 0},
        {"a frame of length -1 holds", {100, -1, 100}, {0.25f}, 1, 0},
        {"a long frame takes its time", {1000, 100}, {0.25f, 0.5f}, 0, 750},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The lengths are set before CreateObject so the new torch uses them.
        rig.assets.SetFrames("Torch", c.lengths);
        std::unique_ptr<GameObject> torch = CreateObject(OBJECT_TORCH, 100, 100);
        for (float seconds : c.updates)
            torch->Update(level, seconds);
        EXPECT_EQ(torch->AnimationPos.Frame, c.frame);
        EXPECT_FLOAT_EQ(torch->AnimationPos.Time, c.time);
        // The section name is the animation name, a dot and the frame index.
        EXPECT_EQ(torch->CurrentSectionName(), "Torch." + std::to_string(c.frame));
    }
}

TEST_F(GameObjectTest, HiddenObjectsStandStill)
{
    // A hidden object keeps its frame, lit colour and fade time on update, and Display draws
    // nothing for it.
    std::unique_ptr<GameObject> shadow = CreateObject(OBJECT_SHADOW, 100, 100);
    shadow->Hidden = true;
    shadow->FadeTime = 0.5f;
    level.FullBright = true;
    shadow->Update(level, 0.25f);
    EXPECT_EQ(shadow->AnimationPos.Frame, 0);
    EXPECT_EQ(shadow->LitColor, 0xFF000000u);
    EXPECT_EQ(shadow->FadeTime, 0.5f);

    QuadRenderer renderer;
    shadow->Display(renderer, 0, 0);
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(GameObjectTest, LitColorComesFromOwnLightOrTheLevel)
{
    struct Case
    {
        const char* what;
        GameObject::tLight own;
        float r, g, b; // the level's light at the object
        bool fullBright;
        uint32_t lit;
    };
    const Case cases[] = {
        {"full bright level", {0, 0, 0, 1}, 0, 0, 0, true, 0xFFFFFFFF},
        {"level light", {0, 0, 0, 1}, 0.5f, 0.25f, 1.0f, false, 0xFF7F3FFF},
        {"dark level", {0, 0, 0, 1}, 0, 0, 0, false, 0xFF000000},
        {"own light wins anywhere", {1, 0.6f, 1, 1}, 0, 0, 0, false, 0xFFFF99FF},
        {"own light wins over full bright", {1, 0.6f, 1, 1}, 0, 0, 0, true, 0xFFFF99FF},
        {"one channel of own light is enough", {0, 0, 0.2f, 1}, 1, 1, 1, false, 0xFF000033},
        {"a level light over 1 stays in its channel", {0, 0, 0, 1}, 1.7f, 0.0f, 0.5f, false, 0xFFFF007F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        level.FullBright = c.fullBright;
        SetLight(level, 2, 3, c.r, c.g, c.b);
        // 2 * 40 + 5 and 3 * 40 + 30 put the key inside column 2, row 3 for 40-pixel tiles, the
        // square SetLight lit.
        std::unique_ptr<GameObject> key = CreateObject(OBJECT_KEY, 2 * 40 + 5, 3 * 40 + 30);
        key->OwnLight = c.own;
        // An update of zero seconds is used only to recompute LitColor.
        key->Update(level, 0.0f);
        EXPECT_EQ(key->LitColor, c.lit);
    }
}

TEST_F(GameObjectTest, FadingObjectGrowsFadesAndIsRemovedAfterOneSecond)
{
    // Full bright keeps the lit colour white, so only the fade changes the colour.
    level.FullBright = true;
    std::unique_ptr<GameObject> player = CreateObject(OBJECT_PLAYER, 100, 200);
    player->FadeTime = 1.0f;
    struct Expect
    {
        float half; // half the drawn width after the update
        uint32_t color;
    };
    // k = (int)(255 d): 191, 127, 63 for d = 0.75, 0.5, 0.25.
    const Expect expected[] = {{30.0f, 0xBFBFBFBF}, {36.0f, 0x7F7F7F7F}, {42.0f, 0x3F3F3F3F}};
    // With d seconds of fade left, the 48-pixel player is drawn with half width 24 * (2 - d) (30,
    // 36, 42), and every channel, alpha included, is (int)(255 d).
    for (const Expect& e : expected)
    {
        player->Update(level, 0.25f);
        EXPECT_FALSE(player->Removed);
        QuadRenderer renderer;
        player->Display(renderer, 0, 0);
        ASSERT_EQ(renderer.quads.size(), 1u);
        const QuadRenderer::tQuad& quad = renderer.quads[0];
        EXPECT_FLOAT_EQ(quad.Positions[0].X, 100 - e.half);
        EXPECT_FLOAT_EQ(quad.Positions[0].Y, 200 - e.half);
        EXPECT_FLOAT_EQ(quad.Positions[3].X, 100 + e.half);
        EXPECT_FLOAT_EQ(quad.Positions[3].Y, 200 + e.half);
        EXPECT_EQ(quad.Colors[0], e.color);
    }
    // The fourth quarter second uses up the fade and marks the object removed.
    player->Update(level, 0.25f);
    EXPECT_TRUE(player->Removed);
    EXPECT_GT(player->FadeTime, 0.0f); // still fading until the level deletes it
}

TEST_F(GameObjectTest, DisplayPlacesTintsAndTurnsTheQuad)
{
    struct Case
    {
        const char* what;
        int32_t type;
        float angle;
        uint32_t lit;
        float offsetX, offsetY;
        tQuadPosition corners[4]; // top-left, top-right, bottom-left, bottom-right
        uint32_t color;
    };
    // Key: 16 x 8 at (100, 50). Angle 90 faces left: the top edge turns to the left.
    const Case cases[] = {
        {"upright, camera offset",
         OBJECT_KEY,
         0,
         0xFFFFFFFF,
         -20,
         10,
         {{72, 56}, {88, 56}, {72, 64}, {88, 64}},
         0xFFFFFFFF},
        {"quarter turn",
         OBJECT_KEY,
         90,
         0xFFFFFFFF,
         0,
         0,
         {{96, 58}, {96, 42}, {104, 58}, {104, 42}},
         0xFFFFFFFF},
        {"half turn",
         OBJECT_KEY,
         180,
         0xFFFFFFFF,
         0,
         0,
         {{108, 54}, {92, 54}, {108, 46}, {92, 46}},
         0xFFFFFFFF},
        {"shadow tint times light",
         OBJECT_SHADOW,
         0,
         0xFF808080,
         0,
         0,
         {{84, 34}, {116, 34}, {84, 66}, {116, 66}},
         0xFF804078},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<GameObject> object = CreateObject(c.type, 100, 50);
        object->Angle = c.angle;
        object->LitColor = c.lit;
        QuadRenderer renderer;
        object->Display(renderer, c.offsetX, c.offsetY);
        ASSERT_EQ(renderer.quads.size(), 1u);
        const QuadRenderer::tQuad& quad = renderer.quads[0];
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            // Turned corners come from trigonometry, so positions are compared within a tolerance.
            EXPECT_NEAR(quad.Positions[i].X, c.corners[i].X, 1e-3);
            EXPECT_NEAR(quad.Positions[i].Y, c.corners[i].Y, 1e-3);
            EXPECT_EQ(quad.Colors[i], c.color);
        }
    }
}

TEST_F(GameObjectTest, DisplayBindsTheSectionOfImageOrCurrentFrame)
{
    std::unique_ptr<GameObject> portal = CreateObject(OBJECT_PORTAL, 0, 0);
    // After 250 ms the portal's current frame is 2, so its quad is bound to section "Portal.2".
    portal->Update(level, 0.25f);
    QuadRenderer renderer;
    portal->Display(renderer, 0, 0);
    portal->SetImage("Unit.Key");
    portal->Display(renderer, 0, 0);
    // Marks the section as absent from the asset loader.
    rig.assets.Missing[Vantor::Asset::AssetImageSection] = {"Unit.Gone"};
    portal->SetImage("Unit.Gone");
    portal->Display(renderer, 0, 0);
    ASSERT_EQ(renderer.quads.size(), 3u);
    EXPECT_EQ(renderer.quads[0].Texture, "Portal.2");
    EXPECT_EQ(renderer.quads[1].Texture, "Unit.Key");
    EXPECT_EQ(renderer.quads[2].Texture, "none"); // a missing section draws empty
}

TEST_F(GameObjectTest, SectionFlagsMirrorFirstThenTurn)
{
    // Distinct coordinates so that swapped u and v values show.
    const float u0 = 0.25f, u1 = 0.75f, v0 = 0.125f, v1 = 0.5f;
    const tQuadTexCoord a{u0, v0}, b{u1, v0}, c{u0, v1}, d{u1, v1}; // unflipped TL, TR, BL, BR
    struct Case
    {
        uint32_t flags;
        tQuadTexCoord expected[4]; // top-left, top-right, bottom-left, bottom-right
    };
    // Mirroring on X swaps u and mirroring on Y swaps v. A turn of 1 moves each corner's
    // coordinates one place: the top-left takes the old top-right's, the top-right the old
    // bottom-right's, and so on. With both mirror and turn, the mirror is applied first.
    const Case cases[] = {
        {0, {a, b, c, d}},
        {SECTION_MIRROR_X, {b, a, d, c}},
        {SECTION_MIRROR_Y, {c, d, a, b}},
        {1, {b, d, a, c}},
        {2, {d, c, b, a}},
        {3, {c, a, d, b}},
        // Mirrored to (b, a, d, c), then turned once.
        {SECTION_MIRROR_X | 1, {a, c, b, d}},
        {SECTION_MIRROR_X | SECTION_MIRROR_Y | 3, {b, d, a, c}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.flags);
        // The section is changed in the loader's stored copy, so the key created next draws with
        // these values.
        tImageSection& section = rig.assets.Section("Unit.Key");
        section.U0 = u0;
        section.U1 = u1;
        section.V0 = v0;
        section.V1 = v1;
        section.Flags = k.flags;
        std::unique_ptr<GameObject> key = CreateObject(OBJECT_KEY, 0, 0);
        QuadRenderer renderer;
        key->Display(renderer, 0, 0);
        ASSERT_EQ(renderer.quads.size(), 1u);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(renderer.quads[0].TexCoords[i].U, k.expected[i].U);
            EXPECT_EQ(renderer.quads[0].TexCoords[i].V, k.expected[i].V);
        }
    }
}

TEST_F(GameObjectTest, StepAndUpdateReachTheController)
{
    level.FullBright = true;
    // Objects are added to the level so their controllers can act on it.
    GameObject* spikes = AddObject(level, OBJECT_SPIKES, 60, 60);
    GameObject* shadow = AddObject(level, OBJECT_SHADOW, 300, 300);
    spikes->Step(level);
    EXPECT_TRUE(static_cast<SpikeController*>(spikes->Controller.get())->Started);
    // Step runs the controller's per-step logic: the spikes start, and the shadow flees because
    // the level is full bright.
    shadow->Step(level); // full bright: the shadow takes flight
    auto* flight = static_cast<ShadowController*>(shadow->Controller.get());
    ASSERT_TRUE(flight->Fleeing);
    shadow->Update(level, 0.0625f); // no darker neighbour: a unit direction
    EXPECT_FLOAT_EQ(flight->Remaining, 35.0f);
}
} // namespace
