// The level model: tile layer lookups, solidity, catalogue cells, positional
// sounds, pixel movement with collision, stairs, picking, the object passes and
// drawing.
#include "framework/RecordingRenderer.h"
#include "game/LevelTestSupport.h"
#include "game/RecordingSound.h"
#include "game/TileCatalogue.h"

#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Builds a tile from a bare type id, so the loops below can fill and compare cells by number.
Level::tTile TileOf(int32_t type)
{
    return Level::tTile(type);
}

// --- the tile layer -----------------------------------------------------------

TEST(TileLayer2DTest, OutsideLookupsGiveTheDefaultAndNeverReachTheGrid)
{
    Brellik::Gamebase::TileLayer2D<Level::tTile> layer;
    layer.SetDefaultTile(TileOf(7));
    layer.Create(20, 15);
    layer.SetTile(3, 4, TileOf(2));

    // A lookup outside the grid returns a writable reference to a scratch tile, not to a grid
    // cell.
    Level::tTile& outside = layer.Tile(-1, 0);
    EXPECT_EQ(outside.Type, 7);
    outside.Type = 99;
    // Writing through that reference changes nothing lasting, because each outside lookup resets
    // the scratch tile to the default.
    EXPECT_EQ(layer.Tile(20, 0).Type, 7) << "the next outside lookup is the default again";
    // SetTile outside the grid is ignored, so the full scan below finds only cell 3,4 changed.
    layer.SetTile(-1, 0, TileOf(5));
    layer.SetTile(0, 15, TileOf(5));
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(layer.Tile(x, y).Type, x == 3 && y == 4 ? 2 : 7) << x << "," << y;
    // The stored default also survives the write through the reference at 636.
    EXPECT_EQ(layer.DefaultTile.Type, 7);
}

TEST(TileLayer2DTest, ResizeKeepsTheOverlapAndFillsTheRest)
{
    Brellik::Gamebase::TileLayer2D<Level::tTile> layer;
    layer.Create(20, 15);
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x)
            layer.SetTile(x, y, TileOf(x * 100 + y));
    layer.SetDefaultTile(TileOf(-5));

    // Going from 20x15 to 10x30 keeps the 10x15 overlap, so cell x,y still holds x*100+y. The new
    // rows 15 to 29 get the default -5, which was set before the resize.
    layer.Resize(10, 30);
    ASSERT_EQ(layer.Width, 10);
    ASSERT_EQ(layer.Height, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 10; ++x)
            ASSERT_EQ(layer.Tile(x, y).Type, y < 15 ? x * 100 + y : -5) << x << "," << y;

    // Zero or negative sides are refused and leave the 10x30 grid as it was. Resizing to the same
    // size keeps the cells, so 9,14 still reads 914.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {10, 30}})
    {
        layer.Resize(w, h);
        EXPECT_EQ(layer.Width, 10);
        EXPECT_EQ(layer.Height, 30);
        EXPECT_EQ(layer.Tile(9, 14).Type, 914);
    }
}

TEST(TileLayer2DTest, CreateWithoutCellsAndWrappingLookups)
{
    Brellik::Gamebase::TileLayer2D<Level::tTile> layer;
    layer.SetDefaultTile(TileOf(7));
    // A non-positive side leaves no array and a width of 0, so every lookup falls back to the
    // default 7.
    for (auto [w, h] : {std::pair{0, 5}, {-1, 3}, {4, -2}})
    {
        layer.Create(w, h);
        EXPECT_EQ(layer.Tiles, nullptr);
        EXPECT_EQ(layer.Width, 0);
        EXPECT_EQ(layer.Tile(0, 0).Type, 7);
        layer.Fill(TileOf(1)); // no array: nothing to do
    }

    layer.Create(4, 3);
    layer.SetTile(3, 2, TileOf(9));
    EXPECT_EQ(layer.Tile(-1, -1).Type, 7);
    // With wrapping on, coordinates are taken modulo the sides of 4 and 3. So -1,-1, 7,5 and -9,11
    // all land on cell 3,2, which holds 9.
    layer.WrapX = true;
    layer.WrapY = true;
    EXPECT_EQ(layer.Tile(-1, -1).Type, 9);
    EXPECT_EQ(layer.Tile(7, 5).Type, 9);
    EXPECT_EQ(layer.Tile(-9, 11).Type, 9);
}

// --- solidity and catalogue cells --------------------------------------------------

TEST(LevelTest, SolidityClassOfEveryTileKind)
{
    Level level;
    // Each of the 31 catalogue ids goes into one cell of a single row, at x equal to its id.
    level.Create(31, 1);
    for (int32_t id = 0; id < 31; ++id)
        level.SetTileFromCatalogue(id, 0, id);

    for (int32_t id = 0; id < 31; ++id)
    {
        // The expected class value is 0 for the passable ids 0, 4 and 8 to 11, and 0x10000010 for
        // ids 5 and 6. Every other id gives 16.
        uint32_t expected = 16;
        if (id == 0 || id == 4 || (id >= 8 && id <= 11))
            expected = 0;
        else if (id == 5 || id == 6)
            expected = 0x10000010;
        // The out value starts non-zero, which proves IsSolid also writes it when the class is 0.
        uint32_t value = 12345;
        EXPECT_EQ(level.IsSolid(id, 0, &value), expected != 0) << "id " << id;
        EXPECT_EQ(value, expected) << "id " << id;
        // Every solid id blocks light except id 30, which is solid but lets light through.
        EXPECT_EQ(level.BlocksLight(id, 0), id != 30 && expected != 0) << "id " << id;
    }
    // Cells past any edge of the 31x1 grid count as solid with class 32, and they block light.
    for (auto [x, y] : {std::pair{-1, 0}, {31, 0}, {0, -1}, {0, 1}})
    {
        uint32_t value = 0;
        EXPECT_TRUE(level.IsSolid(x, y, &value));
        EXPECT_EQ(value, 32u);
        EXPECT_TRUE(level.BlocksLight(x, y));
    }
}

TEST(LevelTest, CatalogueCellsTakeIdAndSectionAndUnknownIdsBecomeBlack)
{
    {
        SoundTestRig rig;
        // One image section is made missing, so the fallback at 743 can show an empty section in
        // place of a failure.
        rig.assets.Missing[Vantor::Asset::AssetImageSection] = {"Tile.Water"};
        // The catalogue is built while the rig's assets exist, so its sections resolve to
        // textures.
        Gloamrun::BuildTileCatalogue();
        ASSERT_EQ(Gloamrun::TileCatalogue().size(), 31u);
        for (int32_t id = 0; id < 31; ++id)
        {
            EXPECT_EQ(Gloamrun::TileCatalogue()[id].Id, id);
            EXPECT_EQ(Gloamrun::TileCatalogue()[id].Name, Gloamrun::TileName(id));
        }
        EXPECT_EQ(Gloamrun::TileCatalogue()[27].Name, "Tile.Wall.16");

        Level level;
        level.Create(3, 1);
        EXPECT_TRUE(level.SetTileFromCatalogue(0, 0, 29));
        ASSERT_NE(level.Tile(0, 0).Section.Texture, nullptr);
        EXPECT_EQ(level.Tile(0, 0).Section.Texture->FileName, "Tile.Wall.Lightable.H");
        EXPECT_TRUE(level.SetTileFromCatalogue(1, 0, 30));
        EXPECT_TRUE(level.Tile(1, 0).Section.IsEmpty()) << "a missing asset gives an empty section";

        // Ids outside 0 to 30, including both integer extremes, return false. The cell still
        // becomes type 7 with the Tile.Black picture.
        for (int32_t bad : {31, -1, 1000000, INT32_MIN})
        {
            EXPECT_FALSE(level.SetTileFromCatalogue(2, 0, bad));
            EXPECT_EQ(level.Tile(2, 0).Type, 7) << bad;
            ASSERT_NE(level.Tile(2, 0).Section.Texture, nullptr);
            EXPECT_EQ(level.Tile(2, 0).Section.Texture->FileName, "Tile.Black");
        }
        // A cell outside the grid reports success even though nothing is stored.
        EXPECT_TRUE(level.SetTileFromCatalogue(5, 0, 3)) << "outside the grid: nothing to do";
    }
    // The sections above point into the rig's assets: leave a catalogue without pictures.
    Gloamrun::BuildTileCatalogue();
    // Rebuilt without the rig, the catalogue holds no pictures. TileName has no name past id 30
    // and returns null.
    EXPECT_TRUE(Gloamrun::TileCatalogue()[0].Section.IsEmpty());
    EXPECT_EQ(Gloamrun::TileName(31), nullptr);
}

// --- positional sounds ---------------------------------------------------------------

class LevelSoundTest : public ::testing::Test
{
protected:
    SoundTestRig rig;
    // Members are destroyed in reverse order, so the level and its objects go first while this log
    // is still alive.
    std::vector<std::string> log; // before the level: its objects write here when deleted
    Level level;
};

// Volume depends on the straight-line distance. It stays 100 up to 400 pixels, then falls linearly
// to nothing at 500. So 450 gives 50, 499 gives 1, 300,400 is exactly 500 and gives no sound, and
// -240,320 is 400 and gives 100.
TEST_F(LevelSoundTest, VolumeFallsBetween400And500Pixels)
{
    auto* listener = new ProbeObject("listener", log);
    listener->X = 1000;
    listener->Y = 1000;
    level.Objects.push_back(listener);
    level.Listener = listener;

    const struct
    {
        int32_t dx, dy;
        const char* expected; // null: not played
    } cases[] = {
        {399, 0, "PlayAtVolume A 100"},  {0, -450, "PlayAtVolume A 50"}, {300, 400, nullptr},
        {0, 499, "PlayAtVolume A 1"},    {0, 0, "PlayAtVolume A 100"},   {-240, 320, "PlayAtVolume A 100"},
        {3000000, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        rig.sound.Clear();
        // Each case queues a single sound, and Step both plays and empties the queue.
        level.QueueSound("A", 1000 + c.dx, 1000 + c.dy);
        level.Step();
        if (c.expected == nullptr)
        {
            EXPECT_TRUE(rig.sound.calls.empty()) << c.dx << "," << c.dy;
        }
        else
        {
            EXPECT_EQ(rig.sound.calls, std::vector<std::string>{c.expected}) << c.dx << "," << c.dy;
        }
        EXPECT_TRUE(level.SoundQueue.empty());
    }
}

TEST_F(LevelSoundTest, OneSoundPerNameAtTheLaterPositionAndNoneWithoutListener)
{
    auto* listener = new ProbeObject("listener", log);
    level.Objects.push_back(listener);

    // With no listener set, Step plays nothing but still discards the queued sounds.
    level.QueueSound("Spikes", 0, 0);
    level.QueueSound("Door", 10, 0);
    level.Step();
    EXPECT_TRUE(rig.sound.calls.empty());
    EXPECT_TRUE(level.SoundQueue.empty()) << "emptied without a listener too";

    level.Listener = listener;
    level.QueueSound("Spikes", 0, 0);
    level.QueueSound("Door", 10, 0);
    // Spikes is queued twice but played once, at the later position 450 pixels away, so at volume
    // 50. Door is played before it.
    level.QueueSound("Spikes", 450, 0);
    level.Step();
    EXPECT_EQ(rig.sound.calls, (std::vector<std::string>{"PlayAtVolume Door 100", "PlayAtVolume Spikes 50"}));
}

// --- movement and collision ----------------------------------------------------------

class LevelMoveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The room is 10x5 cells with walls all around. The cells are 40 pixels wide, as the wall
        // at x 360 being column 9 shows.
        BuildGrid(level, {
                             "##########",
                             "#........#",
                             "#........#",
                             "#........#",
                             "##########",
                         });
        // The hooks write each hit as text, so the tests can compare which tiles and objects were
        // met and in what order.
        level.OnTileHit = [this](GameObject* mover, int32_t tx, int32_t ty) {
            hits.push_back("tile " + std::to_string(mover->Type) + " " + std::to_string(tx) + "," +
                           std::to_string(ty));
        };
        level.OnObjectHit = [this](GameObject* mover, GameObject* other) {
            hits.push_back("object " + std::to_string(mover->Type) + " " + std::to_string(other->Type));
        };
    }

    Level level;
    std::vector<std::string> hits;
};

TEST_F(LevelMoveTest, RemaindersCarrySubPixelMoves)
{
    GameObject* key = AddObject(level, OBJECT_KEY, 200, 100);
    // Only whole pixels are moved. Of 2.5 the 0.5 is kept as the remainder, and the result 0 means
    // nothing blocked the move.
    EXPECT_EQ(level.MoveObject(key, 2.5f, 0.0f), 0u);
    EXPECT_EQ(key->X, 202);
    EXPECT_FLOAT_EQ(key->RemainderX, 0.5f);

    key->RemainderX = 0.0f;
    // Moves round down. From 202, a move of -0.3 lands at 201 with a remainder of 0.7, keeping the
    // remainder between 0 and 1.
    EXPECT_EQ(level.MoveObject(key, -0.3f, 0.0f), 0u);
    EXPECT_EQ(key->X, 201);
    EXPECT_FLOAT_EQ(key->RemainderX, 0.7f);

    // From Y 100, a move of -2.25 goes to 97 with a remainder of 0.75.
    EXPECT_EQ(level.MoveObject(key, 0.0f, -2.25f), 0u);
    EXPECT_EQ(key->Y, 97);
    EXPECT_FLOAT_EQ(key->RemainderY, 0.75f);
    EXPECT_TRUE(hits.empty());
}

TEST_F(LevelMoveTest, BlockedAxisStopsWhileTheOtherSlides)
{
    // The player's box is 32 wide: at x = 344 its right edge touches the wall at x 360.
    GameObject* player = AddObject(level, OBJECT_PLAYER, 344, 80);
    // The x part is refused, so X stays 344 and its remainder is cleared. The y part still moves 3
    // pixels, to 83, and the blocking wall tile 9,1 reaches the hook.
    const uint32_t result = level.MoveObject(player, 3.0f, 3.0f);
    EXPECT_EQ(result, Level::BlockedRight | Level::ClassSolid);
    EXPECT_EQ(player->X, 344);
    EXPECT_EQ(player->Y, 83);
    EXPECT_EQ(player->RemainderX, 0.0f);
    EXPECT_EQ(hits, std::vector<std::string>{"tile 0 9,1"});

    // Into the corner: both axes blocked, up by the top wall.
    hits.clear();
    player->Y = 57;
    // Only the low byte of the result is compared. The y move stops at 56 against the wall row,
    // and only the top wall tile 8,0 is reported.
    EXPECT_EQ(level.MoveObject(player, -0.5f, -1.5f) & 0xFF, Level::BlockedUp | Level::ClassSolid);
    EXPECT_EQ(player->Y, 56);
    EXPECT_EQ(player->X, 343) << "one pixel left: the x remainder went negative";
    EXPECT_EQ(hits, std::vector<std::string>{"tile 0 8,0"});
}

TEST_F(LevelMoveTest, OnlyPlayersAndShadowsOfType4MeetTorches)
{
    GameObject* torch = AddObject(level, OBJECT_TORCH_UNLIT, 200, 80);
    const struct
    {
        int32_t type;
        bool blocked;
    } cases[] = {{OBJECT_PLAYER, true}, {OBJECT_SHADOW, true}, {OBJECT_SHADOW_FREE, false}, {OBJECT_KEY, false}};
    for (const auto& c : cases)
    {
        hits.clear();
        // Box edges 8 (shadows) or 16 (player) from the centre; start just clear of the torch box.
        GameObject* mover = AddObject(level, c.type, 0, 80);
        // Each mover starts so that its 2-pixel move just reaches the torch's box.
        mover->X = 200 - 8 - mover->Box.Right;
        const uint32_t result = level.MoveObject(mover, 2.0f, 0.0f);
        if (c.blocked)
        {
            EXPECT_EQ(result, Level::ClassObject | Level::BlockedRight) << c.type;
            EXPECT_EQ(hits, std::vector<std::string>{"object " + std::to_string(c.type) + " 5"});
            // A box overlapping the torch finds it when checked for a blocked type. Checked for
            // type -1 at 915, the same box looks at tiles only, and it touches none that are
            // solid.
            EXPECT_EQ(level.CheckCollision(c.type, Level::tPlacedBox{100, 70, 300, 90}, 0, 0).Other, torch);
        }
        else
        {
            EXPECT_EQ(result, 0u) << c.type;
            EXPECT_EQ(mover->X, 200 - 8 - mover->Box.Right + 2);
        }
        EXPECT_EQ(level.CheckCollision(-1, Level::tPlacedBox{100, 70, 300, 90}, 0, 0).ClassValue, 0u) << "tiles only";
        // The mover is taken out by hand, so the next case's mover meets only the torch.
        level.Objects.remove(mover);
        delete mover;
    }
}

TEST_F(LevelMoveTest, BoxesBeyondTheGridMeetTheOutside)
{
    // The box runs from -5 to 5, so its left edge falls in column -1. Truncating toward zero would
    // have given column 0 and missed the outside.
    Level::tCollision hit = level.CheckCollision(OBJECT_PLAYER, Level::tPlacedBox{-5, 50, 5, 60}, 0, 0);
    EXPECT_EQ(hit.ClassValue, Level::ClassSolid);
    EXPECT_EQ(hit.TileX, -1) << "columns are found rounding down";

    // Column by column, top to bottom: the first solid tile is reported.
    hit = level.CheckCollision(OBJECT_PLAYER, Level::tPlacedBox{70, 20, 130, 60}, 0, 0);
    EXPECT_EQ(hit.TileX, 1);
    EXPECT_EQ(hit.TileY, 0);

    // An absurd move is cut, not walked forever.
    GameObject* key = AddObject(level, OBJECT_KEY, 200, 100);
    // A huge move is cut short: the key stops at 352 against the right wall. A NaN move leaves it
    // there and returns 0.
    EXPECT_NE(level.MoveObject(key, 3.0e38f, 0.0f) & Level::BlockedRight, 0u);
    EXPECT_EQ(key->X, 352);
    EXPECT_EQ(level.MoveObject(key, std::numeric_limits<float>::quiet_NaN(), 0.0f), 0u);
    EXPECT_EQ(key->X, 352);

    // Objects at the integer limits (level files hold theirs nearer) meet the
    // outside too, with boxes reaching past the limit.
    for (const int32_t x : {INT32_MAX - 4, INT32_MIN + 4})
    {
        // An object near the integer limits has a box reaching past them. The move is blocked by
        // the outside, the position stays unchanged, and the object is not on stairs.
        GameObject* player = AddObject(level, OBJECT_PLAYER, x, INT32_MAX - 4);
        const uint32_t result = level.MoveObject(player, x > 0 ? 1.0f : -1.0f, 1.0f);
        EXPECT_EQ(result & Level::ClassSolid, Level::ClassSolid) << x;
        EXPECT_EQ(player->X, x);
        EXPECT_EQ(player->Y, INT32_MAX - 4);
        EXPECT_FALSE(level.IsOnStairs(player)) << x;
    }
}

TEST(LevelStairsTest, WhollyOnStairsOnly)
{
    std::vector<std::string> log; // outlives the level, whose objects write here
    Level level;
    BuildGrid(level, {
                         "SS.",
                         "SS.",
                     });
    auto* probe = new ProbeObject("p", log);
    level.Objects.push_back(probe);
    // This is a 32-pixel box centred on the probe. IsOnStairs is true only when every cell the box
    // covers is a stairs cell.
    probe->Box = {-16, -16, 16, 16};
    const struct
    {
        int32_t x, y;
        bool onStairs;
    } cases[] = {
        {40, 40, true},  // inside the 2 x 2 stairs
        {64, 64, true},  // right and bottom edges are exclusive: still inside
        {65, 40, false}, // straddles stairs and floor
        {40, 65, false}, // reaches below the grid
        {16, 16, true},  // exactly tile (0, 0)
        {15, 16, false}, // one pixel left of the grid
    };
    for (const auto& c : cases)
    {
        probe->X = c.x;
        probe->Y = c.y;
        EXPECT_EQ(level.IsOnStairs(probe), c.onStairs) << c.x << "," << c.y;
    }
    // A null object is never on stairs.
    EXPECT_FALSE(level.IsOnStairs(nullptr));
}

TEST(LevelPickTest, FirstObjectWhoseDisplayRectangleHoldsThePoint)
{
    std::vector<std::string> log; // outlives the level, whose objects write here
    Level level;
    level.Create(10, 10);
    auto* big = new ProbeObject("big", log);
    big->X = 100;
    big->Y = 100;
    big->DisplayWidth = 41; // integer halving: covers 80 ... 120
    // The vertical extent is 100 - 10 = 90 up to 110, with 110 exclusive, so row 109 is inside and
    // row 110 is not.
    big->DisplayHeight = 20;
    auto* small = new ProbeObject("small", log);
    small->X = 100;
    small->Y = 100;
    small->DisplayWidth = 4;
    small->DisplayHeight = 4;
    level.Objects.push_back(big);
    level.Objects.push_back(small);

    // Picking walks the list in order, so big, added first, wins wherever both rectangles overlap.
    EXPECT_EQ(level.ObjectAt(100, 100), big);
    EXPECT_EQ(level.ObjectAt(80, 90), big);
    EXPECT_EQ(level.ObjectAt(120, 109), big);
    EXPECT_EQ(level.ObjectAt(121, 100), nullptr);
    EXPECT_EQ(level.ObjectAt(100, 110), nullptr);
    EXPECT_EQ(level.ObjectAt(79, 100), nullptr);
    // Reversing the list puts small first, so it is now the one found at the shared point.
    level.Objects.reverse();
    EXPECT_EQ(level.ObjectAt(100, 100), small);
}

// --- the object passes -----------------------------------------------------------------

TEST(LevelPassTest, RemovedObjectsGoThroughTheHookAndAppendedOnesAreVisited)
{
    std::vector<std::string> log;
    {
        Level level;
        auto* a = new ProbeObject("a", log);
        auto* b = new ProbeObject("b", log);
        auto* c = new ProbeObject("c", log);
        // In a single pass, a removed object goes to the hook and is then deleted. An object the
        // hook appends is visited by that same pass, and a Listener that pointed at the deleted
        // object is cleared.
        level.Objects = {a, b, c};
        b->Removed = true;
        level.Listener = b;
        level.OnObjectRemoved = [&](GameObject* object) {
            log.push_back("removed " + static_cast<ProbeObject*>(object)->name);
            level.Objects.push_back(new ProbeObject("late", log));
        };

        level.UpdateObjects(0.5f);
        EXPECT_EQ(log, (std::vector<std::string>{"update a", "removed b", "delete b", "update c", "update late"}));
        EXPECT_EQ(level.Listener, nullptr) << "no pointer to a deleted object stays behind";

        log.clear();
        c->Removed = true;
        // Without a hook, Step still deletes the removed object in its turn.
        level.OnObjectRemoved = nullptr;
        level.Step();
        EXPECT_EQ(log, (std::vector<std::string>{"step a", "delete c", "step late"}));
        EXPECT_EQ(level.Objects.size(), 2u);
        log.clear();
    }
    // Destroying the level deletes the objects still in its list.
    EXPECT_EQ(log, (std::vector<std::string>{"delete a", "delete late"})) << "the level deletes its objects";
}

TEST(LevelDisplayTest, DrawsTheCellsAroundTheCameraThenTheObjects)
{
    std::vector<std::string> log; // outlives the level, whose objects write here
    Level level;
    level.Create(40, 30);
    for (int32_t x = 0; x < 40; ++x)
        for (int32_t y = 0; y < 30; ++y)
            level.Tile(x, y).Section.Width = x; // tells the cells apart in the record
    // The camera at 50,85 starts the view in column 1 (50/40) and row 2 (85/40). Those cells are
    // drawn at 40-50 = -10 and 80-85 = -5.
    level.CameraX = 50.0f;
    level.CameraY = 85.0f;
    auto* object = new ProbeObject("o", log);
    object->Hidden = true; // draws nothing: only the order of modes matters here
    level.Objects.push_back(object);

    RecordingRenderer renderer;
    level.Display(renderer);
    ASSERT_GE(renderer.calls.size(), 3u);
    EXPECT_EQ(renderer.calls.front(), "DrawMode 1");
    EXPECT_EQ(renderer.calls.back(), "DrawMode 6");
    const std::vector<std::string> tiles = renderer.Matching("DrawTile");
    // This is 22 columns by 17 rows. Drawing goes column by column, so the second tile is one row
    // lower at y 35. The last tile is column 22, row 18, drawn at 880-50 = 830 and 720-85 = 635.
    ASSERT_EQ(tiles.size(), 22u * 17u);
    EXPECT_EQ(tiles.front(), "DrawTile -10,-5 1x0 FFFFFFFF");
    EXPECT_EQ(tiles[1], "DrawTile -10,35 1x0 FFFFFFFF");
    EXPECT_EQ(tiles.back(), "DrawTile 830,635 22x0 FFFFFFFF");
}
} // namespace
