// Everything in a level that is not a tile: the player, torches, the lamp and the
// sceptre, keys, shadows, switches, spikes, portals and caught shadows. One class
// serves all of them; the factory CreateObject fills in picture, sizes, light and
// controller from the type number.
//
// Ownership: a level's object list owns its objects; an object owns its controller.
// Held is never owned.
#pragma once

#include "assets/Animation.h"

#include <cstdint>
#include <memory>
#include <string>

class Level;
class XRenderer;
class ControllerBase;

// Object type numbers as level files store them.
enum : int32_t
{
    OBJECT_PLAYER = 0,
    OBJECT_TORCH = 1, // burning
    OBJECT_LAMP = 2,
    OBJECT_KEY = 3,
    OBJECT_SHADOW = 4, // blocked by torches
    OBJECT_TORCH_UNLIT = 5,
    OBJECT_SHADOW_FREE = 6, // passes through torches
    OBJECT_SCEPTRE = 7,
    OBJECT_SWITCH = 8,
    OBJECT_SPIKES = 9,
    OBJECT_PORTAL = 10,
    OBJECT_CAUGHT_SHADOW = 11,
};

class GameObject
{
public:
    // Collision box relative to the position; right and bottom are exclusive.
    struct tBox
    {
        int32_t Left = 0;
        int32_t Top = 0;
        int32_t Right = 0;
        int32_t Bottom = 0;
    };
    // A light colour, channels 0..1.
    struct tLight
    {
        float R = 0.0f;
        float G = 0.0f;
        float B = 0.0f;
        float A = 1.0f;
    };

    GameObject();
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Draws the object's quad, its position shifted by the offset (the negated
    // camera). Nothing when Hidden.
    virtual void Display(XRenderer& renderer, float offsetX, float offsetY);
    // Per frame: animation, light colour, controller, fading.
    virtual void Update(Level& level, float elapsedSeconds);
    // Per fixed step: the controller's step.
    virtual void Step(Level& level);

    // Shows a still image (an ImageSection asset name).
    void SetImage(const std::string& name);
    // Shows an animation from its start; the animation already playing keeps going.
    void SetAnimation(const std::string& name);
    // The section name the object shows now: ImageName, or the current frame of the
    // animation (empty when neither can be found).
    std::string CurrentSectionName() const;
    // True when R, G or B of OwnLight is above 0: the object ignores the level's light.
    bool HasOwnLight() const { return OwnLight.R > 0.0f || OwnLight.G > 0.0f || OwnLight.B > 0.0f; }

    int32_t X = 0;
    int32_t Y = 0;
    // Sub-pixel movement not yet applied; Level::MoveObject keeps them in [0, 1).
    float RemainderX = 0.0f;
    float RemainderY = 0.0f;
    // Degrees; 0 faces up the screen, growing counter-clockwise. Not wrapped.
    float Angle = 0.0f;
    int32_t Type = -1;
    // The level deletes the object at its next update or step.
    bool Removed = false;
    std::string ImageName;     // empty while animated
    std::string AnimationName; // empty while a still image shows
    Vantor::Asset::tAnimationPos AnimationPos;
    tBox Box;
    int32_t DisplayWidth = 0;
    int32_t DisplayHeight = 0;
    uint32_t BaseColor = 0xFFFFFFFF;
    // Light colour at the object, worked out by Update.
    uint32_t LitColor = 0xFF000000;
    tLight OwnLight;
    std::unique_ptr<ControllerBase> Controller;
    // The light the object carries (the player's lamp or sceptre); not owned.
    GameObject* Held = nullptr;
    // Seconds; above 0 while the object grows and fades out before removal.
    float FadeTime = 0.0f;
    float LightRadius = 0.0f;
    // Neither drawn nor updated.
    bool Hidden = false;
    int32_t Extra = 0;
    // A tile: the door a switch or a portal opens.
    int32_t ExtraX = 0;
    int32_t ExtraY = 0;
};

// A fully set-up object of a type 0..11 at (x, y); null for any other type. The
// caller owns it (a level takes it with Objects.push_back(object.release())).
std::unique_ptr<GameObject> CreateObject(int32_t type, int32_t x, int32_t y);

// Channel-wise product of two ARGB colours (each product divided by 255).
uint32_t ModulateColor(uint32_t a, uint32_t b);
// The opaque colour of a light: 0xFF000000 plus the truncated 255-scaled channels.
uint32_t LightToColor(float r, float g, float b);
