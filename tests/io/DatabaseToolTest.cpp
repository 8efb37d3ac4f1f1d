// The dbtool command: a source built into a database file loads in the engine,
// dumps back to a source that builds the very same file, and bad input fails.
#include "common/ChildProcess.h"
#include "common/ToolPath.h"
#include "io/Database.h"
#include "io/FileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
// Resolved once for the whole file; SetUp skips every test in the fixture when nothing exists at
// this path.
const std::string kTool = ToolPath("dbtool");

// Fixture giving each test an empty working folder for the tool's input and output files, removed
// again after the test.
class DatabaseToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves folder empty, and TearDown checks for exactly that before removing
        // anything.
        if (!std::filesystem::exists(kTool))
            GTEST_SKIP() << "dbtool is not built";
        // The name depends only on the process id, so every test in one run uses the same path;
        // TearDown removing it after each test is what keeps one test's files out of the next.
        folder = std::filesystem::temp_directory_path() / ("dbtool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // The ofstream is a temporary, so it is flushed and closed at the end of this statement and
    // the tool sees the whole file when given the returned path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    // Reads the file as raw bytes with no line-end translation, so two built databases can be
    // compared byte for byte.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Runs the tool; its standard output in `out` (errors dropped), the exit code
    // returned, -1 when it could not be started or did not end.
    static int Run(std::vector<std::string> arguments, std::string& out)
    {
        arguments.insert(arguments.begin(), kTool);
        const TestSupport::tProgramRun run =
            TestSupport::RunProgram(arguments, {}, 60000, TestSupport::Streams::Separate);
        out = run.Output;
#ifdef _WIN32
        // Windows' text-mode output ends its lines with CR LF.
        for (size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at))
            out.erase(at, 1);
#endif
        return run.Started && !run.TimedOut ? run.ExitCode : -1;
    }

    // Empty until SetUp gets past the skip check.
    std::filesystem::path folder;
};

// Source built by the tests: tables and sets are out of order, and Story's set 2 lacks a key that
// set 1 has. One Entry has no Text and one uses TextHex. Texts carry entities, non-ASCII letters
// and edge spaces, and one table is empty. Key 4294967293 is 2^32 - 3.
const char* kSource = R"(<?xml version="1.0"?>
<!-- every kind of table and text -->
<Database Reserved="7">
 <Table Name="Story" Kind="Key">
  <Set Id="2">
   <Key Key="12" Text="zwölf &amp; mehr"/>
  </Set>
  <Set Id="1">
   <Key Key="12" Text="twelve"/>
   <Key Key="4294967293" Text="minus three"/>
  </Set>
 </Table>
 <Table Name="GUI" Kind="Simple">
  <Set Id="1">
   <Entry Text="Start"/>
   <Entry Text="&lt;b&gt; &quot;quoted&quot; &apos;x&apos;"/>
   <Entry TextHex="0D0A41"/>
   <Entry/>
  </Set>
  <Set Id="3">
   <Entry Text="Starten"/>
   <Entry Text="  spaces  "/>
   <Entry Text="&amp;lt;"/>
   <Entry Text="x"/>
  </Set>
 </Table>
 <Table Name="Empty" Kind="Simple"/>
</Database>
)";

// Dump expected of the built file: no declaration or comment, tables sorted by name and sets by
// id. The bare Entry is written as Text="", and Story's set 2 gains key 4294967293 with empty
// text. Entities are escaped again, so &amp;lt; stays as it was.
const char* kDump = R"(<Database Reserved="7">
 <Table Name="Empty" Kind="Simple"/>
 <Table Name="GUI" Kind="Simple">
  <Set Id="1">
   <Entry Text="Start"/>
   <Entry Text="&lt;b&gt; &quot;quoted&quot; &apos;x&apos;"/>
   <Entry TextHex="0D0A41"/>
   <Entry Text=""/>
  </Set>
  <Set Id="3">
   <Entry Text="Starten"/>
   <Entry Text="  spaces  "/>
   <Entry Text="&amp;lt;"/>
   <Entry Text="x"/>
  </Set>
 </Table>
 <Table Name="Story" Kind="Key">
  <Set Id="1">
   <Key Key="12" Text="twelve"/>
   <Key Key="4294967293" Text="minus three"/>
  </Set>
  <Set Id="2">
   <Key Key="12" Text="zwölf &amp; mehr"/>
   <Key Key="4294967293" Text=""/>
  </Set>
 </Table>
</Database>
)";
} // namespace

TEST_F(DatabaseToolTest, BuildDumpBuildRoundTrip)
{
    std::string out;
    ASSERT_EQ(Run({"build", Write("src.xml", kSource), Path("a.db")}, out), 0);

    // The engine reads what the tool wrote.
    Brellik::IO::FileStream stream(Path("a.db"), IIOStream::OpenRead);
    Brellik::Database::Database db;
    ASSERT_TRUE(db.Load(stream));
    EXPECT_EQ(db.GetReserved(), 7u);
    Brellik::Database::Table* gui = db.FindTable("GUI");
    ASSERT_NE(gui, nullptr);
    // GetText takes a zero-based entry index and then a set id; with the set left out this data
    // gives set 1, so index 1 is the second entry of set 1.
    EXPECT_EQ(gui->GetText(1), "<b> \"quoted\" 'x'");
    // TextHex bytes arrive unchanged, so CR LF survives as two bytes.
    EXPECT_EQ(gui->GetText(2), "\r\nA");
    EXPECT_EQ(gui->GetText(1, 3), "  spaces  ");
    // Entities decode once: &amp;lt; becomes the four characters &lt;.
    EXPECT_EQ(gui->GetText(2, 3), "&lt;");
    Brellik::Database::Table* story = db.FindTable("Story");
    ASSERT_NE(story, nullptr);
    // In a Key table the first argument is the key: -3 as a 32-bit value is 4294967293.
    EXPECT_EQ(story->GetText(-3), "minus three");
    EXPECT_EQ(story->GetText(12, 2), "zwölf & mehr");

    ASSERT_EQ(Run({"dump", Path("a.db")}, out), 0);
    EXPECT_EQ(out, kDump);
    Write("dump.xml", out);
    ASSERT_EQ(Run({"build", Path("dump.xml"), Path("b.db")}, out), 0);
    // Building the dump again must give a byte-identical file, so the dump keeps everything the
    // build stores.
    EXPECT_EQ(ReadFile(Path("b.db")), ReadFile(Path("a.db")));
}

// Files of older versions dump too (old layout: set 0).
TEST_F(DatabaseToolTest, DumpsOlderVersions)
{
    // u32 gives four little-endian bytes, e.g. 0x1234 becomes 34 12 00 00; str prefixes a string
    // with its length as such a word.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto str = [&](const std::string& s) { return u32(static_cast<uint32_t>(s.size())) + s; };
    const std::string v1 = u32(0x1234) + u32(1) + u32(1) + str("Old") + u32(1) + str("kept") + str("dropped");
    std::string out;
    ASSERT_EQ(Run({"dump", Write("v1.db", v1)}, out), 0);
    // Only "kept" appears: the older file yields one set with id 0 and Reserved 0, and the
    // trailing "dropped" string is left out of the dump.
    EXPECT_EQ(out, "<Database Reserved=\"0\">\n <Table Name=\"Old\" Kind=\"Simple\">\n  <Set Id=\"0\">\n"
                   "   <Entry Text=\"kept\"/>\n  </Set>\n </Table>\n</Database>\n");
}

TEST_F(DatabaseToolTest, BadInputFails)
{
    // Each source is invalid in one way: an unknown Kind, or sets of one Simple table with
    // different entry counts. Others hold a repeated non-numeric key, a repeated set id, a set id
    // of 2^32, a misspelt attribute, a hex name with a non-hex digit or a repeated table name. The
    // last two have an unclosed root and a wrong root element.
    const char* sources[] = {
        "<Database><Table Name=\"A\" Kind=\"Odd\"/></Database>",
        "<Database><Table Name=\"A\" Kind=\"Simple\"><Set Id=\"1\"><Entry Text=\"a\"/></Set><Set Id=\"2\"/></Table></Database>",
        "<Database><Table Name=\"A\" Kind=\"Key\"><Set Id=\"1\"><Key Key=\"a\"/><Key Key=\"a\"/></Set></Table></Database>",
        "<Database><Table Name=\"A\" Kind=\"Key\"><Set Id=\"1\"/><Set Id=\"1\"/></Table></Database>",
        "<Database><Table Name=\"A\" Kind=\"Key\"><Set Id=\"4294967296\"/></Table></Database>",
        "<Database><Table Name=\"A\" Kind=\"Simple\"><Set Id=\"1\"><Entry Txt=\"a\"/></Set></Table></Database>",
        "<Database><Table NameHex=\"4G\" Kind=\"Simple\"/></Database>",
        "<Database><Table Name=\"A\" Kind=\"Simple\"/><Table Name=\"A\" Kind=\"Key\"/></Database>",
        "<Database>",
        "<Tables/>",
    };
    std::string out;
    for (const char* source : sources)
    {
        SCOPED_TRACE(source);
        // Every failed build exits with 1 and must leave no output file; bad.db is reused each
        // round, so a leftover from one source would fail the next check.
        EXPECT_EQ(Run({"build", Write("bad.xml", source), Path("bad.db")}, out), 1);
        EXPECT_FALSE(std::filesystem::exists(Path("bad.db")));
    }
    // A 16-byte file the tool cannot read must fail to dump with exit code 1.
    EXPECT_EQ(Run({"dump", Write("bad.db", std::string("\x34\x12\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\x7f", 16))},
                  out), 1);
    EXPECT_EQ(Run({"dump", Path("missing.db")}, out), 1);
    // An unknown command exits with 2, apart from the 1 for bad input.
    EXPECT_EQ(Run({"frobnicate"}, out), 2);
}
