/*
 * Plays the game automatically for the playthrough tests, moving the player only by holding and
 * tapping bindings through `hands`. Each `Frame` first records what changed since the last frame,
 * then advances the driver's own clock and runs one frame of the app. `Path` finds routes over
 * tiles. `Steer`, `WalkToPoint`, `WalkInto` and `GoTo` turn a route into held bindings, coping
 * with spikes, doors and lightable walls along the way. `SolveLevel` picks the next errand by a
 * fixed priority. The shared state is `clock`, `frames`, the last snapshot with its level, and
 * `log`. `hands` must point at a live `Hands` before any movement call.
 */
#include "playthrough/PlayDriver.h"

namespace Playthrough
{
// The app reads time through a pointer to this Driver's `clock`, so game time moves only when
// `Frame` adds to it. A copy of the Driver would still read the original's clock.
Driver::Driver()
{
    double* now = &clock;
    rig.app.SetClock([now] { return *now; });
}

// `Observe` runs before the clock moves and the frame runs, so each call logs what the previous
// frame changed. The `frames` count feeds the time limit in `SolveLevel`.
void Driver::Frame(double seconds)
{
    Observe();
    clock += seconds;
    rig.app.RunFrame();
    rig.app.renderer.Clear();
    rig.app.input.NextFrame();
    ++frames;
}

void Driver::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

// Goes through the rig's input directly rather than `hands`. The code is down for exactly one
// frame and is released afterwards, so the next frame sees it up.
void Driver::Tap(int code)
{
    rig.app.input.Press(code);
    Frame();
    rig.app.input.Release(code);
}

void Driver::TapBinding(int binding)
{
    hands->Press(binding);
    Frame();
    hands->Release(binding);
}

// Null whenever the top state is not a `CGSGame`, such as the menu, the options screen or an empty
// stack.
CGSGame* Driver::Game()
{
    return dynamic_cast<CGSGame*>(rig.app.StateManager().TopState());
}

std::string Driver::TopName()
{
    IGameState* top = rig.app.StateManager().TopState();
    return top ? top->Name : std::string();
}

bool Driver::IsLightable(int type)
{
    return type == Gloamrun::TileWallLightableV || type == Gloamrun::TileWallLightableH;
}

// Doors and lightable walls are decided by the passing flags alone, whatever `IsSolid` says of
// them. Every other tile is decided by `IsSolid`.
bool Driver::Walkable(const Level& world, tTile t, tPassing passing)
{
    const int type = world.Tile(t.X, t.Y).Type;
    if (IsDoor(type))
        return passing.Doors;
    if (IsLightable(type))
        return passing.Lightable;
    return !world.IsSolid(t.X, t.Y);
}

// For each lit or unlit torch, checks the 3×3 tiles around the torch's tile. It keeps those whose
// centre lies within 24 pixels of the torch on both axes, so one torch can mark several tiles.
std::set<tTile> Driver::TorchTiles(const Level& world)
{
    std::set<tTile> out;
    for (const GameObject* o : world.Objects)
        if (o->Type == OBJECT_TORCH || o->Type == OBJECT_TORCH_UNLIT)
            for (int tx = o->X / 40 - 1; tx <= o->X / 40 + 1; ++tx)
                for (int ty = o->Y / 40 - 1; ty <= o->Y / 40 + 1; ++ty)
                    if (std::abs(TileCentre(tx) - o->X) < 24 && std::abs(TileCentre(ty) - o->Y) < 24)
                        out.insert({tx, ty});
    return out;
}

// A spike counts when it lies within 50 pixels of the tile centre on both axes, so one spike can
// belong to neighbouring tiles too.
std::vector<const GameObject*> Driver::SpikesAt(const Level& world, tTile t)
{
    std::vector<const GameObject*> out;
    for (const GameObject* o : world.Objects)
        if (o->Type == OBJECT_SPIKES && std::abs(TileCentre(t.X) - o->X) < 50 &&
            std::abs(TileCentre(t.Y) - o->Y) < 50)
            out.push_back(o);
    return out;
}

// Breadth-first search over four neighbours, so the result is a shortest path in tiles. The order
// of `steps` breaks ties between equal paths. Tiles near torches are always avoided. The start
// tile itself is never tested.
std::vector<tTile> Driver::Path(const Level& world, tTile from, tTile goal, tPassing passing) const
{
    const std::set<tTile> torches = TorchTiles(world);
    std::map<tTile, tTile> came;
    std::deque<tTile> open{from};
    came[from] = from;
    const tTile steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty())
    {
        tTile t = open.front();
        open.pop_front();
        if (t == goal)
            break;
        for (tTile d : steps)
        {
            tTile n{t.X + d.X, t.Y + d.Y};
            if (came.count(n))
                continue;
            // The goal is let in even when it is solid, a door, a wall or a torch tile, so a path
            // may end on an object or a closed door.
            if (!(n == goal) && (!Walkable(world, n, passing) || torches.count(n)))
                continue;
            came[n] = t;
            open.push_back(n);
        }
    }
    // Unreachable: an empty path. When `from` equals `goal`, the result is the single tile
    // `{from}`.
    if (!came.count(goal))
        return {};
    std::vector<tTile> path;
    for (tTile t = goal; !(t == from); t = came[t])
        path.insert(path.begin(), t);
    path.insert(path.begin(), from);
    return path;
}

// Maps into (-180, 180]: 270 becomes -90, and -180 becomes 180.
double Driver::Wrap(double degrees)
{
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees <= -180.0)
        degrees += 360.0;
    return degrees;
}

// Releases everything first, so the held bindings are rebuilt on every call. A positive error
// holds binding 0 and a negative one holds binding 1. Walking (binding 2) is added whenever the
// error is under `walkTolerance`, so the player turns and walks at once. Example: target 10, angle
// 350 gives Wrap(-340) = 20, so binding 0 is held. Returns true only within 1 degree. With no
// player it returns false with everything released.
bool Driver::Steer(double target, bool walk, double walkTolerance)
{
    CGSGame* game = Game();
    hands->ReleaseAll();
    if (!game || !game->Player)
        return false;
    const double error = Wrap(target - game->Player->Angle);
    if (error > 1.0)
        hands->Hold(0); // Left turns counter-clockwise
    else if (error < -1.0)
        hands->Hold(1);
    if (walk && std::abs(error) < walkTolerance)
        hands->Hold(2);
    return std::abs(error) <= 1.0;
}

// Steers every frame towards the point and succeeds once within `tolerance` pixels, releasing all
// bindings. It gives up on death or after `maxFrames` frames.
bool Driver::WalkToPoint(int x, int y, int maxFrames, int tolerance)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (!Alive())
            return false;
        CGSGame* game = Game();
        const double dx = x - game->Player->X;
        const double dy = y - game->Player->Y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (distance <= tolerance)
        {
            hands->ReleaseAll();
            return true;
        }
        // Close to the point a wide error would circle it: turn on the spot first.
        Steer(Facing(dx, dy), true, distance < 20 ? 8.0 : 14.0);
        Frame();
    }
    return false;
}

// Waits with hands released until every spike near every tile ahead is in its safe state (Extra 1)
// and its started controller has enough of its period left. That need is 20 frames plus 8 per
// tile: three tiles need 44. With no tiles ahead it returns at once. After 2000 frames it returns
// anyway.
void Driver::WaitForSafeSpikes(const std::vector<tTile>& ahead)
{
    for (int i = 0; i < 2000; ++i)
    {
        CGSGame* game = Game();
        if (!game)
            return;
        bool safe = true;
        for (tTile t : ahead)
            for (const GameObject* spike : SpikesAt(game->World, t))
            {
                const auto* controller = dynamic_cast<const SpikeController*>(spike->Controller.get());
                // A spike with no controller gives counter 0, but it is already ruled unsafe by
                // the `!controller` test below.
                const int32_t counter = controller ? controller->Counter : 0;
                // Extra 1 is safe until the counter reaches the period again.
                // Enough steps left to cross the run at 110 pixels per second.
                const int needed = 20 + static_cast<int>(ahead.size()) * 8;
                if (spike->Extra != 1 || !controller || !controller->Started ||
                    SpikeController::Period - counter < needed)
                    safe = false;
            }
        if (safe)
            return;
        hands->ReleaseAll();
        Frame();
    }
}

// Doors count as passable while at least one key is held, lightable walls while the sceptre is
// held. Both are false with no game.
tPassing Driver::CanPass()
{
    CGSGame* game = Game();
    return tPassing{game && game->Keys > 0, game && game->HasSceptre};
}

// Each try taps Action (binding 4) and then runs one more frame, so the release is seen before the
// next tap. At most three tries are made to reach the wanted state.
void Driver::Hold(bool sceptre)
{
    for (int i = 0; i < 3 && Alive(); ++i)
    {
        CGSGame* game = Game();
        // `Alive` has just proved `Player` non-null.
        const bool holdingSceptre = game->Player->Held && game->Player->Held == game->Sceptre;
        if (holdingSceptre == sceptre)
            return;
        hands->ReleaseAll();
        TapBinding(4);
        Frame();
    }
}

// Raises the sceptre, then only turns to face the wall (walk is false) for up to 600 frames until
// the tile stops being lightable. It lowers the sceptre afterwards. True only if the player lives
// and the wall is gone.
bool Driver::Dissolve(tTile wall)
{
    Hold(true);
    for (int i = 0; i < 600 && Alive() && IsLightable(Game()->World.Tile(wall.X, wall.Y).Type); ++i)
    {
        const GameObject* p = Game()->Player;
        Steer(Facing(TileCentre(wall.X) - p->X, TileCentre(wall.Y) - p->Y), false);
        Frame();
    }
    hands->ReleaseAll();
    Frame();
    Hold(false);
    return Alive() && !IsLightable(Game()->World.Tile(wall.X, wall.Y).Type);
}

// Replans from the current tile on each of up to 60 attempts. Each plan uses the current
// `CanPass`, so doors and walls count only once a key or the sceptre is held. Arrival needs the
// goal tile and a position within 4 pixels of its centre on both axes.
bool Driver::GoTo(tTile goal)
{
    for (int attempt = 0; attempt < 60; ++attempt)
    {
        if (!Alive())
            return false;
        CGSGame* game = Game();
        tTile here{game->Player->X / 40, game->Player->Y / 40};
        if (here == goal && std::abs(game->Player->X - TileCentre(goal.X)) <= 4 &&
            std::abs(game->Player->Y - TileCentre(goal.Y)) <= 4)
            return true;
        std::vector<tTile> path = Path(game->World, here, goal, CanPass());
        if (path.empty())
        {
            Note("no path from " + Text(here) + " to " + Text(goal));
            return false;
        }
        // Next point: the furthest tile straight ahead along the path, stopping
        // before spikes, doors and lightable walls change.
        size_t next = path.size() == 1 ? 0 : 1;
        auto spiky = [&](tTile t) { return !SpikesAt(game->World, t).empty(); };
        auto blocking = [&](tTile t)
        {
            const int type = game->World.Tile(t.X, t.Y).Type;
            return IsDoor(type) || IsLightable(type);
        };
        auto straight = [&](size_t i) { return path[i].X == path[0].X || path[i].Y == path[0].Y; };
        // From here, S, S, F (S spiky, F safe), `next` moves from 1 to 3, landing on F. The run
        // waited for is then path[1..3], which includes F.
        if (next == 1 && spiky(path[1]))
        {
            // Cross the whole run of spikes in one go, out onto the first safe tile.
            while (next + 1 < path.size() && spiky(path[next]) && !blocking(path[next + 1]) && straight(next + 1))
                ++next;
            // Standing on spikes already, the player crosses without waiting.
            if (!spiky(here))
            {
                std::vector<tTile> run(path.begin() + 1, path.begin() + static_cast<long>(next) + 1);
                WaitForSafeSpikes(run);
            }
        }
        else if (next == 1 && !blocking(path[1]))
            while (next + 1 < path.size() && !blocking(path[next + 1]) && !spiky(path[next + 1]) && straight(next + 1))
                ++next;
        const tTile target = path[next];
        const int type = game->World.Tile(target.X, target.Y).Type;
        // A dissolved wall uses up an attempt and the route is replanned.
        if (IsLightable(type))
        {
            if (!Dissolve(target))
            {
                Note("wall at " + Text(target) + " stays");
                return false;
            }
            continue;
        }
        if (IsDoor(type))
        {
            // Walk into the door until it opens.
            WalkInto(TileCentre(target.X), TileCentre(target.Y), 300, 12.0,
                     [&] { return !IsDoor(Game()->World.Tile(target.X, target.Y).Type); });
            if (Alive() && IsDoor(Game()->World.Tile(target.X, target.Y).Type))
            {
                Note("door at " + Text(target) + " stays shut");
                return false;
            }
            continue;
        }
        // The result is ignored: the next attempt checks the position and replans.
        WalkToPoint(TileCentre(target.X), TileCentre(target.Y)); // else replan from where we are
    }
    return false;
}

// Walks at the object's position as read at the call, with a 20 degree tolerance for up to 600
// frames. The result is `done()` after release.
bool Driver::Bump(const GameObject* object, const std::function<bool()>& done)
{
    WalkInto(object->X, object->Y, 600, 20.0, done);
    hands->ReleaseAll();
    return done();
}

// `Alive` runs before each step, which also dismisses any message and proves `Player` non-null.
void Driver::WalkInto(int x, int y, int maxFrames, double tolerance, const std::function<bool()>& done)
{
    for (int i = 0; i < maxFrames && Alive() && !done(); ++i)
    {
        const GameObject* p = Game()->Player;
        Steer(Facing(x - p->X, y - p->Y), true, tolerance);
        Frame();
    }
}

void Driver::Wait(double seconds)
{
    // Truncates: any part of a frame is dropped. `DismissMessages` inside the loop can add frames
    // beyond `count`.
    const int count = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < count; ++i)
    {
        hands->ReleaseAll();
        DismissMessages();
        Frame();
    }
}

// Each message costs a tap frame plus one more frame, so Action is seen up before the next tap.
// Stops after 50 messages or when no game is on top.
void Driver::DismissMessages()
{
    for (int i = 0; i < 50; ++i)
    {
        CGSGame* game = Game();
        if (!game || game->Messages.empty())
            return;
        hands->ReleaseAll();
        TapBinding(4);
        Frame();
    }
}

// Has a side effect: dismissing messages can run frames. Alive means a game with a player whose
// `FadeTime` is exactly zero.
bool Driver::Alive()
{
    DismissMessages();
    CGSGame* game = Game();
    return game && game->Player && game->Player->FadeTime == 0.0f;
}

// Counts tiles including the start: 1 when already on the goal tile, -1 when unreachable.
int Driver::Distance(tTile goal, tPassing passing)
{
    CGSGame* game = Game();
    std::vector<tTile> path = Path(game->World, TileOf(game->Player), goal, passing);
    return path.empty() ? -1 : static_cast<int>(path.size());
}

// Skips removed, fading and hidden objects. The strict comparison keeps the earliest object in
// `Objects` order among those tied.
GameObject* Driver::Nearest(const std::function<bool(const GameObject*)>& match, tPassing passing)
{
    CGSGame* game = Game();
    GameObject* best = nullptr;
    int bestDistance = 0;
    for (GameObject* o : game->World.Objects)
    {
        if (o->Removed || o->FadeTime != 0.0f || o->Hidden || !match(o))
            continue;
        int d = Distance(TileOf(o), passing);
        if (d >= 0 && (!best || d < bestDistance))
        {
            best = o;
            bestDistance = d;
        }
    }
    return best;
}

// Treats every tile type from `TileStairsE` to `TileStairsS` inclusive as stairs, collected in
// row-major order.
std::vector<tTile> Driver::StairsTiles()
{
    std::vector<tTile> out;
    const Level& world = Game()->World;
    for (int y = 0; y < world.Height; ++y)
        for (int x = 0; x < world.Width; ++x)
        {
            const int type = world.Tile(x, y).Type;
            if (type >= Gloamrun::TileStairsE && type <= Gloamrun::TileStairsS)
                out.push_back({x, y});
        }
    return out;
}

bool Driver::Collect(GameObject* object, const std::function<bool()>& done)
{
    // The position is read before walking, because a taken object may be deleted.
    const int x = object->X, y = object->Y;
    if (!GoTo(TileOf(object)))
        return false;
    // Finishes on the exact spot, within 2 pixels, if reaching the tile was not enough. A tenth of
    // a second then lets the pickup register.
    if (!done() && Alive())
        WalkToPoint(x, y, 400, 2);
    Wait(0.1);
    return done();
}

// Breadth-first distances from the portal tile over tiles that are not solid. Unlike `Path`, torch
// tiles are not avoided. The start tile is 0 even if it is solid.
std::map<tTile, int> Driver::ShadowField(tTile from)
{
    const Level& world = Game()->World;
    std::map<tTile, int> field{{from, 0}};
    std::deque<tTile> open{from};
    const tTile steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty())
    {
        tTile t = open.front();
        open.pop_front();
        for (tTile d : steps)
        {
            tTile n{t.X + d.X, t.Y + d.Y};
            if (field.count(n) || world.IsSolid(n.X, n.Y))
                continue;
            field[n] = field[t] + 1;
            open.push_back(n);
        }
    }
    return field;
}

// Repeats until the portal's Extra reaches zero, the time budget runs out or the player dies. It
// returns false early when the lamp is on with fuel under 30, so the caller can refuel. True only
// once the portal is full.
bool Driver::Herd(GameObject* portal, double seconds)
{
    const int frames = static_cast<int>(seconds / kFrame);
    int spent = 0;
    while (spent < frames && Alive() && portal->Extra > 0)
    {
        if (Game()->UseLamp && Game()->Fuel < 30)
            return false; // refill first
        std::map<tTile, int> field = ShadowField(TileOf(portal));
        GameObject* shadow = nullptr;
        // Chooses the shadow nearest to the portal by field distance, among those able to reach
        // it.
        for (GameObject* o : Game()->World.Objects)
            if ((o->Type == OBJECT_SHADOW || o->Type == OBJECT_SHADOW_FREE) && !o->Removed &&
                o->FadeTime == 0.0f && field.count(TileOf(o)) &&
                (!shadow || field[TileOf(o)] < field[TileOf(shadow)]))
                shadow = o;
        if (!shadow)
        {
            Note("no shadow left that can reach the portal");
            return false;
        }
        const tTile st = TileOf(shadow);
        const int sd = field[st];
        // Two tiles further from the portal than the shadow, next to it.
        tTile behind = st;
        const tTile steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        // Up to two steps away from the portal, each taking the first neighbour one field step
        // further. `behind` stays put if no such neighbour exists.
        for (int k = 0; k < 2; ++k)
            for (tTile d : steps)
            {
                tTile n{behind.X + d.X, behind.Y + d.Y};
                if (field.count(n) && field[n] == field[behind] + 1)
                {
                    behind = n;
                    break;
                }
            }
        const tTile here = TileOf(Game()->Player);
        // The player is behind when farther from the portal than the shadow and within 3 tiles of
        // it, Manhattan. The goal is then the shadow's own tile, pushing it portalward.
        const bool isBehind = field.count(here) && field[here] > sd &&
                              std::abs(here.X - st.X) + std::abs(here.Y - st.Y) <= 3;
        tTile goal = isBehind ? st : behind;
        std::vector<tTile> path = Path(Game()->World, here, goal, {});
        // Covers both standing on the goal (size 1) and no route at all (size 0).
        if (path.size() < 2)
        {
            // At the goal: wait a moment for the shadow to move.
            hands->ReleaseAll();
            Frames(10);
            spent += 10;
            continue;
        }
        if (path.size() > 5)
        {
            // Far away: the long way, with its spikes and doors, first.
            const long before = frames;
            // The third-last tile stops two steps short of the goal, so the short steps below
            // finish the approach.
            GoTo(path[path.size() - 3]);
            spent += static_cast<int>(frames - before);
            continue;
        }
        const tTile next = path[1];
        // Steps to the next tile for at most 40 frames, stopping within 4 pixels of its centre.
        for (int i = 0; i < 40 && Alive(); ++i, ++spent)
        {
            const GameObject* p = Game()->Player;
            const double dx = TileCentre(next.X) - p->X, dy = TileCentre(next.Y) - p->Y;
            if (std::abs(dx) <= 4 && std::abs(dy) <= 4)
                break;
            Steer(Facing(dx, dy), true, 14.0);
            Frame();
        }
    }
    hands->ReleaseAll();
    return portal->Extra == 0;
}

// Returns true as soon as the top state is not a game or the level number changes. The priority
// order is: refuel below 35 fuel, keys, unlit torches, unused switches, a free sceptre, portals,
// stairs reachable without passing, stairs through doors or walls, then any door or wall. Objects
// in `given_up` are skipped until the next death.
bool Driver::SolveLevel(double seconds)
{
    CGSGame* start = Game();
    if (!start)
        return false;
    const int level = start->LevelNumber;
    const long limit = frames + static_cast<long>(seconds / kFrame);
    std::set<const GameObject*> given_up;
    std::map<const GameObject*, int> herding;
    int deathsHere = 0;
    while (frames < limit)
    {
        CGSGame* game = Game();
        if (!game || game->LevelNumber != level)
            return true;
        if (!Alive())
        {
            // Dead: the notice comes once he has faded; Action then restarts.
            Wait(1.5);
            ++log.Restarts;
            Note("died, restarting");
            given_up.clear();
            herding.clear();
            // The sixth death on this level gives up.
            if (++deathsHere > 5)
                return false;
            continue;
        }
        const tPassing none{};
        auto usable = [&](const GameObject* o) { return !given_up.count(o); };

        if (game->Fuel < 35)
            if (GameObject* torch = Nearest([&](const GameObject* o) { return o->Type == OBJECT_TORCH && usable(o); }, none))
            {
                // Torch tiles are avoided by `Path`, so the player goes beside the torch and bumps
                // it until fuel reaches 100 or he dies.
                if (!GoTo(NextTo(torch)) || !Bump(torch, [&] { return !Alive() || Game()->Fuel == 100; }))
                    given_up.insert(torch);
                continue;
            }
        // Computed here but used only after every errand is done.
        int best = -1;
        tTile stairs{};
        for (tTile t : StairsTiles())
        {
            int d = Distance(t, none);
            if (d >= 0 && (best < 0 || d < best))
            {
                best = d;
                stairs = t;
            }
        }
        if (GameObject* key = Nearest([&](const GameObject* o) { return o->Type == OBJECT_KEY && usable(o); }, none))
        {
            // The level deletes a key once it is taken: watch the count instead.
            const int32_t keys = game->Keys;
            if (!Collect(key, [&] { return Game() && Game()->Keys > keys; }))
                given_up.insert(key);
            continue;
        }
        if (GameObject* torch = Nearest([&](const GameObject* o) { return o->Type == OBJECT_TORCH_UNLIT && usable(o); }, none))
        {
            if (!GoTo(NextTo(torch)) || !Bump(torch, [&] { return torch->Type == OBJECT_TORCH; }))
                given_up.insert(torch);
            continue;
        }
        // A switch is pending while its Extra is not among `UsedSwitches`.
        if (GameObject* plate = Nearest([&](const GameObject* o)
                                        { return o->Type == OBJECT_SWITCH && usable(o) && !Game()->UsedSwitches.count(o->Extra); },
                                        none))
        {
            if (!Collect(plate, [&] { return Game() && Game()->UsedSwitches.count(plate->Extra) != 0; }))
                given_up.insert(plate);
            continue;
        }
        // Excludes the sceptre the player already owns.
        if (GameObject* sceptre = Nearest([&](const GameObject* o) { return o->Type == OBJECT_SCEPTRE && usable(o) && o != Game()->Sceptre; }, none))
        {
            if (!Collect(sceptre, [&] { return Game() && Game()->HasSceptre; }))
                given_up.insert(sceptre);
            continue;
        }
        if (GameObject* portal = Nearest([&](const GameObject* o) { return o->Type == OBJECT_PORTAL && o->Extra > 0 && usable(o); }, none))
        {
            // A portal is given up only when Herd fails after more than six tries.
            herding[portal] += 1;
            if (!Herd(portal, 60.0) && herding[portal] > 6)
                given_up.insert(portal);
            continue;
        }
        // Stairs reachable without opening anything.
        if (best >= 0)
        {
            GoTo(stairs);
            Wait(0.2);
            continue;
        }
        // Through a door or a wall towards the stairs.
        bool moved = false;
        for (tTile t : StairsTiles())
            if (Distance(t, CanPass()) >= 0)
            {
                GoTo(t);
                Wait(0.2);
                moved = true;
                break;
            }
        if (moved)
            continue;
        // Otherwise open whatever door or wall is in reach.
        bool opened = false;
        const Level& world = Game()->World;
        for (int y = 0; y < world.Height && !opened; ++y)
            for (int x = 0; x < world.Width && !opened; ++x)
            {
                const int type = world.Tile(x, y).Type;
                // The tile's address is used only as a key in `given_up`, so each door or wall is
                // tried once per life.
                if (((IsDoor(type) && Game()->Keys > 0) || (IsLightable(type) && Game()->HasSceptre)) &&
                    !given_up.count(reinterpret_cast<const GameObject*>(&world.Tile(x, y))) &&
                    Distance({x, y}, CanPass()) >= 0)
                {
                    given_up.insert(reinterpret_cast<const GameObject*>(&world.Tile(x, y)));
                    GoTo({x, y});
                    opened = true;
                }
            }
        if (!opened)
        {
            Note("nothing left to do on level " + std::to_string(level));
            return false;
        }
    }
    Note("out of time on level " + std::to_string(level));
    return false;
}

// Candidates are the tiles one and two steps away on each axis that are walkable without passing
// and free of torches. The nearest by path wins. It falls back to the object's own tile when none
// is reachable.
tTile Driver::NextTo(const GameObject* object)
{
    const tTile t = TileOf(object);
    const std::set<tTile> torches = TorchTiles(Game()->World);
    tTile best = t;
    int bestDistance = -1;
    const tTile steps[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    for (tTile d : steps)
    {
        tTile n{t.X + d.X, t.Y + d.Y};
        if (!Walkable(Game()->World, n, {}) || torches.count(n))
            continue;
        int distance = Distance(n, {});
        if (distance >= 0 && (bestDistance < 0 || distance < bestDistance))
        {
            best = n;
            bestDistance = distance;
        }
    }
    return best;
}

// On a new level, or with no game, the snapshot only becomes the new baseline, and nothing is
// logged.
void Driver::Observe()
{
    CGSGame* game = Game();
    if (!game)
    {
        seenLevel = -1;
        return;
    }
    tSnapshot now = Snapshot(*game);
    if (game->LevelNumber == seenLevel)
    {
        if (now.Doors < seen.Doors)
            log.DoorsOpened += seen.Doors - now.Doors;
        if (now.Lightable < seen.Lightable)
            log.WallsDissolved += seen.Lightable - now.Lightable;
        if (now.Unlit < seen.Unlit)
            log.TorchesLit += seen.Unlit - now.Unlit;
        if (now.Switches > seen.Switches)
            log.SwitchesPressed += now.Switches - seen.Switches;
        // `PortalCount` sums the portals' Extra, so a drop counts shadows caught.
        if (now.PortalCount < seen.PortalCount)
            log.ShadowsCaught += seen.PortalCount - now.PortalCount;
        if (now.FullPortals > seen.FullPortals)
            log.PortalsFilled += now.FullPortals - seen.FullPortals;
        if (now.Keys > seen.Keys)
            log.KeysPicked += now.Keys - seen.Keys;
        // A death is the player pointer going from set to null. It is placed at the last position
        // seen.
        if (seen.HasPlayer && !now.HasPlayer)
        {
            ++log.Deaths;
            log.Notes.push_back("death by " + std::string(game->DeathCause == CGSGame::DEATH_SPIKES ? "spikes" : "darkness") +
                                " at " + std::to_string(lastX) + "," + std::to_string(lastY) + " fuel " +
                                std::to_string(game->Fuel) + " level " + std::to_string(game->LevelNumber));
        }
    }
    seen = now;
    seenLevel = game->LevelNumber;
    if (game->Player)
    {
        lastX = game->Player->X;
        lastY = game->Player->Y;
    }
}

// Adds the level and the player's position when a game with a player is on top.
void Driver::Note(const std::string& text)
{
    CGSGame* game = Game();
    std::string where = game && game->Player
                            ? " (level " + std::to_string(game->LevelNumber) + ", player at " +
                                  std::to_string(game->Player->X) + "," + std::to_string(game->Player->Y) + ")"
                            : "";
    log.Notes.push_back(text + where);
}

// `nth` is zero-based among non-removed objects of the type, and it decrements only on matches:
// nth 1 returns the second.
GameObject* Driver::FindObject(int type, int nth)
{
    CGSGame* game = Game();
    if (!game)
        return nullptr;
    for (GameObject* o : game->World.Objects)
        if (o->Type == type && !o->Removed && nth-- == 0)
            return o;
    return nullptr;
}

// Counts doors and lightable walls over the whole map, unlit torches, and the portals' Extra both
// summed and as full portals. It also records used switches, keys held and whether a player
// exists.
Driver::tSnapshot Driver::Snapshot(CGSGame& game)
{
    tSnapshot s;
    for (int y = 0; y < game.World.Height; ++y)
        for (int x = 0; x < game.World.Width; ++x)
        {
            const int type = game.World.Tile(x, y).Type;
            s.Doors += IsDoor(type);
            s.Lightable += type == Gloamrun::TileWallLightableV || type == Gloamrun::TileWallLightableH;
        }
    for (const GameObject* o : game.World.Objects)
    {
        s.Unlit += o->Type == OBJECT_TORCH_UNLIT;
        if (o->Type == OBJECT_PORTAL)
        {
            s.PortalCount += o->Extra;
            s.FullPortals += o->Extra == 0;
        }
    }
    s.Switches = static_cast<int>(game.UsedSwitches.size());
    s.Keys = game.Keys;
    s.HasPlayer = game.Player != nullptr;
    return s;
}
} // namespace Playthrough
