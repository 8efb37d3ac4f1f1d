// Adding, removing and deleting components, deferred destruction while events are
// on the stack, the per-frame update pass, output event delivery (local and
// broadcast, per-type handlers) and the geometry requests.
#include "common/LogCapture.h"
#include "gui/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace GuiTest;

TEST(ComponentTree, RefusedAddsLogAndChangeNothing)
{
    LogCapture log;
    ComponentContainer root;
    auto* a = new Probe(0, 0, 10, 10, 1);
    auto* b = new Probe(0, 0, 10, 10, 2);
    root.Add(a);
    a->Add(b);

    a->Add(a);
    EXPECT_TRUE(log.Contains("Tried to add component to itself!"));
    root.Add(b);
    EXPECT_TRUE(log.Contains("Component already has parent!"));
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(root.GetChildren().size(), 1u);

    // Re-adding a child is silent; a cycle is refused.
    log.Clear();
    a->Add(b);
    EXPECT_TRUE(log.Lines().empty());
    root.Remove(a);
    b->Add(a);
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_TRUE(b->GetChildren().empty());
    delete a; // detached: the caller owns it, with b inside
}

TEST(ComponentTree, AddAndRemoveNotifyAndSetParentsAndOwner)
{
    ComponentContainer root;
    auto* panel = new Probe(0, 0, 10, 10, 1);
    root.Add(panel);
    auto* child = new Probe(0, 0, 10, 10, 2);
    Recorder own;
    child->AddListener(&own);
    panel->Add(child);
    EXPECT_EQ(own.Count(OET_ADDED), 1);
    EXPECT_EQ(child->ParentComponent, panel);
    EXPECT_EQ(child->Owner, panel);
    EXPECT_EQ(panel->ParentComponent, nullptr); // a child of the root has no parent component

    // The container's Remove tells the child; the component's Remove is silent.
    root.Remove(panel);
    EXPECT_EQ(panel->CountOf(CET_REMOVED), 1);
    panel->Remove(child);
    EXPECT_EQ(own.Count(OET_REMOVED), 0);
    EXPECT_EQ(child->ParentComponent, nullptr);
    EXPECT_EQ(child->Owner, panel); // kept after removal
    child->RemoveListener(&own);
    delete child;
    delete panel;
}

TEST(ComponentTree, DeleteInsideItsOwnClickHandlerWaitsForTheFlush)
{
    ComponentContainer root;
    auto* button = new Probe(0, 0, 40, 20, 7);
    bool destroyed = false;
    button->destroyed = &destroyed;
    root.Add(button);
    Recorder events;
    root.AddListener(&events);
    Recorder buttonOwn;
    button->AddListener(&buttonOwn);
    // The classic dialog button: close the owner and open something else at once.
    events.onEvent = [&](const OutputEvent& e)
    {
        if (e.Type == OET_LBUTTON_DOWN && e.Component == button)
        {
            root.Delete(button);
            root.Add(new Probe(100, 100, 10, 10, 8)); // Add flushes when it may
        }
    };

    Mouse(root, CET_LBUTTON_DOWN, 5, 5, MOUSE_LEFT);
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(button->IsDeleted());
    EXPECT_EQ(buttonOwn.Count(OET_DELETED), 1);
    EXPECT_EQ(root.GetChildren().size(), 2u); // still listed, skipped everywhere
    events.onEvent = nullptr;

    // A deleted component hears nothing more and is not found.
    events.Clear();
    Mouse(root, CET_LBUTTON_DOWN, 5, 5, MOUSE_LEFT);
    EXPECT_EQ(events.Count(OET_LBUTTON_DOWN), 0);
    EXPECT_EQ(root.ComponentAt(tPoint{5, 5}, true, false), nullptr);

    root.UpdateTree(0.0f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(root.GetChildren().size(), 1u);
    root.RemoveListener(&events);
}

TEST(ComponentTree, DestroyRequestAndRemoveAllChildrenDuringDispatch)
{
    ComponentContainer root;
    auto* list = new Probe(0, 0, 100, 100, 1);
    root.Add(list);
    bool itemGone = false;
    auto* item = new Probe(0, 0, 20, 20, 2);
    item->destroyed = &itemGone;
    list->Add(item);
    // Clicking an item clears the whole list from inside the item's event.
    Recorder listEvents;
    root.AddListener(&listEvents);
    listEvents.onEvent = [&](const OutputEvent& e)
    {
        if (e.Type == OET_LBUTTON_DOWN && e.Component == item)
            list->RemoveAllChildren();
    };
    Mouse(root, CET_LBUTTON_DOWN, 5, 5, MOUSE_LEFT);
    EXPECT_FALSE(itemGone);
    EXPECT_TRUE(item->IsDeleted());
    listEvents.onEvent = nullptr;
    root.UpdateTree(0.0f);
    EXPECT_TRUE(itemGone);
    EXPECT_TRUE(list->GetChildren().empty());

    // CET_DESTROY: broadcast the request with its value, then delete.
    ComponentEvent destroy(CET_DESTROY);
    destroy.Value = 42;
    list->ProcessEvent(destroy);
    ASSERT_NE(listEvents.Last(OET_DESTROY_REQUESTED), nullptr);
    EXPECT_EQ(listEvents.Last(OET_DESTROY_REQUESTED)->Param1, 42);
    EXPECT_TRUE(list->IsDeleted());
    root.RemoveListener(&listEvents);
}

TEST(ComponentTree, DestroyingAnAttachedComponentDirectlyDetachesIt)
{
    ComponentContainer root;
    auto* panel = new Probe(0, 0, 100, 100, 1);
    auto* inner = new Probe(5, 5, 10, 10, 2);
    root.Add(panel);
    panel->Add(inner);
    root.SetFocus(inner);
    root.SetCapture(inner);
    Mouse(root, CET_MOUSE_MOVE, 50, 50);
    delete panel;
    EXPECT_TRUE(root.GetChildren().empty());
    EXPECT_EQ(root.GetFocus(), nullptr);
    EXPECT_EQ(root.GetCaptureComponent(), nullptr);
    EXPECT_EQ(root.HoveredChild, nullptr);
    Mouse(root, CET_MOUSE_MOVE, 50, 50);
}

TEST(ComponentTree, DeleteChildrenAndToggleVisibility)
{
    ComponentContainer root;
    auto* shown = new Probe(0, 0, 10, 10, 1);
    auto* hidden = new Probe(0, 0, 10, 10, 2);
    hidden->Flags |= CF_HIDDEN;
    root.Add(shown);
    root.Add(hidden);
    root.ToggleChildrenVisibility();
    EXPECT_TRUE(shown->IsHidden());
    EXPECT_FALSE(hidden->IsHidden());
    root.DeleteChildren(true); // only the now hidden one
    ASSERT_EQ(root.GetChildren().size(), 1u);
    EXPECT_EQ(root.GetChildren()[0], hidden);
}

TEST(ComponentTree, UpdatePassVisitsDepthFirstThenQueuedEventsThenFlushes)
{
    ComponentContainer root;
    std::vector<std::string> order;
    auto* a = new Probe(0, 0, 10, 10, 1);
    auto* a1 = new Probe(0, 0, 5, 5, 11);
    auto* b = new Probe(20, 0, 10, 10, 2);
    root.Add(a);
    a->Add(a1);
    root.Add(b);
    a->onUpdate = [&] { order.push_back("update a"); };
    a1->onUpdate = [&] { order.push_back("update a1"); };
    b->onUpdate = [&] { order.push_back("update b"); };
    a->onEvent = [&](const ComponentEvent& e)
    {
        if (e.Type == CET_SET_POSITION)
            order.push_back("queued a");
    };
    a->QueueEvent(ComponentEvent(CET_SET_POSITION, 3, 4));          // listener queue
    a->QueueComponentEvent(ComponentEvent(CET_SET_POSITION, 5, 6)); // QueuedEvents

    // b adds a component to the root during the pass, once: it is visited too.
    bool added = false;
    Probe* late = nullptr;
    b->onUpdate = [&]
    {
        order.push_back("update b");
        if (!added)
        {
            added = true;
            late = new Probe(0, 0, 1, 1, 3);
            late->onUpdate = [&] { order.push_back("update late"); };
            root.Add(late);
            a->Delete(a1);
        }
    };

    root.UpdateTree(0.25f);
    const std::vector<std::string> expected = {"update a", "update a1", "queued a",
                                               "queued a", "update b",  "update late"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(a->X, 5); // both queued moves applied, in order
    EXPECT_EQ(a->updates, std::vector<float>{0.25f});
    EXPECT_TRUE(a->GetChildren().empty()); // flushed at the end of the pass
}

TEST(ComponentTree, ClonesCopyConfigurationButNotTheTree)
{
    ComponentContainer root;
    auto* original = new Component(3, 4, 50, 60, 9);
    original->Caption = "Volume";
    original->Flags = CF_TAB_STOP | CF_FOCUSED;
    original->Colors[15] = 0xFF00FF00;
    original->ColorSet[15] = true;
    original->Add(new Component(1));
    root.Add(original);
    std::unique_ptr<Component> copy(original->CloneComponent());
    EXPECT_EQ(copy->ClassName, "Component");
    EXPECT_EQ(copy->Caption, "Volume");
    EXPECT_EQ(copy->ID, 9);
    EXPECT_EQ(copy->Width, 50);
    EXPECT_EQ(copy->Colors[15], 0xFF00FF00u);
    EXPECT_TRUE(copy->ColorSet[15]);
    EXPECT_EQ(copy->Flags, static_cast<uint32_t>(CF_TAB_STOP));
    EXPECT_TRUE(copy->GetChildren().empty());
    EXPECT_EQ(copy->GetParent(), nullptr);
}

TEST(ComponentEvents, LocalEventsReachHandlersThenOwnListenersBroadcastsTheRootFirst)
{
    ComponentContainer root;
    auto* button = new Component(0, 0, 10, 10, 5);
    root.Add(button);
    std::vector<std::string> order;
    Recorder rootListener, ownListener;
    rootListener.onEvent = [&](const OutputEvent& e)
    {
        if (e.Type >= 0x7000 && e.Type < 0x8000)
            order.push_back("root");
    };
    ownListener.onEvent = [&](const OutputEvent& e)
    {
        if (e.Type >= 0x7000 && e.Type < 0x8000)
            order.push_back("own");
    };
    root.AddListener(&rootListener);
    button->AddListener(&ownListener);

    struct Target
    {
        std::vector<std::string>* order;
        std::string name;
        void On(const OutputEvent& e) { order->push_back(name + " " + std::to_string(e.Param1)); }
        bool OnBool(const OutputEvent&)
        {
            order->push_back(name + " bool");
            return true;
        }
    };
    Target first{&order, "first"}, second{&order, "second"};
    button->AddHandler(0x7001, &Target::On, &first);
    button->AddHandler(0x7001, &Target::On, &first); // same pair: ignored
    button->AddHandler(0x7001, &Target::OnBool, &second);
    button->AddHandler(0x7002, &Target::On, &second);

    button->Notify(0x7001, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"first 1", "second bool", "own"}));

    order.clear();
    button->GenerateEvent(0x7001, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"root", "first 2", "second bool", "own"}));
    const OutputEvent* e = ownListener.Last(0x7001);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ComponentID, 5);
    EXPECT_EQ(e->Component, button);

    // The result of a local send is the listeners' answer.
    EXPECT_FALSE(button->Notify(0x7002));
    ownListener.handled = true;
    EXPECT_TRUE(button->Notify(0x7002));
    ownListener.handled = false;

    // A handler removed by an earlier handler of the same event is not called.
    order.clear();
    button->RemoveHandler(0x7001, &Target::OnBool, &second);
    button->AddHandler(0x7001, &Target::OnBool, &second);
    struct Remover
    {
        Component* button;
        Target* victim;
        void On(const OutputEvent&) { button->RemoveHandlers(victim); }
    } remover{button, &second};
    button->RemoveHandlers(&first);
    button->AddHandler(0x7001, &Remover::On, &remover);
    button->RemoveHandler(0x7001, &Target::OnBool, &second);
    button->AddHandler(0x7001, &Target::OnBool, &second);
    button->Notify(0x7001);
    EXPECT_EQ(order, (std::vector<std::string>{"own"}));

    // A deleted component generates nothing.
    order.clear();
    root.Delete(button);
    button->GenerateEvent(0x7001);
    EXPECT_TRUE(order.empty());
    root.RemoveListener(&rootListener);
}

TEST(ComponentGeometry, RequestsResizeAndRecomputeTheClientArea)
{
    Component c(0, 0, 100, 50, 1);
    EXPECT_EQ(c.ClientRect, (tRect{1, 1, 99, 49})); // no edge bits: one pixel
    c.ModifyEdge(0x1, 0);                           // sunken: two pixels
    EXPECT_EQ(c.ClientRect, (tRect{2, 2, 98, 48}));
    c.ModifyEdge(0x2, 0x1); // thin: one
    EXPECT_EQ(c.ClientRect, (tRect{1, 1, 99, 49}));
    c.ModifyEdge(0x4, 0x2);
    c.SetClientSize(30, 20);
    EXPECT_EQ(c.Width, 34);
    EXPECT_EQ(c.Height, 24);
    EXPECT_EQ(c.ClientRect, (tRect{2, 2, 32, 22}));
    tSize size{34, 24};
    c.AdjustSize(size, false);
    EXPECT_EQ(size, (tSize{30, 20}));

    c.SetSize(10, 8);
    EXPECT_EQ(c.ClientRect, (tRect{2, 2, 8, 6}));
    EXPECT_TRUE(c.IsInside(tPoint{9, 7}));
    EXPECT_FALSE(c.IsInside(tPoint{10, 7}));
    EXPECT_TRUE(c.IsInsideClient(tPoint{5, 3}));
    EXPECT_FALSE(c.IsInsideClient(tPoint{6, 3}));

    c.SetCaption("Start");
    EXPECT_EQ(c.GetCaption(), "Start");
    c.SetCaption(c.Caption); // its own text
    EXPECT_EQ(c.GetCaption(), "Start");
    c.SetCaption(static_cast<const char*>(nullptr));
    EXPECT_EQ(c.GetCaption(), "");
}

TEST(ComponentGeometry, ModifyStyleAndFlagsReplaceBitsButNeverTheDeletedMark)
{
    Component c(1);
    EXPECT_EQ(c.ModifyStyle(0x30, 0), 0x30u);
    EXPECT_EQ(c.ModifyStyle(0x5, 0xFFFFFFFF), 0x5u); // all bits replaced
    EXPECT_EQ(c.ModifyFlags(CF_TAB_STOP | CF_DELETED, 0), static_cast<uint32_t>(CF_TAB_STOP));
    EXPECT_FALSE(c.IsDeleted());
}

TEST(ComponentGeometry, CoordinateConversionsAreInversesAcrossTheTree)
{
    ComponentContainer root;
    auto* screen = new Component(10, 20, 300, 200, 1);
    auto* panel = new Component(5, 6, 100, 100, 2);
    panel->ModifyEdge(0x1, 0); // two-pixel edge
    auto* button = new Component(7, 8, 30, 10, 3);
    root.Add(screen);
    screen->Add(panel);
    panel->Add(button);

    tPoint p{100, 100};
    root.ScreenToClient(p, button);
    // 100 - (10+1) - (5+2) - (7+1) = 74 ; 100 - (20+1) - (6+2) - (8+1) = 62
    EXPECT_EQ(p, (tPoint{74, 62}));
    root.ClientToScreen(p, button);
    EXPECT_EQ(p, (tPoint{100, 100}));
    tPoint q{100, 100};
    root.ScreenToComponent(q, button);
    EXPECT_EQ(q, (tPoint{75, 63}));
    EXPECT_EQ(ComponentContainer::GetScreenRect(button), (tRect{25, 37, 55, 47}));
    tRect r{0, 0, 4, 4};
    root.ClientToScreenRect(r, button);
    EXPECT_EQ(r, (tRect{26, 38, 30, 42}));
    EXPECT_EQ(root.ComponentAt(tPoint{26, 38}, true, false), button);
    EXPECT_EQ(root.ComponentAt(tPoint{26, 38}, false, false), screen);
    EXPECT_EQ(screen->FindComponent(3), button);
    EXPECT_EQ(screen->FindComponent(99), nullptr);
}

TEST(ComponentTree, AMarkedChildCannotBeTakenAwayBeforeItsFlush)
{
    // Found by the tree driver: a deleted child removed and attached elsewhere was
    // never flushed and outlived its new parent.
    ComponentContainer root;
    auto* panel = new Probe(0, 0, 50, 50, 1);
    auto* other = new Probe(60, 0, 50, 50, 2);
    auto* child = new Probe(0, 0, 10, 10, 3);
    bool childGone = false;
    child->destroyed = &childGone;
    root.Add(panel);
    root.Add(other);
    panel->Add(child);
    panel->Delete(child);

    panel->Remove(child);
    root.Remove(child);
    EXPECT_EQ(child->GetParent(), panel);
    other->Add(child); // refused: it still has a parent, and it is deleted
    EXPECT_TRUE(other->GetChildren().empty());
    root.Remove(panel); // the panel leaves the tree; the marked child goes with it
    delete panel;
    EXPECT_TRUE(childGone);
}

TEST(ComponentTree, DestroyingAnOwnerClearsTheOwnerLinksToIt)
{
    // Found by the fuzzer: a component keeps its Owner after removal, so a modal
    // check followed the link into an owner that had been destroyed.
    ComponentContainer root;
    auto* dialog = new Probe(0, 0, 50, 50, 1);
    auto* item = new Probe(0, 0, 10, 10, 2);
    auto* popup = new Probe(100, 0, 20, 20, 3);
    root.Add(dialog);
    dialog->Add(item);
    popup->Owner = dialog;
    root.Add(popup);
    dialog->Remove(item);
    root.Add(item); // item still names the dialog as its owner
    EXPECT_EQ(item->Owner, dialog);

    root.Delete(dialog);
    root.UpdateTree(0.0f);
    EXPECT_EQ(item->Owner, nullptr);
    EXPECT_EQ(popup->Owner, nullptr);
    root.SetModalComponent(popup);
    EXPECT_TRUE(root.IsBlockedByModal(item));
}
