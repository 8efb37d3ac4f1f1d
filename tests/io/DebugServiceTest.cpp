/*
 * Checks DebugService's per-channel switches: each channel name carries a shown flag, whose text
 * reaches the log that LogCapture records, and a file flag, whose text is appended to log.txt in
 * the program folder. Either enabling call creates the channel, and names are case-sensitive. Log
 * sends its text literally, while LogF formats and cuts long results and writes nothing unless the
 * channel is shown. ApplyCommandLineArgument parses /log: and /logtofile: lists, where "all"
 * covers kChannelNames and an unknown name is reported but still enabled. The DebugServiceFile
 * fixture points the program folder at a temporary folder so log.txt can be read back.
 */
#include "io/DebugService.h"
#include "common/LogCapture.h"
#include "io/AppPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using Brellik::Debug::DebugService;

namespace
{
// Points the program folder (where log.txt goes) at a fresh temporary folder.
class DebugServiceFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place and creates the folder, so the pattern must be a
        // writable array.
        char pattern[] = "/tmp/vantor-debugservice-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        SetAppDirectory(folder);
    }
    void TearDown() override
    {
        // The log goes first because rmdir removes only an empty folder.
        unlink(LogPath().c_str());
        rmdir(folder.c_str());
        SetAppDirectory(""); // back to the program's own folder
    }
    std::string LogPath() const { return folder + "/log.txt"; }
    bool LogExists() const { return access(LogPath().c_str(), F_OK) == 0; }
    std::string ReadLog() const
    {
        std::ifstream in(LogPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
};
} // namespace

TEST(DebugService, ChannelsAreCreatedByEitherFlag)
{
    DebugService debug;
    EXPECT_FALSE(debug.IsChannelEnabled("Render"));
    EXPECT_FALSE(debug.IsChannelFileEnabled("Render"));
    // The file flag alone creates the channel without showing it.
    debug.EnableChannelFile("Render", true);
    EXPECT_FALSE(debug.IsChannelEnabled("Render"));
    EXPECT_TRUE(debug.IsChannelFileEnabled("Render"));
    debug.EnableChannel("Render", true);
    // Clearing one flag leaves the other as it was.
    debug.EnableChannelFile("Render", false);
    EXPECT_TRUE(debug.IsChannelEnabled("Render"));
    EXPECT_FALSE(debug.IsChannelFileEnabled("Render"));
    // Names match case-sensitively.
    EXPECT_FALSE(debug.IsChannelEnabled("render"));
}

TEST(DebugService, ShownChannelSendsTextLiterallyAtInformationLevel)
{
    DebugService debug;
    LogCapture log;
    debug.Log("Net", "dropped");
    debug.LogF("Net", "%d", 1);
    EXPECT_TRUE(log.Lines().empty()); // absent channel

    debug.EnableChannel("Net", true);
    // Log does not format: %s arrives as written.
    debug.Log("Net", "50%s done");
    debug.LogF("Net", "x=%d", 5);
    // A 6000-character result comes out cut to 5000 characters.
    debug.LogF("Net", "%s", std::string(6000, 'a').c_str());
    ASSERT_EQ(log.Lines().size(), 3u);
    // Shown lines end in a single LF.
    EXPECT_EQ(log.Lines()[0], "50%s done\n");
    EXPECT_EQ(log.Lines()[1], "x=5\n");
    EXPECT_EQ(log.Lines()[2], std::string(5000, 'a') + "\n");
}

TEST_F(DebugServiceFile, FileChannelAppendsLines)
{
    {
        std::ofstream earlier(LogPath(), std::ios::binary);
        // Earlier content is kept: the file is appended to, and its lines end in CR LF, unlike the
        // shown ones.
        earlier << "earlier\r\n";
    }
    DebugService debug;
    LogCapture log;
    debug.EnableChannelFile("Save", true);
    debug.Log("Save", "first");
    debug.Log("Save", "second");
    EXPECT_EQ(ReadLog(), "earlier\r\nfirst\r\nsecond\r\n");
    EXPECT_TRUE(log.Lines().empty()); // not shown
}

TEST_F(DebugServiceFile, FormattedLogNeedsAShownChannel)
{
    DebugService debug;
    LogCapture log;
    debug.EnableChannelFile("Save", true);
    // A file-only channel drops LogF output completely; log.txt is not even created.
    debug.LogF("Save", "value %d", 3);
    EXPECT_FALSE(LogExists());
    EXPECT_TRUE(log.Lines().empty());

    debug.EnableChannel("Save", true);
    debug.LogF("Save", "value %d", 4);
    // Once shown, one LogF reaches both the file and the log.
    EXPECT_EQ(ReadLog(), "value 4\r\n");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"value 4\n"}));
}

TEST(DebugService, CommandLineSwitchesEnableChannels)
{
    DebugService debug;
    EXPECT_TRUE(debug.ApplyCommandLineArgument("/log:Render,Sound"));
    // The file switch also shows its channels, and empty items between commas are skipped.
    EXPECT_TRUE(debug.ApplyCommandLineArgument("/logtofile:Assets,,GUI"));
    // An empty list is still a recognised switch.
    EXPECT_TRUE(debug.ApplyCommandLineArgument("/log:"));
    // Unknown switches and a missing leading slash are refused.
    EXPECT_FALSE(debug.ApplyCommandLineArgument("/f"));
    EXPECT_FALSE(debug.ApplyCommandLineArgument("log:Other"));

    struct Case
    {
        const char* name;
        bool shown;
        bool file;
    };
    // The empty name never becomes a channel, though an empty item appeared in the list.
    for (const Case& c : {Case{"Render", true, false}, Case{"Sound", true, false}, Case{"Assets", true, true},
                          Case{"GUI", true, true}, Case{"", false, false}, Case{"Other", false, false}})
    {
        EXPECT_EQ(debug.IsChannelEnabled(c.name), c.shown) << c.name;
        EXPECT_EQ(debug.IsChannelFileEnabled(c.name), c.file) << c.name;
    }
}

TEST(DebugService, AllTurnsOnTheEngineChannelsAndUnknownNamesAreReported)
{
    DebugService debug;
    LogCapture log;
    // all enables each name in kChannelNames for showing only, without any report.
    EXPECT_TRUE(debug.ApplyCommandLineArgument("/log:all"));
    for (const char* name : Brellik::Debug::kChannelNames)
    {
        EXPECT_TRUE(debug.IsChannelEnabled(name)) << name;
        EXPECT_FALSE(debug.IsChannelFileEnabled(name)) << name;
    }
    EXPECT_TRUE(log.Lines().empty());

    // Sound is not among the engine names: it is reported in one line that names it and lists the
    // known names, yet it is still enabled.
    EXPECT_TRUE(debug.ApplyCommandLineArgument("/logtofile:states,Sound"));
    EXPECT_TRUE(debug.IsChannelFileEnabled("states"));
    EXPECT_TRUE(debug.IsChannelEnabled("Sound")); // a game's own channel still works
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("\"Sound\""), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("frame, plugins, states"), std::string::npos) << log.Lines()[0];
}
