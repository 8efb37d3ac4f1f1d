/*
 * Builds, animates, lights and draws the level's non-tile objects. CreateObject reads the
 * kObjectKinds row for a type number and attaches the controller that MakeController picks. The
 * level then calls Update each frame and Step each fixed step. Update advances the named
 * animation, takes either the object's own light or the level's light as LitColor, runs the
 * controller and counts down the fade. Display multiplies BaseColor by LitColor, fades and
 * enlarges the quad while FadeTime runs, rotates its corners by Angle around (X, Y), and maps the
 * current section with its mirror and turn flags. Animation assets are looked up by name through
 * the "AssetLoader" service on every use.
 */
#include "game/GameObject.h"

#include "assets/FrameLookups.h"
#include "assets/XAsset.h"
#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "interfaces/XRenderer.h"
#include "game/Controllers.h"
#include "game/Level.h"

#include <algorithm>
#include <cmath>
#include <utility>

using Vantor::Asset::tAnimation;
using Vantor::Asset::tAnimationPos;

namespace
{
constexpr float kPi = 3.1415925f;

// The frames of the named animation asset, or null.
const tAnimation* FindAnimation(const std::string& name)
{
    // The loader is fetched from the environment on each call; without it, every animated object
    // shows no section and never advances.
    auto* loader = Brellik::GetEnvironment().GetServiceAs<Vantor::Asset::IAssetLoader>("AssetLoader");
    if (loader == nullptr)
        return nullptr;
    Vantor::Asset::XAsset* asset = loader->GetAsset(Vantor::Asset::AssetAnimation, name);
    // The asset's "Animation" resource is taken as the frame data; a missing asset gives null,
    // which callers treat as nothing to show or advance.
    return asset != nullptr ? static_cast<const tAnimation*>(asset->GetResource("Animation")) : nullptr;
}

// Objects know their animation by name rather than by the application's table, so
// the shared rule runs on a table of that one animation.
std::string AdvanceNamed(const tAnimation& animation, float milliseconds, tAnimationPos& position)
{
    const Vantor::Asset::tAnimationTable table{animation};
    // The one-entry table holds only this animation, so the copy's AnimationId is forced to 0 to
    // index it; only Frame and Time are copied back, which leaves the object's own AnimationId
    // untouched.
    tAnimationPos local = position;
    local.AnimationId = 0;
    std::string section = Vantor::Asset::AdvanceAnimation(table, milliseconds, local);
    position.Frame = local.Frame;
    position.Time = local.Time;
    return section;
}

uint32_t Channel(uint32_t color, int shift)
{
    // The byte at the given bit shift: 0 is the lowest byte and 24 the highest (alpha in ARGB).
    return (color >> shift) & 0xFF;
}

// A 0..1 value as a byte, truncated; values past either end (and non-numbers) are
// held there so one channel never spills into the next.
uint32_t UnitByte(float value)
{
    // The negated test also catches NaN, which compares false with everything, so it maps to 0;
    // for example, 0.5 gives 127 (127.5 truncated).
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<uint32_t>(static_cast<int>(255.0f * value));
}

// The colour with weight d (0..1) against fully transparent black, per channel.
uint32_t FadeColor(uint32_t color, float d)
{
    // Every channel, alpha included, is scaled by one weight: at d = 0.5, 0xFFFFFFFF becomes
    // 0x7F7F7F7F, since 255 * 127 / 255 = 127 per byte.
    const uint32_t weight = UnitByte(d);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= (Channel(color, shift) * weight / 255) << shift;
    return result;
}

// Texture coordinates in corner order top-left, top-right, bottom-left, bottom-right
// after the section's mirror bits and then its quarter turns.
void SectionTexCoords(const tImageSection& section, tQuadTexCoord out[4])
{
    // These indices match the corner order Display uses for its positions, so each texture
    // coordinate lands on the right corner.
    enum
    {
        TL = 0,
        TR = 1,
        BL = 2,
        BR = 3
    };
    out[TL] = {section.U0, section.V0};
    out[TR] = {section.U1, section.V0};
    out[BL] = {section.U0, section.V1};
    out[BR] = {section.U1, section.V1};
    // Mirroring comes before the turn: the X bit swaps U between left and right corners, and the Y
    // bit swaps V between top and bottom corners.
    if (section.Flags & SECTION_MIRROR_X)
    {
        std::swap(out[TL].U, out[TR].U);
        std::swap(out[BL].U, out[BR].U);
    }
    if (section.Flags & SECTION_MIRROR_Y)
    {
        std::swap(out[TL].V, out[BL].V);
        std::swap(out[TR].V, out[BR].V);
    }
    // A snapshot of the mirrored corners, so the turn reads the old values while it rewrites out.
    const tQuadTexCoord tl = out[TL], tr = out[TR], bl = out[BL], br = out[BR];
    // Only the bits under SECTION_ROTATE_MASK choose the turn. In case 1 each corner takes the
    // coordinates of the next in the cycle TL←TR←BR←BL←TL, case 3 runs that cycle backwards, and
    // case 2 swaps diagonally opposite corners; any other value keeps the mirrored coordinates.
    switch (section.Flags & SECTION_ROTATE_MASK)
    {
    case 1:
        out[TL] = tr;
        out[TR] = br;
        out[BR] = bl;
        out[BL] = tl;
        break;
    case 2:
        out[TL] = br;
        out[BR] = tl;
        out[TR] = bl;
        out[BL] = tr;
        break;
    case 3:
        out[TL] = bl;
        out[BL] = br;
        out[BR] = tr;
        out[TR] = tl;
        break;
    default:
        break;
    }
}

// One row of the factory table.
struct tObjectKind
{
    const char* Animation; // null: Image is a still picture
    const char* Image;
    // Width and Height become DisplayWidth and DisplayHeight, the quad size before fade scaling;
    // Box is the collision box, which can be smaller than the picture.
    int32_t Width, Height;
    GameObject::tBox Box;
    uint32_t BaseColor;
    // Both are copied to the object. An OwnLight with R, G or B above zero makes Update ignore the
    // level's light; kNoLight rows never do.
    float LightRadius;
    GameObject::tLight OwnLight;
};

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kShadowColor = 0xFFFF80F0;
constexpr GameObject::tLight kNoLight{0.0f, 0.0f, 0.0f, 1.0f};

// Indexed by type number, so the rows must keep the OBJECT_ enum order. Rows 4 and 6 are
// identical; the two shadow kinds differ only through Type, which Level::CheckCollision uses so
// that torches block type 4 but not type 6.
const tObjectKind kObjectKinds[] = {
    /* 0 player */ {"Player.Stand", nullptr, 48, 48, {-16, -16, 16, 16}, kWhite, 0.0f, {1, 1, 1, 1}},
    /* 1 torch */ {"Torch", nullptr, 16, 16, {-8, -8, 8, 8}, kWhite, 0.0f, kNoLight},
    /* 2 lamp */ {nullptr, "Unit.Lamp", 16, 16, {-8, -8, 8, 8}, kWhite, 150.0f, {1, 1, 1, 1}},
    /* 3 key */ {nullptr, "Unit.Key", 16, 8, {-8, -4, 8, 4}, kWhite, 0.0f, kNoLight},
    /* 4 shadow */ {"Shadow.Move", nullptr, 32, 32, {-8, -8, 8, 8}, kShadowColor, 0.0f, kNoLight},
    /* 5 unlit torch */ {nullptr, "Unit.Torch.Unlit", 16, 16, {-8, -8, 8, 8}, kWhite, 0.0f, kNoLight},
    /* 6 shadow */ {"Shadow.Move", nullptr, 32, 32, {-8, -8, 8, 8}, kShadowColor, 0.0f, kNoLight},
    /* 7 sceptre */ {nullptr, "Unit.Sceptre", 7, 16, {-2, -8, 2, 8}, kWhite, 320.0f, {1, 0.5f, 1, 1}},
    /* 8 switch */ {nullptr, "Unit.Switch.Up", 40, 40, {-10, -10, 10, 10}, kWhite, 0.0f, kNoLight},
    /* 9 spikes */ {nullptr, "Unit.Spikes.Down", 64, 64, {-32, -32, 32, 32}, kWhite, 0.0f, kNoLight},
    /* 10 portal */ {"Portal", nullptr, 128, 128, {-44, -44, 44, 44}, kWhite, 240.0f, {1, 0.6f, 1, 1}},
    /* 11 caught */
    {nullptr, "Unit.Shadow.Caught", 15, 15, {-7, -7, 8, 8}, kShadowColor, 0.0f, {1, 0.8f, 1, 1}},
};

// Only the player, both shadow kinds, spikes and portals get a controller; every other type gets
// null, and Update and Step then skip controller work.
std::unique_ptr<ControllerBase> MakeController(int32_t type)
{
    switch (type)
    {
    case OBJECT_PLAYER:
        return std::make_unique<PlayerController>();
    case OBJECT_SHADOW:
    case OBJECT_SHADOW_FREE:
        return std::make_unique<ShadowController>();
    case OBJECT_SPIKES:
        return std::make_unique<SpikeController>();
    case OBJECT_PORTAL:
        return std::make_unique<PortalController>();
    default:
        return nullptr;
    }
}
} // namespace

// Per channel a * b / 255 in integer arithmetic, alpha included; channels 200 and 100 give 20000 /
// 255 = 78, and any channel against 255 stays unchanged.
uint32_t ModulateColor(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= (Channel(a, shift) * Channel(b, shift) / 255) << shift;
    return result;
}

uint32_t LightToColor(float r, float g, float b)
{
    // Each channel is held to 0..1, truncated to a byte and placed as R, G, B under full alpha;
    // (1, 0.5, 0) gives 0xFFFF7F00.
    return 0xFF000000u + UnitByte(r) * 65536u + UnitByte(g) * 256u + UnitByte(b);
}

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

void GameObject::SetImage(const std::string& name)
{
    // Clearing the other name keeps only one of the two in use, though CurrentSectionName checks
    // ImageName first anyway.
    AnimationName.clear();
    ImageName = name;
}

void GameObject::SetAnimation(const std::string& name)
{
    ImageName.clear();
    // The early return keeps AnimationPos, so calling this every frame with the running animation
    // does not restart it; a new name takes the application's start position for that name.
    if (AnimationName == name)
        return;
    AnimationName = name;
    AnimationPos = CXFrameApp2d::AnimationPos(name);
}

std::string GameObject::CurrentSectionName() const
{
    if (!ImageName.empty())
        return ImageName;
    if (AnimationName.empty())
        return std::string();
    const tAnimation* animation = FindAnimation(AnimationName);
    if (animation == nullptr)
        return std::string();
    // Advancing a copy by 0 ms reads the current frame's section without moving the object's own
    // position, which lets this method stay const.
    tAnimationPos position = AnimationPos;
    return AdvanceNamed(*animation, 0.0f, position);
}

void GameObject::Update(Level& level, float elapsedSeconds)
{
    // Hidden freezes everything below: animation, light, controller and the fade countdown.
    if (Hidden)
        return;
    // Seconds become milliseconds for the advance; an animation name the loader cannot find is
    // skipped silently.
    if (!AnimationName.empty())
        if (const tAnimation* animation = FindAnimation(AnimationName))
            AdvanceNamed(*animation, elapsedSeconds * 1000.0f, AnimationPos);

    if (HasOwnLight())
        LitColor = LightToColor(OwnLight.R, OwnLight.G, OwnLight.B);
    else
    {
        const Level::tLight light = level.LightAt(X, Y);
        LitColor = LightToColor(light.R, light.G, light.B);
    }

    // Controllers run only while the level's RunControllers flag is set; animation, light and
    // fading carry on regardless.
    if (Controller && level.RunControllers)
        Controller->Update(level, elapsedSeconds);

    if (FadeTime > 0.0f)
    {
        FadeTime -= elapsedSeconds;
        if (FadeTime <= 0.0f)
        {
            // Still counts as fading until the level deletes it.
            Removed = true;
            // The tiny value gives a fade weight of 0 and a scale just under 2 in Display, so the
            // object draws fully transparent; every later Update lands here again until the walk
            // deletes it.
            FadeTime = 0.000001f;
        }
    }
}

void GameObject::Step(Level& level)
{
    if (Controller)
        Controller->Step(level);
}

void GameObject::Display(XRenderer& renderer, float offsetX, float offsetY)
{
    if (Hidden)
        return;
    uint32_t color = ModulateColor(BaseColor, LitColor);
    float scale = 1.0f;
    if (FadeTime > 0.0f)
    {
        // Scale grows as FadeTime falls. FadeTime 1 draws at normal size and full colour, and 0.5
        // draws at 1.5 times size with each channel weighted 127/255.
        scale = 2.0f - FadeTime;
        color = FadeColor(color, FadeTime);
    }

    const float halfW = static_cast<float>(DisplayWidth) * 0.5f * scale;
    const float halfH = static_cast<float>(DisplayHeight) * 0.5f * scale;
    // Corners are listed TL, TR, BL, BR around the centre, the same order SectionTexCoords fills.
    const float corners[4][2] = {{-halfW, -halfH}, {halfW, -halfH}, {-halfW, halfH}, {halfW, halfH}};
    // Degrees become radians with the sign flipped. Each corner then goes through x cos − y sin, x
    // sin + y cos and is shifted to the object's position plus the camera offset.
    const float angle = -Angle * kPi / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    tQuadPosition positions[4];
    for (int i = 0; i < 4; ++i)
    {
        positions[i].X = corners[i][0] * c - corners[i][1] * s + static_cast<float>(X) + offsetX;
        positions[i].Y = corners[i][0] * s + corners[i][1] * c + static_cast<float>(Y) + offsetY;
    }

    const std::string sectionName = CurrentSectionName();
    // Without a section name, a default tImageSection is used, so the quad is still drawn with
    // that section's default texture and coordinates.
    const tImageSection section = sectionName.empty() ? tImageSection() : XFrameApp::Section(sectionName);
    tQuadTexCoord texCoords[4];
    SectionTexCoords(section, texCoords);
    const uint32_t colors[4] = {color, color, color, color};
    renderer.SetTexture(0, section.Texture);
    renderer.DrawQuad(positions, texCoords, colors, 0);
}

std::unique_ptr<GameObject> CreateObject(int32_t type, int32_t x, int32_t y)
{
    // The bound follows the size of the table, not the enum; any type outside 0 .. size−1 gives
    // null before anything is allocated.
    if (type < 0 || type >= static_cast<int32_t>(std::size(kObjectKinds)))
        return nullptr;
    const tObjectKind& kind = kObjectKinds[type];
    auto object = std::make_unique<GameObject>();
    if (kind.Animation != nullptr)
        object->SetAnimation(kind.Animation);
    else
        object->SetImage(kind.Image);
    object->DisplayWidth = kind.Width;
    object->DisplayHeight = kind.Height;
    object->Box = kind.Box;
    object->BaseColor = kind.BaseColor;
    object->LightRadius = kind.LightRadius;
    object->OwnLight = kind.OwnLight;
    // The controller is chosen by the type argument; its Owner can only be set once the object
    // exists, and the object owns the controller.
    object->Controller = MakeController(type);
    if (object->Controller)
        object->Controller->Owner = object.get();
    object->Type = type;
    object->X = x;
    object->Y = y;
    return object;
}
