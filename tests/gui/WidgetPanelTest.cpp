// Tree control, dialogs and pull-ins: expansion and keyboard navigation of the
// tree, clicks and double clicks on its rows and toggle boxes, dragging a dialog
// that keeps itself on screen, and a pull-in sliding out and back.
#include "gui/GUIDialog.h"
#include "gui/GUITreeCtrl.h"

#include "gui/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace GUI;
using GuiTest::FakeClock;
using GuiTest::WidgetFixture;

namespace
{
// Three roots in order A, B, C, where A holds A1 and A2 and B holds B1; every node starts
// collapsed, so only A, B and C are visible at first.
struct TreeFixture : WidgetFixture
{
    TreeFixture()
    {
        // At 12 units a row, the 60-unit height gives five rows; the clicks below rely on this, so
        // y 17 falls in row 1 (17 / 12 = 1).
        tree = Put(new GUITreeCtrl(0, 0, 200, 60, 20)); // five rows of 12
        a = tree->InsertNode(nullptr, "A", 1);
        a1 = tree->InsertNode(a, "A1", 11);
        a2 = tree->InsertNode(a, "A2", 12);
        b = tree->InsertNode(nullptr, "B", 2);
        b1 = tree->InsertNode(b, "B1", 21);
        c = tree->InsertNode(nullptr, "C", 3);
        // Gives the tree the focus so that KeyDown in the navigation test reaches it.
        displayer.SetFocus(tree);
    }
    GUITreeCtrl* tree = nullptr;
    tTreeNode *a, *a1, *a2, *b, *b1, *c;
};
} // namespace

TEST(WidgetTreeTest, ToggleReportsExpandAndCollapse)
{
    TreeFixture f;
    tTreeNode* reported = nullptr;
    // Param1 of these events is read as a pointer to the node pointer, so it is dereferenced here,
    // while the event is being sent.
    f.recorder.onEvent = [&](const OutputEvent& e)
    {
        if (e.Type == OET_TREE_EXPANDED || e.Type == OET_TREE_COLLAPSED)
            reported = *reinterpret_cast<tTreeNode**>(e.Param1);
    };
    EXPECT_TRUE(f.tree->IsCollapsed(f.a));
    // With A collapsed, only A, B and C show; expanding A inserts A1 and A2 after it, giving 5
    // rows and moving B from index 1 to 3.
    EXPECT_EQ(f.tree->VisibleCount(), 3);
    f.tree->Toggle(f.a);
    EXPECT_FALSE(f.tree->IsCollapsed(f.a));
    EXPECT_EQ(reported, f.a);
    EXPECT_EQ(f.tree->VisibleCount(), 5);
    EXPECT_EQ(f.tree->IndexOf(f.b), 3);
    f.tree->Toggle(f.a);
    EXPECT_EQ(f.Types({OET_TREE_EXPANDED, OET_TREE_COLLAPSED}),
              (std::vector<int32_t>{OET_TREE_EXPANDED, OET_TREE_COLLAPSED}));
    EXPECT_EQ(f.Params(OET_TREE_EXPANDED).size(), 1u);
    EXPECT_EQ(f.recorder.Last(OET_TREE_COLLAPSED)->Param2, 1);
    // The local reported is destroyed before f, so the hook is cleared to keep it from running
    // against a dead local while f is torn down.
    f.recorder.onEvent = nullptr;
}

// Each step gives a key, the node expected to be selected afterwards, and whether A is then open.
TEST(WidgetTreeTest, KeyboardNavigation)
{
    struct Step
    {
        uint16_t key;
        const char* expected; // selected node text afterwards
        bool aExpanded;
    };
    // Traced: HOME selects A; RIGHT opens the collapsed A, and a second RIGHT enters its first
    // child A1; LEFT on the childless root B leaves it in place; LEFT on A2 goes up to A, and LEFT
    // again closes A; RIGHT on C, which has no children, does nothing; PRIOR and NEXT jump to the
    // first and last visible rows.
    const Step steps[] = {
        {KEY_HOME, "A", false}, {KEY_RIGHT, "A", true},  {KEY_RIGHT, "A1", true}, {KEY_DOWN, "A2", true},
        {KEY_DOWN, "B", true},  {KEY_LEFT, "B", true},   {KEY_UP, "A2", true},    {KEY_LEFT, "A", true},
        {KEY_LEFT, "A", false}, {KEY_END, "C", false},   {KEY_RIGHT, "C", false}, {KEY_PRIOR, "A", false},
        {KEY_NEXT, "C", false},
    };
    TreeFixture f;
    for (const Step& s : steps)
    {
        f.KeyDown(s.key);
        ASSERT_NE(f.tree->SelectedNode, nullptr) << "key " << s.key;
        EXPECT_EQ(f.tree->SelectedNode->Text, s.expected) << "key " << s.key;
        EXPECT_EQ(!f.tree->IsCollapsed(f.a), s.aExpanded) << "key " << s.key;
        // SelectedIndex must follow the node's visible position after every key, including after
        // expansion moves rows around.
        EXPECT_EQ(f.tree->SelectedIndex, f.tree->IndexOf(f.tree->SelectedNode));
    }
    f.KeyDown(KEY_RETURN);
    EXPECT_EQ(f.Types({OET_TREE_RETURN}).size(), 1u);
    ASSERT_NE(f.recorder.Last(OET_TREE_SELECTION_CHANGED), nullptr);
    // The last change was NEXT moving from A to C, with A collapsed so the rows are A, B, C: C is
    // at visible index 2 and was inserted with 3.
    EXPECT_EQ(f.recorder.Last(OET_TREE_SELECTION_CHANGED)->Param1, 2);
    EXPECT_EQ(f.recorder.Last(OET_TREE_SELECTION_CHANGED)->Param2, 3);
}

TEST(WidgetTreeTest, ClicksToggleBoxesAndDoubleClicks)
{
    TreeFixture f;
    const uint64_t start = FakeClock::Now();
    f.Click(50, 17); // row 1: B
    EXPECT_EQ(f.tree->SelectedNode, f.b);
    // The second click on the same row comes 200 ticks later and counts as a double click, which
    // also expands B.
    FakeClock::Now() = start + 200;
    f.Click(50, 17);
    EXPECT_FALSE(f.tree->IsCollapsed(f.b));
    EXPECT_EQ(f.Types({OET_TREE_DOUBLE_CLICKED}).size(), 1u);

    // The toggle box of A (row 0) opens it without selecting it.
    FakeClock::Now() = start + 2000;
    f.Click(5, 5);
    EXPECT_FALSE(f.tree->IsCollapsed(f.a));
    EXPECT_EQ(f.tree->SelectedNode, f.b);
    // B stays selected, but its index moves from 1 to 3 because A1 and A2 now show above it.
    EXPECT_EQ(f.tree->SelectedIndex, 3);

    // Collapsing the parent of the selection moves the selection up to it.
    f.tree->SelectNode(f.a2);
    // A2 is hidden by the collapse, so the selection moves up to its parent A.
    f.tree->Collapse(f.a);
    EXPECT_EQ(f.tree->SelectedNode, f.a);

    // Deleting a branch drops its nodes and the selection in it.
    f.tree->DeleteNode(f.a);
    EXPECT_EQ(f.tree->SelectedNode, nullptr);
    EXPECT_EQ(f.tree->FirstRoot, f.b);
    // What is left visible is B, B1 (B was opened by the double click) and C.
    EXPECT_EQ(f.tree->VisibleCount(), 3);
}

TEST(WidgetTreeTest, DrawingAndCopy)
{
    TreeFixture f;
    f.tree->SetFont(f.font);
    // With 20-unit rows, the 80-unit height shows four rows: A, A1, A2 and B, so B's row starts at
    // y 60.
    f.tree->ItemHeight = 20;
    f.tree->SetSize(200, 80); // four rows
    // Marker colors show which table each drawing used: text takes the tree's own entry 8, and the
    // toggle box takes the displayer's default entry 8.
    f.tree->Colors[8] = 0xFF000008;
    f.displayer.DefaultColors[8] = 0xFF000088;
    f.tree->Expand(f.a);
    f.Draw();
    // A's toggle box without a skin: an outline and a minus line; A1 indented by one level.
    EXPECT_TRUE(f.Drew("DrawRect 1,5 9x9 FF000088"));
    EXPECT_TRUE(f.Drew("DrawLine 3,9 7,9 FF000088"));
    // A vertical stroke at x 5 would make a plus sign; A is expanded, so only the minus line
    // appears.
    EXPECT_FALSE(f.DrewPrefix("DrawLine 5,7"));
    EXPECT_TRUE(f.Drew("DrawText 12,0 \"A\" FF000008 0"));
    // Text moves right by 12 for each level: A at x 12, A1 at x 24.
    EXPECT_TRUE(f.Drew("DrawText 24,20 \"A1\" FF000008 0"));
    // B is collapsed: plus sign.
    EXPECT_TRUE(f.Drew("DrawLine 5,67 5,71 FF000088"));

    std::unique_ptr<Component> copy(f.tree->CloneComponent());
    auto* tree = dynamic_cast<GUITreeCtrl*>(copy.get());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->VisibleCount(), 5);
    EXPECT_EQ(tree->NodeAt(2)->Text, "A2");
    // The clone has its own nodes: it has the same text, but a different pointer from the
    // original's A2.
    EXPECT_NE(tree->NodeAt(2), f.a2);
}

TEST(WidgetDialogTest, DraggingTheCaptionKeepsItOnScreen)
{
    struct Case
    {
        uint32_t style;
        tPoint to;       // mouse drag target from (150, 110)
        tPoint expected; // dialog position
    };
    // The dialog is 200x100 at (100, 100) on the 800x600 screen, and the press at (150, 110) lands
    // in its 20-unit caption. KEEP_INSIDE limits x to 800 - 200 = 600 and y to 600 - 100 = 500.
    // KEEP_CAPTION_VISIBLE lets y reach 600 - 20 = 580. Without a caption nothing moves.
    const Case cases[] = {
        {DS_CAPTION | DS_KEEP_INSIDE, {950, 110}, {600, 100}},
        {DS_CAPTION | DS_KEEP_INSIDE, {150, 900}, {100, 500}},
        {DS_CAPTION | DS_KEEP_CAPTION_VISIBLE, {150, 900}, {100, 580}},
        {DS_CAPTION | DS_KEEP_CAPTION_VISIBLE, {-500, -500}, {0, 0}},
        {DS_CAPTION, {250, 160}, {200, 150}},
        {0, {250, 160}, {100, 100}},
    };
    for (const Case& c : cases)
    {
        WidgetFixture f;
        auto* dialog = new GUIDialog(100, 100, 200, 100, 30, c.style);
        f.displayer.Add(dialog);
        // A caption takes the top 20 units from the client area.
        EXPECT_EQ(dialog->ClientRect.Top, (c.style & DS_CAPTION) != 0 ? 20 : 0);
        f.MouseAt(150, 110);
        f.MouseAt(150, 110, MOUSE_LEFT);
        f.MouseAt(c.to.X, c.to.Y, MOUSE_LEFT);
        f.MouseAt(c.to.X, c.to.Y);
        EXPECT_EQ(dialog->X, c.expected.X) << c.style << " to " << c.to.X << "," << c.to.Y;
        EXPECT_EQ(dialog->Y, c.expected.Y) << c.style << " to " << c.to.X << "," << c.to.Y;
        // After the release, no component is still being dragged.
        EXPECT_EQ(f.displayer.GetMovingComponent(), nullptr);
    }
}

TEST(WidgetDialogTest, CaptionBarDrawing)
{
    WidgetFixture f;
    auto* dialog = new GUIDialog(100, 100, 200, 100, 30, DS_CAPTION);
    f.displayer.Add(dialog);
    dialog->SetFont(f.font);
    dialog->SetCaption("Hello");
    dialog->Colors[2] = 0xFF000002;
    dialog->Colors[9] = 0xFF000009;
    dialog->Colors[26] = 0xFF000026;
    f.Draw();
    // The caption strip is the dialog's width and 20 units high, filled with color entry 2.
    EXPECT_TRUE(f.Drew("FillRect 100,100 200x20 FF000002"));
    EXPECT_TRUE(f.Drew("DrawText 180,100 \"Hello\" FF000009 0"));
    // The caption style is removed, as the second argument of ModifyStyle. With it goes the
    // ability to move the dialog, and the client area starts at the top again.
    dialog->ModifyStyle(0, DS_CAPTION);
    EXPECT_EQ(dialog->Flags & CF_MOVABLE, 0u);
    EXPECT_EQ(dialog->ClientRect.Top, 0);
}

TEST(WidgetPullInTest, SlidesOutWhileHoveredAndBackSlower)
{
    WidgetFixture f;
    auto* panel = f.Put(new GUIPullIn(0, 0, 300, 200, 40, PS_BOTTOM));
    // At rest, only the 20-unit caption strip shows: 600 - 20 = 580.
    EXPECT_EQ(panel->Y, 580);
    EXPECT_EQ(panel->ClientRect.Top, 20);
    f.MouseAt(50, 590);
    // Hovering the strip slides the panel out at 80 units per 0.1 s: 580 to 500 to 420.
    f.displayer.Update(0.1f);
    EXPECT_EQ(panel->Y, 500);
    f.displayer.Update(0.1f);
    EXPECT_EQ(panel->Y, 420);
    // Extended, the whole panel is on the screen: its bottom on the root's bottom.
    f.displayer.Update(0.1f);
    // The slide stops at 600 - 200 = 400, not at 340.
    EXPECT_EQ(panel->Y, 400);
    f.displayer.Update(0.1f);
    EXPECT_EQ(panel->Y, 400);
    f.MouseAt(500, 100);
    f.displayer.Update(0.1f);
    EXPECT_EQ(panel->Y, 420); // a quarter of the speed: 20 units in 0.1 s
    f.displayer.Update(10.0f);
    // A long step is clamped back to the resting position of 580.
    EXPECT_EQ(panel->Y, 580);

    // Pinned: shown extended and never moved.
    auto* pinned = f.Put(new GUIPullIn(0, 0, 200, 300, 41, PS_RIGHT | PS_PINNED));
    // Pinned to the right edge, the panel starts fully out: 800 - 200 = 600.
    EXPECT_EQ(pinned->X, 600);
    f.MouseAt(700, 100);
    f.displayer.Update(1.0f);
    f.MouseAt(100, 100);
    f.displayer.Update(1.0f);
    EXPECT_EQ(pinned->X, 600);

    // Other edges rest with only their caption strip inside.
    auto* top = f.Put(new GUIPullIn(0, 0, 300, 100, 42, PS_TOP));
    auto* left = f.Put(new GUIPullIn(0, 0, 100, 300, 43, PS_LEFT));
    // Top and left panels rest at -(100 - 20) = -80. The left panel's strip is on its right side,
    // so its client area ends at 80.
    EXPECT_EQ(top->Y, -80);
    EXPECT_EQ(left->X, -80);
    EXPECT_EQ(left->ClientRect.Right, 80);
    f.MouseAt(10, 200);
    f.displayer.Update(0.05f);
    // At 800 units a second, 0.05 s moves the panel 40 units: from -80 to -40 to 0.
    EXPECT_EQ(left->X, -40);
    f.displayer.Update(0.05f);
    EXPECT_EQ(left->X, 0);
}
