// The end screen "GSDone" and the credits screen "GSCredits": their texts, the one
// menu entry and the way back to the main menu.
#include "game/CGSCredits.h"
#include "game/CGSDone.h"

#include "game/PlayTestSupport.h"
#include "io/ByteBuffer.h"
#include "io/Database.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace PlayTest;
using Lines = std::vector<std::string>;

namespace
{
// Counts the "App.ChangeState" events posted on the queue.
struct ChangeRecorder : IGlobalEventListener
{
    // Set by the fixture before the recorder is added as a listener; ProcessEvent dereferences it,
    // so it must be set before any event is delivered.
    IEventQueue* queue = nullptr;
    Lines texts;
    void ProcessEvent(const tGlobalEvent& event) override
    {
        // The event type is looked up by name for each delivered event, and only matching events
        // have their Text kept, in delivery order.
        if (event.Type == queue->FindEvent("App.ChangeState"))
            texts.push_back(event.Text);
    }
};

// The parameter is the state name to push, so one test body covers both screens, each instance
// with its own rig and recorder.
class EndScreens : public ::testing::TestWithParam<const char*>
{
protected:
    EndScreens()
    {
        recorder.queue = &rig.queue;
        rig.queue.AddListener(&recorder);
    }
    // Removing the listener in the destructor body runs before either member is destroyed, so the
    // queue never keeps a pointer to a destroyed recorder.
    ~EndScreens() override { rig.queue.RemoveListener(&recorder); }

    // Declared before the recorder, so the rig and its queue are destroyed after it.
    GameRig rig;
    ChangeRecorder recorder;
};
} // namespace

TEST(EndScreenTexts, DoneThanksThePlayer)
{
    GameRig rig;
    ASSERT_NE(rig.Push("GSDone"), nullptr);
    // Drops the calls made while pushing, so only what Display draws is compared.
    rig.renderer.Clear();
    rig.manager.TopState()->Display(rig.renderer);
    // The whole list is compared, so an extra, missing or reordered draw call fails.
    EXPECT_EQ(rig.renderer.calls, (Lines{
                                      "DrawMode 6",
                                      "DrawText 40,40 \"That's it for the preview\" FFA0A0A0 0",
                                      "DrawText 50,70 \"Thanks for playing!\" FFFFFFFF 0",
                                      // 250 + (600 - 40) / 2, centred: 400 - 12 * 8 / 2
                                      "DrawText 352,530 \"Back to Menu\" FF808080 0",
                                  }));
}

TEST(EndScreenTexts, CreditsListHeadingsAndAttributions)
{
    GameRig rig;
    ASSERT_NE(rig.Push("GSCredits"), nullptr);
    rig.renderer.Clear();
    rig.manager.TopState()->Display(rig.renderer);
    const Lines& calls = rig.renderer.calls;
    // Twelve calls: the DrawMode call, ten text rows and the menu entry.
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_EQ(calls.front(), "DrawMode 6");
    struct Row
    {
        int x, y;
        const char* color;
    };
    // Rows at x 40 are the four grey headings and rows at x 50 the six white attributions.
    const Row rows[] = {{40, 40, "FFA0A0A0"},  {50, 70, "FFFFFFFF"},  {50, 95, "FFFFFFFF"},
                        {50, 120, "FFFFFFFF"}, {40, 180, "FFA0A0A0"}, {50, 210, "FFFFFFFF"},
                        {40, 270, "FFA0A0A0"}, {50, 300, "FFFFFFFF"}, {40, 360, "FFA0A0A0"},
                        {50, 390, "FFFFFFFF"}};
    const char* headings[] = {"Music:", "Some Sound Effects:", "Code:", "Competition:"};
    int heading = 0;
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        // The index is shifted by one because the DrawMode call comes first.
        const std::string& call = calls[i + 1];
        const std::string start =
            "DrawText " + std::to_string(rows[i].x) + "," + std::to_string(rows[i].y) + " \"";
        // rfind with start position 0 returns 0 only when the call begins with the expected
        // prefix.
        EXPECT_EQ(call.rfind(start, 0), 0u) << call;
        EXPECT_NE(call.find(std::string("\" ") + rows[i].color + " 0"), std::string::npos) << call;
        if (rows[i].x == 40)
        {
            EXPECT_EQ(call, start + headings[heading++] + "\" FFA0A0A0 0");
        }
        else
        {
            // Only the length of an attribution is checked here; its text comes from the text
            // database, as the next test shows.
            EXPECT_GT(call.size(), start.size() + 20) << "an attribution line: " << call;
        }
    }
    EXPECT_EQ(calls.back(), "DrawText 352,530 \"Back to Menu\" FF808080 0");
}

TEST(EndScreenTexts, CreditsTakeTheirAttributionsFromTheTextDatabase)
{
    GameRig rig;
    // A database file with one key table "Credits" of six entries, keys 0 ... 5.
    Brellik::Database::KeyTable credits;
    credits.AddSet(1);
    for (int i = 0; i < 6; ++i)
        credits.SetKeyText(std::to_string(i), "Entry " + std::to_string(i), 1);
    MemoryStream out;
    out.Open(nullptr, 0, IIOStream::OpenWrite);
    const std::string name = "Credits";
    // The header goes out as 32-bit values, then the table name's bytes, then the key table's
    // body, and is read back from the same bytes.
    for (uint32_t field :
         {Brellik::Database::Database::Magic, 4u, 0u, 1u, 1u, static_cast<uint32_t>(name.size())})
        out.WriteU32(field);
    out.Write(name.data(), static_cast<uint32_t>(name.size()));
    credits.SaveBody(out);
    const ByteBuffer& bytes = out.OwnBuffer();
    MemoryStream in;
    in.Open(bytes.Data(), static_cast<uint32_t>(bytes.Size()), IIOStream::OpenRead);
    // The text database belongs to the framework registered as "GlobalRegistry", not to this rig,
    // so it is cleared at the end of the test.
    auto* frame = Brellik::GetEnvironment().GetServiceAs<Brellik::Gamebase::Framework>("GlobalRegistry");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->TextDatabase().Load(in));

    // The screen is pushed only after the database is loaded, so it takes its attributions from
    // the new table.
    ASSERT_NE(rig.Push("GSCredits"), nullptr);
    rig.renderer.Clear();
    rig.manager.TopState()->Display(rig.renderer);
    // Entries 0 to 5 fill the six attribution rows in key order, at the same positions as the
    // default lines.
    EXPECT_EQ(rig.renderer.Matching("DrawText 50,"),
              (Lines{"DrawText 50,70 \"Entry 0\" FFFFFFFF 0", "DrawText 50,95 \"Entry 1\" FFFFFFFF 0",
                     "DrawText 50,120 \"Entry 2\" FFFFFFFF 0", "DrawText 50,210 \"Entry 3\" FFFFFFFF 0",
                     "DrawText 50,300 \"Entry 4\" FFFFFFFF 0", "DrawText 50,390 \"Entry 5\" FFFFFFFF 0"}));
    // The headings are not read from the table and stay as before.
    EXPECT_EQ(rig.renderer.Matching("DrawText 40,360"), Lines{"DrawText 40,360 \"Competition:\" FFA0A0A0 0"});
    frame->TextDatabase().Clear();
}

TEST_P(EndScreens, EscapeOrChoosingTheEntryLeadsBackToTheMenuOnce)
{
    const int escape = 1, space = 57, enter = 28;
    struct Case
    {
        const char* what;
        std::vector<int> raw;
        bool action;
    };
    // Each case presses raw keys, the action binding, or two keys in the same frame.
    const Case cases[] = {
        {"Escape", {escape}, false},
        {"Space", {space}, false},
        {"Return", {enter}, false},
        {"bound Action", {}, true},
        {"Escape and Return together", {escape, enter}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        recorder.texts.clear();
        IGameState* screen = rig.Push(GetParam());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->Name, GetParam());
        // Nothing pressed: the screen stays.
        rig.manager.UpdateStates(0.05f);
        rig.queue.ProcessEvents();
        EXPECT_TRUE(recorder.texts.empty());

        for (int code : c.raw)
            rig.input.Press(code);
        if (c.action)
            rig.input.PressBinding(Brellik::Gamebase::BINDING_ACTION);
        // Two updates before the events are delivered: still one request.
        rig.manager.UpdateStates(0.05f);
        rig.manager.UpdateStates(0.05f);
        rig.input.NextFrame();
        rig.queue.ProcessEvents();
        EXPECT_EQ(recorder.texts, Lines{"GSMenu"});
        EXPECT_EQ(rig.TopName(), "GSMenu");
        // Empties the state stack so the next case starts from a fresh push.
        rig.manager.PopAllStates();
    }
}

// Runs the test once for each of the two screen names.
INSTANTIATE_TEST_SUITE_P(BothScreens, EndScreens, ::testing::Values("GSDone", "GSCredits"));
