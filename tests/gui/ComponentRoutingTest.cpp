// Mouse routing through the component tree: topmost child under the point, client
// and non-client coordinates, hover tracking, capture, modal components, moving.
// A plain component has a one-pixel edge on every side, so its client area starts
// at (1, 1).
#include "gui/ComponentTestSupport.h"

#include <gtest/gtest.h>

using namespace GuiTest;

namespace
{
struct RoutingFixture : ::testing::Test
{
    RoutingFixture()
    {
        back = new Probe(0, 0, 100, 100, 1);
        front = new Probe(50, 50, 100, 100, 2);
        root.Add(back);
        root.Add(front);
        root.AddListener(&rootEvents);
    }
    ~RoutingFixture() override { root.RemoveListener(&rootEvents); }

    ComponentContainer root;
    Probe* back;
    Probe* front;
    Recorder rootEvents;
};
} // namespace

TEST_F(RoutingFixture, ClickGoesToTopmostHittableChildInClientCoordinates)
{
    struct Case
    {
        const char* name;
        uint32_t frontFlags;
        bool deleteFront;
        const Component* expected;
        int32_t x, y; // expected client coordinates
    };
    const Case cases[] = {
        {"front on top", 0, false, front, 9, 9},
        {"hidden front", CF_HIDDEN, false, back, 59, 59},
        {"no-hit front", CF_NO_HIT, false, back, 59, 59},
        {"deleted front", 0, true, back, 59, 59},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        front->Flags |= c.frontFlags;
        if (c.deleteFront)
            root.Delete(front);
        rootEvents.Clear();

        Mouse(root, CET_LBUTTON_DOWN, 60, 60, MOUSE_LEFT);

        ASSERT_EQ(rootEvents.Count(OET_LBUTTON_DOWN), 1);
        const OutputEvent& e = *rootEvents.Last(OET_LBUTTON_DOWN);
        EXPECT_EQ(e.Component, c.expected);
        EXPECT_EQ(e.ComponentID, c.expected->ID);
        EXPECT_EQ(e.Param1, c.x);
        EXPECT_EQ(e.Param2, c.y);
        EXPECT_EQ(e.Param3, MOUSE_LEFT);
        front->Flags &= ~c.frontFlags;
        if (c.deleteFront)
            break; // the deleted front stays marked until the flush
    }
}

TEST_F(RoutingFixture, NestedChildReceivesItsOwnClientCoordinates)
{
    auto* inner = new Probe(5, 5, 20, 20, 3);
    front->Add(inner);
    // root x 60 = front.X 50 + front edge 1 + inner.X 5 + inner edge 1 + 3
    Mouse(root, CET_MOUSE_MOVE, 60, 61);
    const ComponentEvent* got = inner->LastOf(CET_MOUSE_MOVE);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->X, 3);
    EXPECT_EQ(got->Y, 4);
    // The child did not handle the move, so it bubbles: the child's output first,
    // then the parent's in its own client coordinates.
    std::vector<OutputEvent> moves;
    for (const OutputEvent& e : rootEvents.events)
        if (e.Type == OET_MOUSE_MOVE)
            moves.push_back(e);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].Component, inner);
    EXPECT_EQ(moves[1].Component, front);
    EXPECT_EQ(moves[1].Param1, 9);
}

TEST_F(RoutingFixture, EdgeHitsBecomeNonClientEventsAndWheelIsDropped)
{
    struct Case
    {
        int32_t type;
        int32_t expectedType;
    };
    const Case cases[] = {
        {CET_MOUSE_MOVE, CET_NC_MOUSE_MOVE}, {CET_LBUTTON_DOWN, CET_NC_LBUTTON_DOWN},
        {CET_LBUTTON_UP, CET_NC_LBUTTON_UP}, {CET_RBUTTON_DOWN, CET_NC_RBUTTON_DOWN},
        {CET_RBUTTON_UP, CET_NC_RBUTTON_UP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        front->received.clear();
        rootEvents.Clear();
        // (50, 70) is on front's left edge: outer x 0, y 20.
        EXPECT_TRUE(Mouse(root, c.type, 50, 70));
        const ComponentEvent* got = front->LastOf(c.expectedType);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->X, 0);
        EXPECT_EQ(got->Y, 20);
        EXPECT_EQ(front->CountOf(c.type), 0);
        EXPECT_EQ(rootEvents.Count(OET_LBUTTON_DOWN), 0);
        EXPECT_EQ(rootEvents.Count(OET_RBUTTON_DOWN), 0);
    }
    front->received.clear();
    EXPECT_FALSE(Mouse(root, CET_MOUSE_WHEEL, 50, 70));
    EXPECT_EQ(rootEvents.Count(OET_MOUSE_WHEEL), 0);
    for (const ComponentEvent& e : front->received)
        EXPECT_NE(e.Type, CET_MOUSE_WHEEL);
}

TEST_F(RoutingFixture, HoverFollowsTheMouseAcrossChildrenAndOut)
{
    Mouse(root, CET_MOUSE_MOVE, 10, 10);
    EXPECT_TRUE(back->IsMouseOver());
    EXPECT_EQ(rootEvents.Count(OET_MOUSE_ENTER, back), 1);
    EXPECT_EQ(root.HoveredChild, back);

    Mouse(root, CET_MOUSE_MOVE, 60, 60);
    EXPECT_FALSE(back->IsMouseOver());
    EXPECT_TRUE(front->IsMouseOver());
    EXPECT_EQ(rootEvents.Count(OET_MOUSE_LEAVE, back), 1);
    EXPECT_EQ(rootEvents.Count(OET_MOUSE_ENTER, front), 1);

    // Moving within the same child enters nothing again.
    Mouse(root, CET_MOUSE_MOVE, 70, 70);
    EXPECT_EQ(rootEvents.Count(OET_MOUSE_ENTER, front), 1);

    // Out of every child: the last one is left.
    Mouse(root, CET_MOUSE_MOVE, 300, 300);
    EXPECT_FALSE(front->IsMouseOver());
    EXPECT_EQ(rootEvents.Count(OET_MOUSE_LEAVE, front), 1);
    EXPECT_EQ(root.HoveredChild, nullptr);
}

TEST_F(RoutingFixture, LeaveReachesTheHoveredGrandchild)
{
    auto* inner = new Probe(5, 5, 20, 20, 3);
    front->Add(inner);
    Mouse(root, CET_MOUSE_MOVE, 60, 60);
    ASSERT_TRUE(inner->IsMouseOver());
    Mouse(root, CET_MOUSE_MOVE, 10, 10); // over back only
    EXPECT_FALSE(inner->IsMouseOver());
    EXPECT_FALSE(front->IsMouseOver());
    EXPECT_EQ(rootEvents.Count(OET_MOUSE_LEAVE, inner), 1);
}

TEST_F(RoutingFixture, CaptureSendsEverythingToTheHolderWithEnterAndLeave)
{
    Recorder frontOwn;
    front->AddListener(&frontOwn);
    root.SetCapture(front);
    EXPECT_EQ(root.GetCaptureComponent(), front);
    EXPECT_EQ(frontOwn.Count(OET_CAPTURE_GAINED), 1);

    // Inside the holder: enter once, then the event in the holder's outer coordinates.
    Mouse(root, CET_MOUSE_MOVE, 60, 65);
    EXPECT_TRUE(front->IsMouseOver());
    ASSERT_NE(front->LastOf(CET_MOUSE_ENTER), nullptr);
    EXPECT_EQ(front->LastOf(CET_MOUSE_ENTER)->X, 9); // client coordinates
    EXPECT_EQ(front->LastOf(CET_MOUSE_MOVE)->X, 10);
    EXPECT_EQ(front->LastOf(CET_MOUSE_MOVE)->Y, 15);

    // Over back, which would normally get it: still the holder, now left.
    back->received.clear();
    Mouse(root, CET_LBUTTON_DOWN, 10, 10, MOUSE_LEFT);
    EXPECT_TRUE(back->received.empty());
    EXPECT_FALSE(front->IsMouseOver());
    EXPECT_EQ(front->CountOf(CET_MOUSE_LEAVE), 1);
    ASSERT_NE(front->LastOf(CET_LBUTTON_DOWN), nullptr);
    EXPECT_EQ(front->LastOf(CET_LBUTTON_DOWN)->X, -40);

    // Another holder takes over: the old one hears who.
    root.SetCapture(back);
    ASSERT_NE(frontOwn.Last(OET_CAPTURE_LOST), nullptr);
    EXPECT_EQ(frontOwn.Last(OET_CAPTURE_LOST)->Param1, reinterpret_cast<intptr_t>(back));

    root.ReleaseCapture();
    EXPECT_EQ(root.GetCaptureComponent(), nullptr);
    front->received.clear();
    Mouse(root, CET_LBUTTON_DOWN, 60, 60, MOUSE_LEFT);
    EXPECT_NE(front->LastOf(CET_LBUTTON_DOWN), nullptr);
    front->RemoveListener(&frontOwn);
}

TEST_F(RoutingFixture, ModalComponentBlocksOthersButNotWhatItOwns)
{
    auto* dialog = new Probe(200, 0, 100, 100, 10);
    auto* button = new Probe(10, 10, 20, 20, 11);
    root.Add(dialog);
    dialog->Add(button);
    // A pop-up of the dialog lives at the top level but is owned by it.
    auto* popup = new Probe(400, 0, 50, 50, 12);
    popup->Owner = dialog;
    root.Add(popup);
    root.SetModalComponent(dialog);

    struct Case
    {
        const char* name;
        int32_t x, y;
        const Component* receiver;
        bool delivered;
    };
    const Case cases[] = {
        {"outside the modal", 10, 10, back, false},
        {"the modal itself", 250, 80, dialog, true},
        {"a child of the modal", 215, 15, button, true},
        {"owned by the modal", 410, 10, popup, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        rootEvents.Clear();
        Mouse(root, CET_LBUTTON_DOWN, c.x, c.y, MOUSE_LEFT);
        EXPECT_EQ(rootEvents.Count(OET_LBUTTON_DOWN, c.receiver), c.delivered ? 1 : 0);
    }

    // Closing the modal component lifts the block.
    dialog->ProcessEvent(ComponentEvent(CET_CLOSE));
    EXPECT_EQ(root.GetModalComponent(), nullptr);
    rootEvents.Clear();
    Mouse(root, CET_LBUTTON_DOWN, 10, 10, MOUSE_LEFT);
    EXPECT_EQ(rootEvents.Count(OET_LBUTTON_DOWN, back), 1);

    // So does deleting it.
    root.SetModalComponent(dialog);
    root.Delete(dialog);
    EXPECT_EQ(root.GetModalComponent(), nullptr);
}

TEST_F(RoutingFixture, DisabledComponentsAndTheirChildrenGetNoInput)
{
    auto* inner = new Probe(5, 5, 20, 20, 3);
    front->Add(inner);
    front->Enable(false);
    EXPECT_TRUE(front->IsDisabled());
    Mouse(root, CET_LBUTTON_DOWN, 60, 60, MOUSE_LEFT);
    Key(*inner, CET_KEY_DOWN, 0x1C);
    EXPECT_EQ(rootEvents.Count(OET_LBUTTON_DOWN), 0);
    EXPECT_EQ(rootEvents.Count(OET_KEY_DOWN), 0);
    // Requests still work on a disabled component.
    front->Move(40, 40);
    EXPECT_EQ(front->X, 40);
    front->Enable(true);
    Key(*inner, CET_KEY_DOWN, 0x1C);
    ASSERT_EQ(rootEvents.Count(OET_KEY_DOWN, inner), 1);
    EXPECT_EQ(rootEvents.Last(OET_KEY_DOWN)->Param1, 0x1C);
}

TEST_F(RoutingFixture, BlockedInputSwallowsEverything)
{
    front->received.clear();
    root.EnableInput(false);
    EXPECT_TRUE(Mouse(root, CET_LBUTTON_DOWN, 60, 60, MOUSE_LEFT));
    EXPECT_TRUE(front->received.empty());
    root.EnableInput(true);
    Mouse(root, CET_LBUTTON_DOWN, 60, 60, MOUSE_LEFT);
    EXPECT_FALSE(front->received.empty());
}

TEST_F(RoutingFixture, MovableComponentFollowsTheMouseByItsEdge)
{
    front->Flags |= CF_MOVABLE;
    Recorder frontOwn;
    front->AddListener(&frontOwn);
    // Left button held over the edge starts the move.
    Mouse(root, CET_MOUSE_MOVE, 50, 70, MOUSE_LEFT);
    EXPECT_TRUE(front->Flags & CF_MOVING);
    EXPECT_EQ(root.GetMovingComponent(), front);
    EXPECT_EQ(front->DragX, 50);
    EXPECT_EQ(front->DragY, 70);

    // While moving, other events are swallowed and the position follows the mouse.
    back->received.clear();
    EXPECT_TRUE(Mouse(root, CET_LBUTTON_DOWN, 10, 10, MOUSE_LEFT));
    EXPECT_TRUE(back->received.empty());
    Mouse(root, CET_MOUSE_MOVE, 57, 67, MOUSE_LEFT);
    EXPECT_EQ(front->X, 57);
    EXPECT_EQ(front->Y, 47);
    ASSERT_NE(frontOwn.Last(OET_MOVED), nullptr);
    EXPECT_EQ(frontOwn.Last(OET_MOVED)->Param1, 57);

    Mouse(root, CET_MOUSE_MOVE, 60, 60, 0);
    EXPECT_FALSE(front->Flags & CF_MOVING);
    EXPECT_EQ(root.GetMovingComponent(), nullptr);
    EXPECT_EQ(front->X, 57);
    front->RemoveListener(&frontOwn);
}
