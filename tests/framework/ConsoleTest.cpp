// The development console: history, line editing, the commands of an entered line,
// showing and hiding, drawing.
#include "framework/Console.h"

#include "framework/LocalRegistry.h"
#include "framework/RecordingRenderer.h"
#include "interfaces/XInput.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
// Input stub that counts Initialize and Release calls and keeps the window passed to Initialize,
// so the toggle test can check that the console gives input up when shown and starts it again with
// the host's window when hidden. Every key and mouse query reports nothing pressed.
class CountingInput : public XInput
{
public:
    int initialized = 0;
    int released = 0;
    void* window = nullptr;
    bool Initialize(Brellik::IEnvironment*, void* w) override
    {
        ++initialized;
        window = w;
        return true;
    }
    void Release() override { ++released; }
    bool UseAlternativeKeys() override { return false; }
    tKeyObject PressedKey() override { return 0; }
    bool IsRawKeyDown(int) override { return false; }
    bool WasRawKeyPressed(int) override { return false; }
    tKeyObject KeyFromCode(int code) override { return static_cast<tKeyObject>(code); }
    bool IsKeyDown(tKeyObject) override { return false; }
    bool WasKeyPressed(tKeyObject) override { return false; }
    void ConsumeKeyPress() override {}
    bool IsShiftDown() override { return false; }
    bool IsCtrlDown() override { return false; }
    int MouseX() override { return 0; }
    int MouseY() override { return 0; }
    tPoint MousePosition(tPoint& point) override { return point; }
    int MouseButtons() override { return 0; }
    std::string KeyName(tKeyObject) override { return ""; }
    void Update(float) override {}
};

// Console host that records each request the console makes: invalidations, quits, lines sent and
// renderer switches. A test can set the client height and the renderer per case.
class Host : public IConsoleHost
{
public:
    // Left null unless a test sets it, so the console runs its paths without a renderer.
    // LineEditing counts the invalidations on that path.
    XRenderer* renderer = nullptr;
    CountingInput input;
    Brellik::LocalRegistry registry;
    int invalidated = 0;
    int quits = 0;
    int height = 600;
    std::vector<std::string> sent;
    std::vector<std::string> switched;
    Console* console = nullptr;

    XRenderer* ConsoleRenderer() override { return renderer; }
    XInput* ConsoleInput() override { return &input; }
    Brellik::IEnvironment* ConsoleEnvironment() override { return nullptr; }
    // Hands back the host itself as the window, so the toggle test can compare the window that
    // input was started with against &host.
    void* ConsoleWindow() override { return this; }
    void InvalidateConsoleWindow() override { ++invalidated; }
    int ConsoleClientHeight() override { return height; }
    // Like the frame: the line comes back as frame event 6.
    void SendConsoleLine(const std::string& line) override
    {
        sent.push_back(line);
        // Feeds the line straight back into the console, so the console pointer must be set before
        // any line is entered. The fixture's constructor sets it.
        console->ExecuteConsoleLine(line);
    }
    void QuitFromConsole() override { ++quits; }
    Brellik::LocalRegistry* ConsoleRegistry() override { return &registry; }
    bool SwitchRendererFromConsole(const std::string& library) override
    {
        switched.push_back(library);
        return true;
    }
};

class ConsoleFixture : public ::testing::Test
{
protected:
    ConsoleFixture()
    {
        // The wiring runs both ways: the console calls the host, and the host's SendConsoleLine
        // calls the console.
        host.console = &console;
        console.SetConsoleHost(&host);
    }
    void Type(const std::string& text)
    {
        // Going through unsigned char keeps bytes above 0x7F from turning into negative codes.
        // Type passes single bytes only, so wide characters are given to ConsoleChar directly.
        for (unsigned char c : text)
            console.ConsoleChar(c);
    }

    Console console;
    Host host;
};
} // namespace

TEST_F(ConsoleFixture, HistoryKeepsTheLast49Lines)
{
    for (int i = 1; i <= 60; ++i)
        console.Print("line %d", i);
    ASSERT_EQ(console.History().size(), 49u);
    EXPECT_EQ(console.History().front(), "line 12");
    EXPECT_EQ(console.History().back(), "line 60");

    // A 5000-character line is stored cut to its first 3000 characters.
    console.Print("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(console.History().back().size(), 3000u);
}

TEST_F(ConsoleFixture, LineEditing)
{
    // Backspace on an empty line must do nothing, and 0x1F is rejected as a control character, so
    // only "ab" remains.
    console.ConsoleChar(8); // backspace on an empty line
    Type("ab\x1f");         // control characters are not taken
    EXPECT_EQ(console.ConsoleLine(), "ab");
    console.ConsoleChar(0x00E9); // é
    console.ConsoleChar(0xD83D); // a character outside the BMP in two halves
    console.ConsoleChar(0xDE00);
    EXPECT_EQ(console.ConsoleLine(), "ab\xC3\xA9\xF0\x9F\x98\x80");
    // Each backspace removes one whole character (all of its UTF-8 bytes), not one byte. Two
    // presses take off the pair-built character and then é.
    console.ConsoleChar(8);
    console.ConsoleChar(8);
    EXPECT_EQ(console.ConsoleLine(), "ab");
    console.ConsoleChar(13);
    EXPECT_EQ(console.ConsoleLine(), "");
    EXPECT_EQ(host.sent, (std::vector<std::string>{"ab"}));
    // Ten calls to ConsoleChar: backspace, a, b, 0x1F, é, the two surrogate halves, two backspaces
    // and Enter. Each call invalidates the window, including the rejected control character and
    // the lone first half.
    EXPECT_EQ(host.invalidated, 10); // once per character without a renderer
}

TEST_F(ConsoleFixture, EnteredLines)
{
    struct Case
    {
        const char* line;
        int quits;
        const char* printed; // the last history line afterwards, "" for none
    };
    host.registry.SetValue("A.Key", "1");
    // Rows with no print keep the previous row's last history line. "Quit" and "quit " do not
    // match because matching is case- and space-exact. "=40" has an empty key and is dropped.
    // "a=b=c" splits at the first '='. A bare "SwitchRenderer" switches nothing.
    const Case cases[] = {
        {"Quit", 0, ""},
        {"quit ", 0, ""},
        {"=40", 0, ""},
        {"FX.Volume=40", 0, "FX.Volume set to 40"},
        {"a=b=c", 0, "a set to b=c"},
        {"quit", 1, "a set to b=c"},
        {"SwitchRenderer GfxCore.dll", 1, "a set to b=c"},
        {"SwitchRenderer", 1, "a set to b=c"},
        {"reset", 1, "a=b=c"}, // contains "set": the registry in key order, last key "a"
    };
    // All cases share one console and registry, so quits and history build up from row to row.
    for (const Case& c : cases)
    {
        Type(c.line);
        console.ConsoleChar(13);
        EXPECT_EQ(host.quits, c.quits) << c.line;
        EXPECT_EQ(console.History().empty() ? "" : console.History().back(), c.printed) << c.line;
    }
    EXPECT_EQ(host.registry.GetInt("FX.Volume"), 40);
    EXPECT_EQ(host.registry.GetValue("a"), "b=c");
    EXPECT_FALSE(host.registry.HasValue(""));
    EXPECT_EQ(host.switched, (std::vector<std::string>{"GfxCore.dll"}));
    // The last three history lines are the listing. It is sorted by byte order, so upper-case keys
    // come before "a".
    const std::vector<std::string> listing(std::prev(console.History().end(), 3), console.History().end());
    EXPECT_EQ(listing, (std::vector<std::string>{"A.Key=1", "FX.Volume=40", "a=b=c"}));
}

TEST_F(ConsoleFixture, ToggleReleasesAndRestoresInput)
{
    // Showing the console releases input once and invalidates once. The Print checks that the
    // history survives hiding it again.
    console.ToggleConsole();
    EXPECT_TRUE(console.IsConsoleVisible());
    EXPECT_EQ(host.input.released, 1);
    EXPECT_EQ(host.invalidated, 1);
    console.Print("kept");
    console.ToggleConsole();
    EXPECT_FALSE(console.IsConsoleVisible());
    EXPECT_EQ(host.input.initialized, 1);
    EXPECT_EQ(host.input.window, &host);
    EXPECT_EQ(console.History().back(), "kept");
}

TEST_F(ConsoleFixture, DrawingMakesTheFontFirstThenFillsThePanelBelowTheStatusLine)
{
    RecordingRenderer renderer;
    host.renderer = &renderer;
    host.height = 100;
    // Twelve lines are printed, but only three fit the 100-pixel-high client below the status
    // line.
    for (int i = 1; i <= 12; ++i)
        console.Print("l%d", i);
    Type("abc");

    // The first draw only creates the font and draws nothing else.
    console.DrawConsole(renderer);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"CreateDefaultFont"}));
    renderer.Clear();
    // The panel is 100 - 30 = 70 high. History lines step up by 14 pixels (64, 50, 36). The next
    // one would sit at 22, above the panel's top of 30, so l9 and older are not drawn. The input
    // line shows a trailing "_".
    console.DrawConsole(renderer);
    // An opaque panel from y 30 (below the status line) to the bottom; the input line
    // at 80, the history from 64 upwards, nothing above the panel's top.
    EXPECT_EQ(renderer.calls,
              (std::vector<std::string>{"FillRect 0,30 800x70 FF101018", "DrawMode 3",
                                        "DrawText 4,64 \"l12\" FFFFFFFF 0", "DrawText 4,50 \"l11\" FFFFFFFF 0",
                                        "DrawText 4,36 \"l10\" FFFFFFFF 0", "DrawText 4,80 \"abc_\" FFFFFFFF 0"}));
    EXPECT_EQ(Console::PanelColor >> 24, 0xFFu); // opaque: nothing below can be read

    // Forgetting the font makes the next draw recreate it and again draw nothing else.
    console.ForgetConsoleFont();
    renderer.Clear();
    console.DrawConsole(renderer);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"CreateDefaultFont"}));
}

TEST_F(ConsoleFixture, HelpListsEveryCommandOnALineOfItsOwn)
{
    // "Help" is not a command (matching is case-exact) and prints nothing.
    Type("Help");
    console.ConsoleChar(13);
    EXPECT_TRUE(console.History().empty());

    Type("help");
    console.ConsoleChar(13);
    const std::vector<std::string> printed(console.History().begin(), console.History().end());
    for (const char* command : {"KEY=VALUE", "set", "SwitchRenderer", "help", "quit"})
    {
        const auto found = std::find_if(printed.begin(), printed.end(), [command](const std::string& line)
                                        { return line.rfind(std::string(command) + " ", 0) == 0 && line.find(" - ") != std::string::npos; });
        EXPECT_NE(found, printed.end()) << command;
    }
    EXPECT_TRUE(host.registry.GetValues().empty()); // listed, not run
    EXPECT_EQ(host.quits, 0);
}

TEST_F(ConsoleFixture, CommandsReachTheDerivedHandlerAsTokens)
{
    // Override of HandleCommand that records each token as "kind:text", to show what
    // ProcessCommand hands to a derived class.
    struct Derived : Console
    {
        std::vector<std::string> texts;
        void HandleCommand(const Brellik::CTokenizer::TokenList& tokens, const std::string&) override
        {
            for (const auto& t : tokens)
                texts.push_back(std::to_string(t.kind) + ":" + t.text);
        }
    } derived;
    // "set x 5" gives three tokens. The test checks x as kind 1 and 5 as kind 2, and checks only
    // that "set" is not kind 1.
    derived.ProcessCommand("set x 5");
    ASSERT_EQ(derived.texts.size(), 3u);
    EXPECT_EQ(derived.texts[1], "1:x");
    EXPECT_EQ(derived.texts[2], "2:5");
    EXPECT_NE(derived.texts[0].substr(0, 2), "1:"); // "set" is a keyword, not an identifier
}
