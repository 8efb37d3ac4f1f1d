// The keyed text database: file versions 0 to 4, both table kinds, their editing
// operations, SaveBody, and files whose counts and lengths lie.
#include "io/Database.h"

#include "common/LogCapture.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Brellik::Database;

namespace
{
// Builds a database file by hand, one field at a time.
class Bytes
{
public:
    // Little-endian, lowest byte first: 0x12345678 appends 78 56 34 12.
    Bytes& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    // A 32-bit length followed by the raw bytes, with no terminator; "ab" gives 02 00 00 00 61 62.
    Bytes& Str(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Raw(const std::vector<uint8_t>& bytes)
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A current simple-table body: sets of (id, texts).
    Bytes& SimpleBody(const std::vector<std::pair<uint32_t, std::vector<std::string>>>& sets)
    {
        // Body format 1, the set count, then one entry count for all sets, taken from the first
        // set; each set then gives its id and exactly that many texts, so every set passed in must
        // hold the same number.
        U32(1).U32(static_cast<uint32_t>(sets.size())).U32(sets.empty() ? 0 : static_cast<uint32_t>(sets[0].second.size()));
        for (const auto& [id, texts] : sets)
        {
            U32(id);
            for (const auto& t : texts)
                Str(t);
        }
        return *this;
    }
    std::vector<uint8_t> data;
};

struct Loaded
{
    // data is declared before stream, so the copy exists before the stream is opened over it, and
    // the stream reads from this object's own bytes.
    explicit Loaded(const Bytes& bytes) : data(bytes.data)
    {
        stream.Open(data.data(), static_cast<uint32_t>(data.size()), IIOStream::OpenRead);
        // ok keeps Load's result; the stream's state after Load is checked separately by several
        // tests.
        ok = db.Load(stream);
    }
    std::vector<uint8_t> data;
    MemoryStream stream;
    Database db;
    bool ok = false;
};

// Magic, version, a reserved value only from version 2 on, then the table count; a negative count
// is stored as its two's-complement bit pattern.
Bytes Header(uint32_t version, int32_t tableCount)
{
    Bytes b;
    b.U32(Database::Magic).U32(version);
    if (version >= 2)
        b.U32(0xABCD); // reserved
    b.U32(static_cast<uint32_t>(tableCount));
    return b;
}

std::vector<uint8_t> Saved(const Table& table)
{
    MemoryStream out;
    // A write stream with no buffer of its own; OwnBuffer afterwards holds exactly the bytes that
    // SaveBody wrote.
    out.Open(nullptr, 0, IIOStream::OpenWrite);
    table.SaveBody(out);
    const ByteBuffer& buffer = out.OwnBuffer();
    return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}
} // namespace

TEST(DatabaseTest, VersionZeroHoldsNoTables)
{
    // Magic and version alone: a version 0 file has no table count and loads as empty, and the
    // stream is closed after the load.
    Loaded file(Bytes().U32(Database::Magic).U32(0));
    EXPECT_TRUE(file.ok);
    EXPECT_TRUE(file.db.Tables().empty());
    EXPECT_FALSE(file.stream.IsOpen());
}

TEST(DatabaseTest, BigEndianMagicFailsAndClosesTheStream)
{
    LogCapture log;
    // The bytes 00 00 12 34 read little-endian give 0x34120000, which is the value the message
    // shows.
    Loaded file(Bytes().Raw({0x00, 0x00, 0x12, 0x34}).U32(4).U32(0).U32(0));
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(log.Contains("Database::Load Missing Magic Number (Read 34120000)"));
    EXPECT_FALSE(file.stream.IsOpen());
}

// Versions 1 and 2 keep the first string of each old-layout pair in set 0; version 2
// adds the reserved value; version 3 uses the current body without a kind field.
TEST(DatabaseTest, OlderVersionsReadSimpleTables)
{
    Bytes v1 = Header(1, 1);
    // The old layout: a pair count, then pairs of strings; only the first string of each pair is
    // kept, so two pairs give the two texts Start and Quit.
    v1.Str("Menu").U32(2).Str("Start").Str("dropped").Str("Quit").Str("dropped");
    Bytes v2 = Header(2, 1);
    v2.Str("Menu").U32(2).Str("Start").Str("x").Str("Quit").Str("y");
    Bytes v3 = Header(3, 1);
    v3.Str("Menu").SimpleBody({{0, {"Start", "Quit"}}});

    for (const Bytes* bytes : {&v1, &v2, &v3})
    {
        Loaded file(*bytes);
        ASSERT_TRUE(file.ok);
        Table* menu = file.db.FindTable("Menu");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetType(), 0);
        ASSERT_EQ(menu->GetSetCount(), 1u);
        EXPECT_EQ(menu->GetSetId(0), 0u);
        EXPECT_EQ(menu->GetCount(), 2u);
        EXPECT_EQ(menu->GetText(0), "Start");
        EXPECT_EQ(menu->GetText(1), "Quit");
        // Table names are matched case-sensitively.
        EXPECT_EQ(file.db.FindTable("menu"), nullptr);
    }
    // A second load starts afresh: the reserved value of the first does not stay.
    Loaded both(v2);
    EXPECT_EQ(both.db.GetReserved(), 0xABCDu);
    MemoryStream again;
    again.Open(v1.data.data(), static_cast<uint32_t>(v1.data.size()), IIOStream::OpenRead);
    // Loading v1 into the same database must reset the reserved value, since version 1 has none.
    ASSERT_TRUE(both.db.Load(again));
    EXPECT_EQ(both.db.GetReserved(), 0u);
}

TEST(DatabaseTest, VersionFourReadsBothKindsAndSkipsUnknownKinds)
{
    // Four tables are declared, but the unknown kind takes up only its kind field and the two
    // tables named Simple become one, so two tables remain.
    Bytes b = Header(4, 4);
    b.U32(0).Str("Simple").SimpleBody({{7, {"seven"}}, {3, {"three"}}});
    b.U32(9); // an unknown kind: nothing more is read for it
    // A key body: format 256, two sets, two keys; each set then gives its id and key/text pairs.
    b.U32(1).Str("Keys").U32(256).U32(2).U32(2);
    // Keys are stored as decimal text; 4294967293 is 2^32 - 3, which reads as key -3.
    b.U32(1).Str("12").Str("twelve").Str("4294967293").Str("minus three");
    b.U32(2).Str("12").Str("zwoelf").Str("4294967293").Str("minus drei");
    b.U32(0).Str("Simple").SimpleBody({{1, {"replaced"}}}); // same name: replaces

    Loaded file(b);
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.db.Tables().size(), 2u);

    Table* simple = file.db.FindTable("Simple");
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->GetText(0), "replaced");

    Table* keys = file.db.FindTable("Keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->GetType(), 1);
    // The current set of a loaded table is the smallest set id, here 1 of 1 and 2.
    EXPECT_EQ(keys->CurrentSet, 1u);
    EXPECT_EQ(keys->GetCount(), 2u);
    EXPECT_EQ(keys->GetText(12), "twelve");
    EXPECT_EQ(keys->GetText(-3), "minus three");
    EXPECT_EQ(keys->GetText(-3, 2), "minus drei");
    EXPECT_TRUE(keys->HasEntry(-3));
    EXPECT_FALSE(keys->HasEntry(3));
    // A missing key or a missing set gives an empty string.
    EXPECT_EQ(keys->GetText(3), "");
    EXPECT_EQ(keys->GetText(12, 5), "");
}

TEST(DatabaseTest, CurrentSetIsTheSmallestIdentifier)
{
    Bytes b = Header(4, 1);
    b.U32(0).Str("T").SimpleBody({{7, {"seven"}}, {3, {"three"}}});
    Loaded file(b);
    Table* table = file.db.FindTable("T");
    ASSERT_NE(table, nullptr);
    // Sets 7 and 3 are stored in that order, yet the current set is 3, the smaller id.
    EXPECT_EQ(table->CurrentSet, 3u);
    EXPECT_EQ(table->GetText(0, 0), "three");
    EXPECT_EQ(table->GetText(0, 7), "seven");
    // GetSetId goes by position in ascending id order (3, then 7); a position past the end gives
    // 0.
    EXPECT_EQ(table->GetSetId(0), 3u);
    EXPECT_EQ(table->GetSetId(1), 7u);
    EXPECT_EQ(table->GetSetId(2), 0u);
    table->CurrentSet = 7; // how the GUI switches languages
    EXPECT_EQ(table->GetText(0), "seven");
}

// A body with another format number stays empty, and the next table is read from
// right after that number.
TEST(DatabaseTest, UnexpectedBodyFormatLeavesTableEmpty)
{
    Bytes b = Header(4, 2);
    // Format 77 is neither of the two known body formats: only that number is read, and the table
    // stays without sets.
    b.U32(0).Str("Odd").U32(77);
    // A key table with one set (id 4) and one key "k" read from right after the 77, which shows no
    // further bytes of Odd were taken.
    b.U32(1).Str("Next").U32(256).U32(1).U32(1).U32(4).Str("k").Str("v");
    LogCapture log;
    Loaded file(b);
    ASSERT_TRUE(file.ok);
    // The unknown format is accepted without a log line.
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_NE(file.db.FindTable("Odd"), nullptr);
    EXPECT_EQ(file.db.FindTable("Odd")->GetSetCount(), 0u);
    auto* next = dynamic_cast<KeyTable*>(file.db.FindTable("Next"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetKeyText("k"), "v");
}

TEST(DatabaseTest, SimpleTableEditing)
{
    SimpleTable table;
    // A simple table answers an index or set it lacks with "Invalid Index (n)" instead of an empty
    // string.
    EXPECT_EQ(table.GetText(0), "Invalid Index (0)");
    // Source set 0 does not exist, so set 1 starts empty; a second AddSet with the same id fails.
    EXPECT_TRUE(table.AddSet(1, 0)); // no sets yet: an empty one
    EXPECT_FALSE(table.AddSet(1, 0));
    table.CurrentSet = 1;
    for (int i = 0; i < 5; ++i)
        table.SetText(i, "e" + std::to_string(i), 1);
    // Index 9 lies past the count of 5, so nothing is stored.
    table.SetText(9, "too far", 1);
    EXPECT_EQ(table.GetCount(), 5u);
    EXPECT_EQ(table.GetText(5), "Invalid Index (5)");
    EXPECT_EQ(table.GetText(-1), "Invalid Index (-1)");
    EXPECT_EQ(table.GetText(0, 99), "Invalid Index (0)");

    // Set 2 starts as a copy of set 1, texts included.
    EXPECT_TRUE(table.AddSet(2, 1)); // copies set 1
    EXPECT_EQ(table.GetText(4, 2), "e4");
    // Writing at the index equal to the count appends to every set, so all sets keep the same
    // count.
    table.SetText(5, "both", 2); // index == count: every set grows
    EXPECT_EQ(table.GetText(5, 1), "both");
    EXPECT_EQ(table.GetText(5, 2), "both");
    table.SetText(0, "zwei", 2);
    EXPECT_EQ(table.GetText(0, 1), "e0");

    // The text goes into the current set (1) at index 1; other sets get an empty text there, so
    // set 2's old entries move down one place.
    table.InsertText(1, "new");
    EXPECT_EQ(table.GetText(1, 1), "new");
    EXPECT_EQ(table.GetText(1, 2), "");
    EXPECT_EQ(table.GetText(2, 2), "e1");
    table.InsertText(99, "ignored");
    // 99 lies past the end and is ignored: 5 texts, plus "both", plus "new" make 7.
    EXPECT_EQ(table.GetCount(), 7u);

    // The entry goes out of every set at once, so the entries after it move up in both.
    table.RemoveEntry(0);
    EXPECT_EQ(table.GetText(0, 1), "new");
    EXPECT_EQ(table.GetText(0, 2), "");
    EXPECT_TRUE(table.HasEntry(5));
    // Seven entries minus one leave indices 0 to 5.
    EXPECT_FALSE(table.HasEntry(6));

    // Renaming onto an id that already exists fails and leaves both sets as they were.
    EXPECT_FALSE(table.RenameSet(1, 2));
    EXPECT_TRUE(table.RenameSet(2, 9));
    EXPECT_FALSE(table.HasSet(2));
    EXPECT_EQ(table.GetText(4, 9), "e4");
    table.RemoveSet(9);
    EXPECT_EQ(table.GetSetCount(), 1u);
}

TEST(DatabaseTest, KeyTableEditing)
{
    KeyTable table;
    ASSERT_TRUE(table.AddSet(1));
    table.CurrentSet = 1;
    table.SetText(1, "one", 1);
    table.SetText(2, "two", 1);
    // InsertText adds the key to the current set, set 1.
    table.InsertText(3, "three");
    // Set 2 copies all of set 1, after which the two are edited apart.
    ASSERT_TRUE(table.AddSet(2, 1));
    table.SetText(2, "zwei", 2);
    EXPECT_EQ(table.GetText(2, 1), "two");
    EXPECT_EQ(table.GetText(2, 2), "zwei");

    // Removing a key removes it from every set, so two keys remain in each.
    table.RemoveEntry(2);
    EXPECT_EQ(table.GetCount(), 2u);
    for (uint32_t set : {1u, 2u})
    {
        EXPECT_EQ(table.GetText(1, set), "one");
        EXPECT_EQ(table.GetText(3, set), "three");
        EXPECT_EQ(table.GetText(2, set), "");
    }
}

// Keys added through different sets each get their own row.
TEST(DatabaseTest, KeyTableNewKeysInDifferentSetsKeepTheirRows)
{
    KeyTable table;
    table.AddSet(1);
    table.AddSet(2);
    // Each new key is added to the given set only, so reading key 20 from set 1 or key 10 from set
    // 7 gives an empty string.
    table.SetText(10, "ten in one", 1);
    table.SetText(20, "twenty in two", 2);
    table.SetText(10, "ten in two", 2);
    EXPECT_EQ(table.GetText(10, 1), "ten in one");
    EXPECT_EQ(table.GetText(10, 2), "ten in two");
    EXPECT_EQ(table.GetText(20, 2), "twenty in two");
    EXPECT_EQ(table.GetText(20, 1), "");
    // Set 7 does not exist yet; writing to it creates it, holding only this key.
    table.SetText(30, "thirty", 7); // a new set is created for a new key
    EXPECT_EQ(table.GetText(30, 7), "thirty");
    EXPECT_EQ(table.GetText(10, 7), "");
    EXPECT_EQ(table.GetText(10, 1), "ten in one");
}

TEST(DatabaseTest, SaveBodyWritesTheLayoutItReads)
{
    Bytes simpleBody;
    simpleBody.SimpleBody({{3, {"a", "b"}}, {7, {"c", "d"}}});
    Bytes keyBody;
    keyBody.U32(256).U32(2).U32(2);
    keyBody.U32(1).Str("1").Str("one").Str("2").Str("two");
    keyBody.U32(5).Str("1").Str("eins").Str("2").Str("zwei");

    Bytes file = Header(4, 2);
    file.U32(0).Str("S").Raw(simpleBody.data).U32(1).Str("K").Raw(keyBody.data);
    Loaded loaded(file);
    ASSERT_TRUE(loaded.ok);
    // A load followed by SaveBody gives back the bytes exactly, so reading and writing use one
    // layout.
    EXPECT_EQ(Saved(*loaded.db.FindTable("S")), simpleBody.data);
    EXPECT_EQ(Saved(*loaded.db.FindTable("K")), keyBody.data);

    // Empty tables, and a key missing from one set's rows, still write a full body.
    EXPECT_EQ(Saved(SimpleTable()), Bytes().U32(1).U32(0).U32(0).data);
    KeyTable keys;
    keys.AddSet(1);
    keys.SetText(4, "four", 1);
    // Set 99 does not exist, so the new set copies the first one, key 4 included.
    keys.AddSet(2, 99); // copies the first set
    keys.SetKeyText("x", "only in two", 2);
    Bytes expected;
    expected.U32(256).U32(2).U32(2);
    // Key x exists only in set 2, yet every set writes every key, set 1 with an empty text; keys
    // go out in the same order in each set.
    expected.U32(1).Str("4").Str("four").Str("x").Str("");
    expected.U32(2).Str("4").Str("four").Str("x").Str("only in two");
    EXPECT_EQ(Saved(keys), expected.data);
}

// Files whose counts or lengths claim more than they hold fail with a message
// before anything of that size is reserved; tables read before the damage stay.
TEST(DatabaseTest, HostileCountsAndLengthsFailCleanly)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // The count claims two billion tables, but no bytes follow it.
    cases.push_back({"two billion tables", Header(4, 2000000000)});
    {
        Bytes b = Header(4, 1);
        // The table name claims a length near 4 GiB but the file ends there.
        b.U32(0).U32(0xFFFFFFF0); // table name claiming 4 GiB
        cases.push_back({"huge name", b});
    }
    {
        Bytes b = Header(4, 1);
        // Format 1 followed by a set count of 0x7FFFFFFF.
        b.U32(0).Str("T").U32(1).U32(0x7FFFFFFF).U32(1).U32(1).Str("x");
        cases.push_back({"huge set count", b});
    }
    {
        Bytes b = Header(4, 1);
        // One set, but 0x40000000 entries per set.
        b.U32(0).Str("T").U32(1).U32(1).U32(0x40000000).U32(1).Str("x");
        cases.push_back({"huge entry count", b});
    }
    {
        Bytes b = Header(4, 1);
        // A key table with one set and 0x20000000 keys.
        b.U32(1).Str("K").U32(256).U32(1).U32(0x20000000).U32(1).Str("k").Str("v");
        cases.push_back({"huge key count", b});
    }
    {
        Bytes b = Header(4, 1);
        // A text length of 0x7FFFFFFF with a single byte behind it.
        b.U32(1).Str("K").U32(256).U32(1).U32(1).U32(1).Str("k").U32(0x7FFFFFFF).Raw({'v'});
        cases.push_back({"huge text length", b});
    }
    {
        Bytes b = Header(2, 1);
        // A version 2 old-layout table claiming 0x10000000 pairs.
        b.Str("Old").U32(0x10000000).Str("a").Str("b");
        cases.push_back({"huge old-layout count", b});
    }
    {
        // Three tables are declared, but only the table One is present.
        Bytes b = Header(3, 3);
        b.Str("One").SimpleBody({{0, {"kept"}}});
        cases.push_back({"file ends before the second table", b});
    }
    {
        Bytes b = Header(4, 2);
        b.U32(0).Str("One").SimpleBody({{0, {"kept"}}});
        // Format 1, one set, two entries, set id 0, then only one text.
        b.U32(0).Str("Two").U32(1).U32(1).U32(2).U32(0).Str("a"); // second text missing
        cases.push_back({"text cut off", b});
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Loaded file(c.bytes);
        EXPECT_FALSE(file.ok);
        EXPECT_TRUE(log.Contains("[Error]Database::Load"));
        EXPECT_FALSE(file.stream.IsOpen());
        // Only the last two cases have a table One; where it exists it keeps its text.
        if (Table* one = file.db.FindTable("One"))
        {
            EXPECT_EQ(one->GetText(0), "kept");
        }
        // A damaged table keeps no more entries than a plausible count claims.
        for (const auto& [name, table] : file.db.Tables())
            EXPECT_LE(table->GetCount(), 2u);
    }
}

// A file cut at any byte keeps every text that lies wholly before the cut; the rest
// of a set already begun reads as empty, and the load still fails with a message.
TEST(DatabaseTest, CutFileKeepsWhatWasReadBeforeTheCut)
{
    struct tText
    {
        const char* table;
        uint32_t set;
        int32_t entry; // index, or key for the key table
        std::string text;
        // Filled while the file is built: the file size just after this text was appended.
        size_t end = 0; // offset just past the text in the file
    };
    std::vector<tText> texts = {
        {"GUI", 3, 0, "Start"},         {"GUI", 3, 1, "Options"},   {"GUI", 3, 2, "Quit"},
        {"GUI", 5, 0, "Starten"},       {"GUI", 5, 1, "Optionen"},  {"GUI", 5, 2, "Beenden"},
        {"Story", 3, 12, "A door"},     {"Story", 3, 40, "A lamp"}, {"Story", 5, 12, "Eine Tuer"},
        {"Story", 5, 40, "Eine Lampe"},
    };
    Bytes b = Header(4, 2);
    // GUI: a simple table with two sets of three entries each.
    b.U32(0).Str("GUI").U32(SimpleTable::BodyFormat).U32(2).U32(3);
    for (uint32_t set : {3u, 5u})
    {
        b.U32(set);
        for (tText& t : texts)
            if (t.table == std::string("GUI") && t.set == set)
                t.end = b.Str(t.text).data.size();
    }
    // Story: a key table with two sets of two keys each, every key followed by its text.
    b.U32(1).Str("Story").U32(KeyTable::BodyFormat).U32(2).U32(2);
    for (uint32_t set : {3u, 5u})
    {
        b.U32(set);
        for (tText& t : texts)
            if (t.table == std::string("Story") && t.set == set)
                t.end = b.Str(std::to_string(t.entry)).Str(t.text).data.size();
    }
    // The uncut file must load, otherwise the failures below would prove nothing.
    ASSERT_TRUE(Loaded(b).ok);

    // Cuts begin after the header, so every cut falls inside the tables.
    const size_t headerEnd = Header(4, 2).data.size();
    // Every length from the end of the header up to one byte short of the whole file.
    for (size_t cut = headerEnd; cut < b.data.size(); ++cut)
    {
        SCOPED_TRACE(::testing::Message() << "cut at " << cut << " of " << b.data.size());
        Bytes shortened;
        shortened.data.assign(b.data.begin(), b.data.begin() + static_cast<std::ptrdiff_t>(cut));
        LogCapture log;
        Loaded file(shortened);
        EXPECT_FALSE(file.ok);
        EXPECT_TRUE(log.Contains("[Error]Database::Load"));
        for (const tText& t : texts)
        {
            SCOPED_TRACE(t.text);
            Table* table = file.db.FindTable(t.table);
            // A text counts as whole when its last byte lies before the cut.
            const bool whole = t.end <= cut;
            // A table or set that was never created can hold no whole text.
            if (table == nullptr || !table->HasSet(t.set))
            {
                EXPECT_FALSE(whole);
                continue;
            }
            // A simple table that was begun holds all three entries, with empty texts after the
            // cut.
            if (table->GetType() == 0)
            {
                EXPECT_EQ(table->GetCount(), 3u);
            }
            EXPECT_EQ(table->GetText(t.entry, t.set), whole ? t.text : std::string());
        }
    }
}

TEST(DatabaseTest, NegativeTableCountMeansNoTables)
{
    // A negative table count reads as no tables and still loads successfully.
    Loaded file(Header(4, -5));
    EXPECT_TRUE(file.ok);
    EXPECT_TRUE(file.db.Tables().empty());
}
