// Drag and drop: a drag source supplies an image (itself or through a listener),
// the image follows the mouse, and releasing the button drops on a target or
// cancels.
#include "gui/ComponentTestSupport.h"

#include <gtest/gtest.h>

using namespace GuiTest;

namespace
{
struct DragFixture : ::testing::Test
{
    DragFixture()
    {
        source = new Probe(0, 0, 50, 50, 1);
        source->Flags |= CF_DRAG_SOURCE;
        target = new Probe(100, 0, 50, 50, 2);
        target->Flags |= CF_DROP_TARGET;
        plain = new Probe(200, 0, 50, 50, 3);
        root.Add(source);
        root.Add(target);
        root.Add(plain);
        root.AddListener(&rootEvents);
        target->AddListener(&targetOwn);
    }
    ~DragFixture() override
    {
        root.RemoveListener(&rootEvents);
        if (!targetGone)
            target->RemoveListener(&targetOwn);
    }
    // Starts a drag with an image the source supplies, offset (-5, -6).
    Probe* StartDrag()
    {
        auto* image = new Probe(0, 0, 16, 16, 50);
        source->dragImage = image;
        source->dragOffsetX = -5;
        source->dragOffsetY = -6;
        // Source client (10, 10) is root (11, 11).
        EXPECT_TRUE(Mouse(root, CET_MOUSE_MOVE, 11, 11, MOUSE_LEFT));
        return image;
    }

    ComponentContainer root;
    Probe* source;
    Probe* target;
    Probe* plain;
    Recorder rootEvents;
    Recorder targetOwn;
    bool targetGone = false;
};
} // namespace

TEST_F(DragFixture, SourceImageJoinsTheRootAndFollowsTheMouse)
{
    Probe* image = StartDrag();
    EXPECT_EQ(root.GetDragComponent(), image);
    EXPECT_EQ(root.GetDragSource(), source);
    EXPECT_EQ(image->GetParent(), &root);
    EXPECT_EQ(root.GetChildren().back(), image);
    EXPECT_EQ(image->Flags & (CF_MOVING | CF_NO_HIT), CF_MOVING | CF_NO_HIT);
    // Placed at the mouse plus the offset the source gave.
    EXPECT_EQ(image->X, 6);
    EXPECT_EQ(image->Y, 5);
    EXPECT_EQ(source->DragX, -5);
    const OutputEvent* started = rootEvents.Last(OET_DRAG_STARTED);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->Component, source);

    // Only mouse moves count while dragging; the image's corner goes to the mouse.
    plain->received.clear();
    EXPECT_TRUE(Mouse(root, CET_LBUTTON_DOWN, 210, 10, MOUSE_LEFT));
    EXPECT_TRUE(plain->received.empty());
    Mouse(root, CET_MOUSE_MOVE, 70, 30, MOUSE_LEFT);
    EXPECT_EQ(image->X, 70);
    EXPECT_EQ(image->Y, 30);
    EXPECT_EQ(image->DragX, 70);
}

TEST_F(DragFixture, ReleaseOverADropTargetDropsLocallyThenBroadcasts)
{
    Probe* image = StartDrag();
    bool imageGone = false;
    image->destroyed = &imageGone;
    int dropsSeenByTarget = 0;
    const Component* dropSource = nullptr;
    const Component* dropImage = nullptr;
    targetOwn.onEvent = [&](const OutputEvent& e)
    {
        if (e.Type != OET_DROPPED)
            return;
        ++dropsSeenByTarget;
        auto* info = reinterpret_cast<const tDragInfo*>(e.Param1);
        dropSource = info->Source;
        dropImage = info->Image;
    };
    // The image lies under the mouse but is never hit: the target below is.
    Mouse(root, CET_MOUSE_MOVE, 120, 20, MOUSE_LEFT);
    Mouse(root, CET_MOUSE_MOVE, 120, 20, 0);

    EXPECT_EQ(dropsSeenByTarget, 2); // local, then broadcast
    EXPECT_EQ(dropSource, source);
    EXPECT_EQ(dropImage, image);
    EXPECT_EQ(rootEvents.Count(OET_DROPPED, target), 1);
    EXPECT_EQ(rootEvents.Count(OET_DRAG_CANCELLED), 0);
    EXPECT_EQ(root.GetDragComponent(), nullptr);
    EXPECT_EQ(root.GetDragSource(), nullptr);
    EXPECT_TRUE(image->IsDeleted());
    root.UpdateTree(0.0f);
    EXPECT_TRUE(imageGone);

    // Input flows normally again.
    plain->received.clear();
    Mouse(root, CET_LBUTTON_DOWN, 210, 10, MOUSE_LEFT);
    EXPECT_NE(plain->LastOf(CET_LBUTTON_DOWN), nullptr);
}

TEST_F(DragFixture, ReleaseElsewhereCancelsFromTheImage)
{
    Probe* image = StartDrag();
    Mouse(root, CET_MOUSE_MOVE, 220, 20, 0); // over a component that takes no drops
    const OutputEvent* cancelled = rootEvents.Last(OET_DRAG_CANCELLED);
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(cancelled->Component, image);
    EXPECT_EQ(rootEvents.Count(OET_DROPPED), 0);
    EXPECT_TRUE(image->IsDeleted());
}

TEST_F(DragFixture, ListenerCanSupplyTheImageAndNoImageMeansNoDrag)
{
    // Without an image nothing starts, but the move is reported handled.
    EXPECT_TRUE(Mouse(root, CET_MOUSE_MOVE, 11, 11, MOUSE_LEFT));
    EXPECT_EQ(root.GetDragComponent(), nullptr);
    ASSERT_NE(rootEvents.Last(OET_DRAG_QUERY), nullptr);

    auto* image = new Probe(0, 0, 8, 8, 60);
    intptr_t queriedX = -1;
    rootEvents.onEvent = [&](const OutputEvent& e)
    {
        if (e.Type != OET_DRAG_QUERY)
            return;
        auto* info = reinterpret_cast<tDragInfo*>(e.Param1);
        queriedX = info->X;
        info->Image = image;
    };
    Mouse(root, CET_MOUSE_MOVE, 12, 11, MOUSE_LEFT);
    EXPECT_EQ(queriedX, 11); // the listener was told where the mouse is
    EXPECT_EQ(root.GetDragComponent(), image);
    EXPECT_EQ(image->X, 12); // offset reset to 0
    rootEvents.onEvent = nullptr;
}

TEST_F(DragFixture, DeletingTheSourceDuringTheDragLeavesNoDanglingSource)
{
    Probe* image = StartDrag();
    root.Delete(source);
    EXPECT_EQ(root.GetDragSource(), nullptr);
    root.UpdateTree(0.0f); // the source is destroyed here
    const tDragInfo* seen = nullptr;
    Component* seenSource = reinterpret_cast<Component*>(1);
    targetOwn.onEvent = [&](const OutputEvent& e)
    {
        if (e.Type == OET_DROPPED)
        {
            seen = reinterpret_cast<const tDragInfo*>(e.Param1);
            seenSource = seen->Source;
        }
    };
    Mouse(root, CET_MOUSE_MOVE, 120, 20, 0);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(seenSource, nullptr);
    EXPECT_TRUE(image->IsDeleted());
}
