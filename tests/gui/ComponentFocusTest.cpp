// Keyboard focus: focus by click, the focus notifications, keyboard navigation
// over tab stops (NextFocusable) and what hiding a focused component does.
#include "gui/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace GuiTest;

TEST(ComponentFocus, ClickFocusesTheComponentUnderTheMouseAndNotifiesBoth)
{
    ComponentContainer root;
    Recorder events;
    root.AddListener(&events);
    auto* a = new Probe(0, 0, 50, 50, 1);
    auto* b = new Probe(100, 0, 50, 50, 2);
    auto* noFocus = new Probe(200, 0, 50, 50, 3);
    noFocus->Flags |= CF_NO_CLICK_FOCUS;
    root.Add(a);
    root.Add(b);
    root.Add(noFocus);

    EXPECT_TRUE(Mouse(root, CET_LBUTTON_DOWN, 10, 10, MOUSE_LEFT));
    EXPECT_EQ(root.GetFocus(), a);
    EXPECT_TRUE(a->Flags & CF_FOCUSED);

    Recorder aOwn;
    a->AddListener(&aOwn);
    Mouse(root, CET_LBUTTON_DOWN, 110, 10, MOUSE_LEFT);
    EXPECT_EQ(root.GetFocus(), b);
    EXPECT_FALSE(a->Flags & CF_FOCUSED);
    EXPECT_TRUE(b->Flags & CF_FOCUSED);
    EXPECT_EQ(a->CountOf(CET_FOCUS_LOST), 1);
    EXPECT_EQ(b->CountOf(CET_FOCUS_GAINED), 1);
    // Broadcast for the old focus names the new one, and the other way round.
    const OutputEvent* lost = events.Last(OET_FOCUS_LOST);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->Component, a);
    EXPECT_EQ(lost->Param1, reinterpret_cast<intptr_t>(b));
    const OutputEvent* gained = events.Last(OET_FOCUS_GAINED);
    ASSERT_NE(gained, nullptr);
    EXPECT_EQ(gained->Component, b);
    EXPECT_EQ(gained->Param1, reinterpret_cast<intptr_t>(a));
    // The old focus's own listeners also hear the local copy with no successor.
    std::vector<intptr_t> lostParams;
    for (const OutputEvent& e : aOwn.events)
        if (e.Type == OET_FOCUS_LOST)
            lostParams.push_back(e.Param1);
    EXPECT_EQ(lostParams, (std::vector<intptr_t>{0, reinterpret_cast<intptr_t>(b)}));
    a->RemoveListener(&aOwn);

    // A component that takes no click focus leaves the focus alone; the right
    // button never reports handled.
    EXPECT_FALSE(Mouse(root, CET_RBUTTON_DOWN, 210, 10, MOUSE_RIGHT));
    EXPECT_EQ(root.GetFocus(), b);
    root.RemoveListener(&events);
}

TEST(ComponentFocus, ClickOnAChildFocusesTheChildNotTheParent)
{
    ComponentContainer root;
    auto* panel = new Probe(0, 0, 100, 100, 1);
    auto* inner = new Probe(10, 10, 20, 20, 2);
    root.Add(panel);
    panel->Add(inner);
    Mouse(root, CET_LBUTTON_DOWN, 15, 15, MOUSE_LEFT);
    EXPECT_EQ(root.GetFocus(), inner);
    Mouse(root, CET_LBUTTON_DOWN, 80, 80, MOUSE_LEFT);
    EXPECT_EQ(root.GetFocus(), panel);
}

TEST(ComponentFocus, DeletedOrDetachedComponentsNeverTakeTheFocus)
{
    ComponentContainer root;
    auto* a = new Probe(0, 0, 50, 50, 1);
    root.Add(a);
    Probe outsider(0, 0, 10, 10, 9);
    root.SetFocus(&outsider);
    EXPECT_EQ(root.GetFocus(), nullptr);
    root.Delete(a);
    root.SetFocus(a);
    EXPECT_EQ(root.GetFocus(), nullptr);
}

namespace
{
// A container with tab stops t1, t2, a plain group holding g1 (tab stop) and g2
// (tab stop), and t3, built by name.
struct TabFixture : ::testing::Test
{
    TabFixture()
    {
        screen = new Probe(0, 0, 400, 400, 100);
        root.Add(screen);
        auto add = [&](Component* parent, const std::string& name, int32_t id, bool tabStop)
        {
            auto* c = new Probe(0, 0, 10, 10, id);
            if (tabStop)
                c->Flags |= CF_TAB_STOP;
            parent->Add(c);
            byName[name] = c;
            return c;
        };
        add(screen, "t1", 1, true);
        add(screen, "t2", 2, true);
        Component* group = add(screen, "group", 3, false);
        add(group, "g1", 4, true);
        add(group, "g2", 5, true);
        add(screen, "t3", 6, true);
    }
    Component* Next(const std::string& from, bool backwards = false)
    {
        return screen->NextFocusable(from.empty() ? nullptr : byName[from], backwards);
    }
    ComponentContainer root;
    Component* screen;
    std::map<std::string, Component*> byName;
};
} // namespace

TEST_F(TabFixture, TabWalksTabStopsDepthFirstAndWrapsBothWays)
{
    const std::pair<const char*, const char*> forward[] = {
        {"", "t1"}, {"t1", "t2"}, {"t2", "g1"}, {"g1", "g2"}, {"g2", "t3"}, {"t3", "t1"},
    };
    for (const auto& [from, to] : forward)
    {
        SCOPED_TRACE(from);
        EXPECT_EQ(Next(from), byName[to]);
    }
    const std::pair<const char*, const char*> backward[] = {
        {"t3", "g2"},
        {"g2", "g1"},
        {"g1", "t2"},
        {"t1", "t3"},
    };
    for (const auto& [from, to] : backward)
    {
        SCOPED_TRACE(from);
        EXPECT_EQ(Next(from, true), byName[to]);
    }
}

TEST_F(TabFixture, DisabledHiddenAndDeletedTabStopsAreSkipped)
{
    byName["t2"]->Enable(false);
    byName["g1"]->Flags |= CF_HIDDEN;
    EXPECT_EQ(Next("t1"), byName["g2"]);
    // A disabled group hides its tab stops from the walk.
    byName["group"]->Enable(false);
    EXPECT_EQ(Next("t1"), byName["t3"]);
    screen->Delete(byName["t3"]);
    EXPECT_EQ(Next("t1"), byName["t1"]); // nothing else qualifies: the focus stays
}

TEST_F(TabFixture, EmptyContainerGivesNullAndOneWithoutTabStopsKeepsCurrent)
{
    Probe empty(0, 0, 10, 10);
    EXPECT_EQ(empty.NextFocusable(nullptr, false), nullptr);
    for (auto& [name, c] : byName)
        c->Flags &= ~CF_TAB_STOP;
    EXPECT_EQ(Next("t2"), byName["t2"]);
}

TEST_F(TabFixture, HidingTheFocusMovesItToTheNextTabStopOfTheParent)
{
    root.SetFocus(byName["t2"]);
    static_cast<Probe*>(byName["t2"])->Hide();
    EXPECT_EQ(root.GetFocus(), byName["g1"]);

    // Hiding a container that holds the focus moves it past the container.
    static_cast<Probe*>(byName["group"])->Hide();
    EXPECT_EQ(root.GetFocus(), byName["t3"]);

    // The last visible tab stop hidden: nothing to go to, the focus stays.
    byName["t1"]->Flags |= CF_HIDDEN;
    static_cast<Probe*>(byName["t3"])->Hide();
    EXPECT_EQ(root.GetFocus(), byName["t3"]);
}

TEST_F(TabFixture, DeletingAContainerDropsAFocusInsideIt)
{
    root.SetFocus(byName["g2"]);
    screen->Delete(byName["group"]);
    EXPECT_EQ(root.GetFocus(), nullptr);
    EXPECT_FALSE(byName["g2"]->Flags & CF_FOCUSED);
    root.UpdateTree(0.0f); // destroys the group; nothing may point into it
    Key(*screen, CET_KEY_DOWN, 15);
    EXPECT_EQ(root.GetFocus(), nullptr);
}
