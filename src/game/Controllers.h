// The behaviour of game objects: the player's controller (keyboard to movement,
// carried light at his side), the portal's (caught shadows circle it), the
// shadow's (flees light into darkness) and the spike's (rises and falls in a fixed
// rhythm). Interactions between objects belong to the play state, not here.
//
// Ownership: an object owns its controller; Owner and every GameObject pointer held
// here are not owned.
#pragma once

#include <cstdint>
#include <vector>

class GameObject;
class Level;

class ControllerBase
{
public:
    ControllerBase() = default;
    ControllerBase(const ControllerBase&) = delete;
    ControllerBase& operator=(const ControllerBase&) = delete;

    // Every frame.
    virtual void Update(Level& level, float elapsedSeconds);
    // Every fixed step of the state that owns the level.
    virtual void Step(Level& level);
    virtual ~ControllerBase() = default;

    GameObject* Owner = nullptr; // set by the factory
};

class PlayerController : public ControllerBase
{
public:
    static constexpr float WalkSpeed = 110.0f; // pixels per second, both directions
    static constexpr float TurnSpeed = 180.0f; // degrees per second
    static constexpr int HeldDistance = 18;    // the carried light's distance to the side
    static constexpr int HeldBob = 6;          // its swing along the walk

    void Update(Level& level, float elapsedSeconds) override;

    // Where the carried light goes with a bob along the facing (as Update places it).
    static void PlaceHeld(GameObject& owner, int bob);

    bool Walking = false; // moved or turned in the last frame
};

class PortalController : public ControllerBase
{
public:
    static constexpr float SpinSpeed = 180.0f;  // degrees per second of the circle
    static constexpr float CaughtSpin = 190.0f; // degrees per second of each caught shadow
    static constexpr int CircleRadius = 60;

    void Update(Level& level, float elapsedSeconds) override;

    std::vector<GameObject*> Captured; // in order of capture; objects of the level
    float Rotation = 0.0f;             // degrees
};

class ShadowController : public ControllerBase
{
public:
    static constexpr float FleeSpeed = 160.0f;    // pixels per second per unit of direction
    static constexpr float FleeDistance = 45.0f;  // pixels of path per dash
    static constexpr float FleeThreshold = 0.25f; // light in any channel that starts a dash

    void Update(Level& level, float elapsedSeconds) override;
    void Step(Level& level) override;

    bool Fleeing = false;
    float DirX = 0.0f;
    float DirY = 0.0f;
    float Remaining = 0.0f; // pixels left of the dash
};

class SpikeController : public ControllerBase
{
public:
    static constexpr int32_t Period = 100; // steps between switches

    void Step(Level& level) override;

    bool Started = false;
    bool Up = false;
    int32_t Counter = 0;
};
