/*
 * Checks the event handler lists: those in RenderFrame, and a plain EventHandler of tPing. A
 * handler is identified by the pair of object and member function, and the tests cover sending,
 * the queue, and handler lists changed during a send. Watcher and Pingee write to a shared
 * journal, and each test compares the exact sequence of calls.
 */
#include "core/RenderFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

using Brellik::RenderFrame;
using Brellik::tRenderFrameEvent;

namespace
{
using Journal = std::vector<std::string>;

struct Watcher
{
    Watcher(std::string name, Journal& journal, RenderFrame& frame)
        : name(std::move(name)), journal(journal), frame(frame)
    {
    }
    void OnFrame(const tRenderFrameEvent& e) { journal.push_back(name + ":" + std::to_string(e.Type)); }
    void OnFrameOther(const tRenderFrameEvent& e) { journal.push_back(name + "'" + std::to_string(e.Type)); }
    void OnFrameLeave(const tRenderFrameEvent& e)
    {
        journal.push_back(name + ":" + std::to_string(e.Type));
        // The handler removes itself while it is being called.
        frame.RemoveEventHandler(this, &Watcher::OnFrameLeave);
    }
    void OnFrameClearAll(const tRenderFrameEvent& e)
    {
        journal.push_back(name + ":" + std::to_string(e.Type));
        // Clears every handler while the send is still going through them.
        frame.RemoveAllEventHandlers();
    }

    std::string name;
    Journal& journal;
    RenderFrame& frame;
};
} // namespace

TEST(EventHandler, SendWithoutHandlersChangesNothing)
{
    RenderFrame frame;
    EXPECT_FALSE(frame.SendEvent({1, 800, 600, 0}));
    Journal journal;
    Watcher w("w", journal, frame);
    frame.AddEventHandler(&w, &Watcher::OnFrame);
    // SendEvent returns false even after a handler has run; the event's first field is the Type
    // the journal shows.
    EXPECT_FALSE(frame.SendEvent({1, 800, 600, 0})); // always false
    EXPECT_EQ(journal, (Journal{"w:1"}));
}

TEST(EventHandler, PairsAreObjectAndFunction)
{
    RenderFrame frame;
    Journal journal;
    Watcher a("a", journal, frame), b("b", journal, frame);
    frame.AddEventHandler(&a, &Watcher::OnFrame);
    frame.AddEventHandler(&a, &Watcher::OnFrame); // same pair: ignored
    frame.AddEventHandler(&a, &Watcher::OnFrameOther);
    frame.AddEventHandler(&b, &Watcher::OnFrame);
    frame.SendEvent({3, 0, 0, 0});
    // The repeated pair is ignored, while a second function on the same object counts as a
    // separate handler.
    EXPECT_EQ(journal, (Journal{"a:3", "a'3", "b:3"}));
    journal.clear();
    frame.RemoveEventHandler(&a, &Watcher::OnFrame);
    frame.RemoveEventHandler(&b, &Watcher::OnFrameOther); // absent pair: ignored
    frame.SendEvent({1, 0, 0, 0});
    // Removing one pair leaves a's other function in place.
    EXPECT_EQ(journal, (Journal{"a'1", "b:1"}));
}

TEST(EventHandler, ObjectsOfDerivedClassesBindBaseFunctions)
{
    struct Other
    {
        virtual ~Other() = default;
        int other = 0;
    };
    // Other comes first, so converting &d to Watcher* moves the pointer to the Watcher part; both
    // forms must name the same handler.
    struct Derived : Other, Watcher
    {
        using Watcher::Watcher;
    };
    RenderFrame frame;
    Journal journal;
    Derived d("d", journal, frame);
    frame.AddEventHandler(&d, &Watcher::OnFrame);
    frame.AddEventHandler(static_cast<Watcher*>(&d), &Watcher::OnFrame); // the same pair
    frame.SendEvent({1, 0, 0, 0});
    frame.RemoveEventHandler(&d, &Watcher::OnFrame);
    frame.SendEvent({3, 0, 0, 0});
    // The second add was a duplicate, and removing through &d removed the one handler, so only the
    // first event is journaled.
    EXPECT_EQ(journal, (Journal{"d:1"}));
}

TEST(EventHandler, HandlerRemovingItselfIsCalledThisTimeOnly)
{
    RenderFrame frame;
    Journal journal;
    Watcher leaver("x", journal, frame), stayer("y", journal, frame);
    frame.AddEventHandler(&leaver, &Watcher::OnFrameLeave);
    frame.AddEventHandler(&stayer, &Watcher::OnFrame);
    frame.SendEvent({1, 0, 0, 0});
    frame.SendEvent({3, 0, 0, 0});
    // The leaver is still called for the send in which it removes itself, and not afterwards; the
    // other handler goes on being called.
    EXPECT_EQ(journal, (Journal{"x:1", "y:1", "y:3"}));
}

TEST(EventHandler, RemoveAllDuringASendStopsIt)
{
    RenderFrame frame;
    Journal journal;
    Watcher a("a", journal, frame), b("b", journal, frame);
    frame.AddEventHandler(&a, &Watcher::OnFrameClearAll);
    frame.AddEventHandler(&b, &Watcher::OnFrame);
    frame.SendEvent({1, 0, 0, 0});
    frame.SendEvent({1, 0, 0, 0});
    // Handlers after the one that clears the list are skipped in that send, and the next send
    // reaches no one.
    EXPECT_EQ(journal, (Journal{"a:1"}));
}

TEST(EventHandler, QueuedRecordsReachEveryHandlerInOrder)
{
    RenderFrame frame;
    Journal journal;
    Watcher a("a", journal, frame), b("b", journal, frame);
    frame.AddEventHandler(&a, &Watcher::OnFrameLeave);
    frame.AddEventHandler(&b, &Watcher::OnFrame);
    frame.QueueEvent({1, 0, 0, 0});
    frame.QueueEvent({3, 0, 0, 0});
    // Queued events wait for ProcessQueuedEvents and are delivered in the order they were queued.
    EXPECT_TRUE(journal.empty());
    frame.ProcessQueuedEvents();
    // a left during the first record: it is not called again.
    EXPECT_EQ(journal, (Journal{"a:1", "b:1", "b:3"}));
    journal.clear();
    frame.ProcessQueuedEvents();
    // Processing empties the queue, so a second pass delivers nothing.
    EXPECT_TRUE(journal.empty());
}

namespace
{
struct tPing
{
    int Value = 0;
};
using Pinged = Brellik::EventHandler<tPing>;

// Journals "<name>:<value>"; may act on the handler list while called.
struct Pingee
{
    Pingee(std::string name, Journal& journal) : name(std::move(name)), journal(journal) {}
    void OnPing(const tPing& e)
    {
        journal.push_back(name + ":" + std::to_string(e.Value));
        if (action)
            action();
    }
    std::string name;
    Journal& journal;
    std::function<void()> action;
};
} // namespace

TEST(EventHandler, HandlerDeletedDuringASendIsNotCalled)
{
    Pinged handlers;
    Journal journal;
    Pingee first("1", journal), last("3", journal);
    auto doomed = std::make_unique<Pingee>("2", journal);
    first.action = [&]
    {
        if (!doomed)
            return;
        // The handler is removed before it is destroyed, so the send in progress must skip it and
        // never touch the freed object.
        handlers.RemoveEventHandler(doomed.get(), &Pingee::OnPing);
        doomed.reset();
    };
    handlers.AddEventHandler(&first, &Pingee::OnPing);
    handlers.AddEventHandler(doomed.get(), &Pingee::OnPing);
    handlers.AddEventHandler(&last, &Pingee::OnPing);
    handlers.SendEvent({1});
    handlers.SendEvent({2});
    EXPECT_EQ(journal, (Journal{"1:1", "3:1", "1:2", "3:2"}));
}

TEST(EventHandler, HandlerReplacedAtTheSameAddressDuringASendStays)
{
    Pinged handlers;
    Journal journal;
    Pingee first("1", journal);
    // The replacement is built where the old object was, as an allocator may do.
    alignas(Pingee) unsigned char storage[sizeof(Pingee)];
    Pingee* old = new (storage) Pingee("old", journal);
    bool replaced = false;
    first.action = [&]
    {
        if (replaced)
            return;
        handlers.RemoveEventHandler(old, &Pingee::OnPing);
        old->~Pingee();
        // The new object has the old one's address and the same function, so it looks like the
        // pair just removed.
        handlers.AddEventHandler(new (storage) Pingee("new", journal), &Pingee::OnPing);
        replaced = true;
    };
    handlers.AddEventHandler(&first, &Pingee::OnPing);
    handlers.AddEventHandler(old, &Pingee::OnPing);
    handlers.SendEvent({1});
    // The handler added during the send is not called in that send; it only takes part from the
    // next one.
    EXPECT_EQ(journal, (Journal{"1:1"})); // the new one joins after the send
    handlers.SendEvent({2});
    EXPECT_EQ(journal, (Journal{"1:1", "1:2", "new:2"}));
    // storage now holds the new Pingee built by placement new; std::launder gives a usable pointer
    // to it, and it is destroyed by hand because nothing deletes it.
    std::launder(reinterpret_cast<Pingee*>(storage))->~Pingee();
}
