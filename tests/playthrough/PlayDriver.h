// A player made of code: it drives the real game through the input interface only
// (the controls of the bindings held and pressed, by default keys of the scripted
// input; other Hands may work a real plug-in's pad), looking at the screen's state
// to decide which controls to use, as a person would. The game itself runs through the frame's
// real main-loop frame (fixed steps, updates, events, drawing) with a virtual clock.
//
// Steering: the player turns towards the next point of a tile path (breadth-first
// over tiles the player can stand on) and walks while roughly facing it; messages
// are dismissed with Action; spikes are crossed only while they are safe.
#pragma once

#include "core/EventQueue.h"
#include "game/CGSGame.h"
#include "game/Controllers.h"
#include "game/GameObject.h"
#include "game/GameStateRig.h"
#include "game/Level.h"
#include "game/TileCatalogue.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Playthrough
{
constexpr float kFrame = 0.01f; // seconds per frame: fine steering
constexpr double kPi = 3.14159265358979323846;

struct tTile
{
    int X = 0;
    int Y = 0;
    bool operator==(const tTile& o) const { return X == o.X && Y == o.Y; }
    bool operator<(const tTile& o) const { return X != o.X ? X < o.X : Y < o.Y; }
};

// Ways through that are shut now: doors (with a key) and lightable walls (with the
// sceptre).
struct tPassing
{
    bool Doors = false;
    bool Lightable = false;
};

inline int TileCentre(int t)
{
    return t * 40 + 20;
}

// What happened while the driver ran, counted from the outside.
struct tLog
{
    int DoorsOpened = 0;         // door cells that became floor
    int TorchesLit = 0;          // unlit torches that began to burn
    int SwitchesPressed = 0;     // pressure plates triggered
    int ShadowsCaught = 0;       // portal counters that went down
    int WallsDissolved = 0;      // lightable wall cells that became floor
    int KeysPicked = 0;
    int PortalsFilled = 0;       // portals whose count reached 0
    int Deaths = 0;
    int Restarts = 0;
    std::vector<std::string> Notes;
};

// The player's hands on the controls of the five bindings (0 Left, 1 Right, 2 Up,
// 3 Down, 4 Action): held until released; pressed means it went down this frame.
class Hands
{
public:
    virtual ~Hands() = default;
    virtual void Hold(int binding) = 0;
    virtual void Press(int binding) = 0;
    virtual void Release(int binding) = 0;
    virtual void ReleaseAll() = 0;
};

// Hands on the keyboard of the scripted input: the arrow keys and Space.
class KeyHands : public Hands
{
public:
    static constexpr int Codes[5] = {203, 205, 200, 208, 57};

    explicit KeyHands(ScriptedInput& keyboard) : input(keyboard) {}
    void Hold(int binding) override { input.Hold(Codes[binding]); }
    void Press(int binding) override { input.Press(Codes[binding]); }
    void Release(int binding) override { input.Release(Codes[binding]); }
    void ReleaseAll() override { input.ReleaseAll(); }

private:
    ScriptedInput& input;
};

class Driver
{
public:
    Driver();

    // ---- running the game ----------------------------------------------------

    // One frame of the main loop, as the program runs it.
    void Frame(double seconds = kFrame);
    void Frames(int count);
    void Tap(int code);
    // Presses the control of the binding for one frame.
    void TapBinding(int binding);

    CGSGame* Game();
    std::string TopName();

    // ---- looking at the level --------------------------------------------------

    static bool IsDoor(int type) { return type == Gloamrun::TileDoorV || type == Gloamrun::TileDoorH; }

    static bool IsLightable(int type);

    static bool Walkable(const Level& world, tTile t, tPassing passing);

    // Tiles where a player standing at the centre would touch a torch.
    static std::set<tTile> TorchTiles(const Level& world);

    // Spikes that reach a player standing at the tile's centre.
    static std::vector<const GameObject*> SpikesAt(const Level& world, tTile t);

    // Breadth-first path of tiles from the player's tile to the goal (both included);
    // empty when there is none. Torch tiles are avoided unless they are the goal.
    std::vector<tTile> Path(const Level& world, tTile from, tTile goal, tPassing passing = {}) const;

    // ---- steering -----------------------------------------------------------------

    static double Wrap(double degrees);
    // The angle whose facing vector (-sin, -cos) points along (dx, dy).
    static double Facing(double dx, double dy) { return std::atan2(-dx, -dy) * 180.0 / kPi; }

    // Holds the keys for one frame that turn the player towards the angle and, with
    // walk, move him on while he roughly faces it. True once he faces it.
    bool Steer(double target, bool walk, double walkTolerance = 12.0);

    // Walks to the pixel; false when it is not reached within the frames.
    bool WalkToPoint(int x, int y, int maxFrames = 3000, int tolerance = 4);

    // Waits (standing) until the spikes of the tiles ahead are safe for long enough.
    void WaitForSafeSpikes(const std::vector<tTile>& ahead);

    // What the player can pass now: doors while he carries a key, lightable walls
    // once he has the sceptre.
    tPassing CanPass();

    // Holds the sceptre (true) or the lamp (false), switching with Action.
    void Hold(bool sceptre);

    // Turns the sceptre's beam on the wall tile until it has dissolved.
    bool Dissolve(tTile wall);

    // Walks along the tile path to the goal tile's centre. Doors on the way are
    // walked into (they open with a key), lightable walls dissolved with the
    // sceptre, spikes crossed while safe. False when stuck, dead or lost.
    bool GoTo(tTile goal);

    // Walks into the object (a torch) from the tile next to it until the test holds.
    bool Bump(const GameObject* object, const std::function<bool()>& done);

    // Walks at the point (into a door or a torch) until the test holds.
    void WalkInto(int x, int y, int maxFrames, double tolerance, const std::function<bool()>& done);

    // Stands still (messages are still dismissed) for the given seconds.
    void Wait(double seconds);

    // Dismisses every message with Action, one per key press.
    void DismissMessages();

    bool Alive();

    // ---- solving a level -------------------------------------------------------------

    static tTile TileOf(const GameObject* o) { return {o->X / 40, o->Y / 40}; }

    // Length of the path to the tile with the given passing, or -1.
    int Distance(tTile goal, tPassing passing);

    // The nearest object matching, reachable with the passing; null when none.
    GameObject* Nearest(const std::function<bool(const GameObject*)>& match, tPassing passing);

    std::vector<tTile> StairsTiles();

    // Walks onto the object (a pickup, a plate) until the test holds.
    bool Collect(GameObject* object, const std::function<bool()>& done);

    // Breadth-first distances over tiles a shadow can cross, from the tile.
    std::map<tTile, int> ShadowField(tTile from);

    // Drives the shadows into the portal with the lamp's light: the player gets
    // behind the shadow nearest to the portal (seen from the portal) and walks at it.
    bool Herd(GameObject* portal, double seconds);

    // Plays the current level until the next one starts (or the end screen). The
    // player works through what the level offers: keys, unlit torches, plates, the
    // sceptre, the portal, then doors and walls on the way to the stairs; he refills
    // the lamp at a burning torch when the oil runs low.
    bool SolveLevel(double seconds);

    // A walkable tile next to the object from which the player can walk into it.
    tTile NextTo(const GameObject* object);

    // ---- bookkeeping ----------------------------------------------------------------

    // Counts what changed in the level since the last frame.
    void Observe();

    void Note(const std::string& text);
    static std::string Text(tTile t) { return "(" + std::to_string(t.X) + "," + std::to_string(t.Y) + ")"; }

    GameObject* FindObject(int type, int nth = 0);

    GameStateRig rig;
    KeyHands keys{rig.app.input};
    // What plays: the keyboard unless a test gives the driver other hands.
    Hands* hands = &keys;
    double clock = 1000.0;
    long frames = 0;
    tLog log;

private:
    struct tSnapshot
    {
        int Doors = 0;
        int Lightable = 0;
        int Unlit = 0;
        int Switches = 0;
        int PortalCount = 0;
        int FullPortals = 0;
        int Keys = 0;
        bool HasPlayer = false;
    };
    tSnapshot Snapshot(CGSGame& game);

    tSnapshot seen;
    int seenLevel = -1;
    int lastX = 0, lastY = 0;
};
} // namespace Playthrough
