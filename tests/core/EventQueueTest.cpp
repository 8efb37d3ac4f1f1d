/*
 * Tests the global event queue, which maps event names to integer ids and delivers tGlobalEvent
 * records to IGlobalEventListener objects. A record is either posted, waiting for ProcessEvents,
 * or sent at once. A Recorder journals "name:type/Param1" for each record and can run an action,
 * which the tests use to add, remove, post, send or process from inside a delivery. The queue
 * starts with "Queue.AddListener" as 1 and "Queue.RemoveListener" as 2, and posting either one
 * attaches or detaches the listener whose address is in Param1. Tests unregister every name they
 * register, since the destructor logs leftovers.
 */
#include "core/EventQueue.h"
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace
{
// Writes "<name>:<type>/<Param1>" for every record into a shared journal and runs
// an optional action on it.
class Recorder : public IGlobalEventListener
{
public:
    Recorder(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
    // Journals first, then runs the action, so a listener that removes itself still records the
    // current event.
    void ProcessEvent(const tGlobalEvent& event) override
    {
        journal.push_back(name + ":" + std::to_string(event.Type) + "/" + std::to_string(event.Param1));
        if (action)
            action(event);
    }
    std::string name;
    std::vector<std::string>& journal;
    std::function<void(const tGlobalEvent&)> action;
};

using Journal = std::vector<std::string>;
} // namespace

// Ids only grow: after 3 is unregistered, the name comes back as 5 because 4 is taken.
// Unregistering the unknown 99 changes nothing visible, and names match case-sensitively.
TEST(EventQueue, RegistersNamesAsIds)
{
    EventQueue queue;
    EXPECT_EQ(queue.FindEvent("Queue.AddListener"), 1);
    EXPECT_EQ(queue.FindEvent("Queue.RemoveListener"), 2);
    EXPECT_EQ(queue.RegisterEvent("App.ShutDown"), 3);
    EXPECT_EQ(queue.RegisterEvent("App.ShutDown"), 3);
    EXPECT_EQ(queue.FindEvent("app.shutdown"), -1); // exact comparison
    EXPECT_EQ(queue.FindEvent("App.Other"), -1);
    EXPECT_EQ(queue.RegisterEvent("App.Other"), 4); // FindEvent did not register it
    queue.UnregisterEvent(3);
    queue.UnregisterEvent(99);
    EXPECT_EQ(queue.FindEvent("App.ShutDown"), -1);
    EXPECT_EQ(queue.RegisterEvent("App.ShutDown"), 5);
    queue.UnregisterEvent(4);
    queue.UnregisterEvent(5);
}

// The duplicate AddListener is ignored. ProcessEvents delivers listener-major (all of first, then
// all of second) and empties the queue, so a second call delivers nothing.
TEST(EventQueue, DeliversListenerMajorAndOnlyOnce)
{
    EventQueue queue;
    int a = queue.RegisterEvent("A");
    int b = queue.RegisterEvent("B");
    Journal journal;
    Recorder first("1", journal), second("2", journal);
    queue.AddListener(&first);
    queue.AddListener(&second);
    queue.AddListener(&first); // already attached

    queue.PostEvent("A", 10, 0, 0, 0);
    queue.PostEvent("B", 20, 0, 0, 0);
    EXPECT_TRUE(journal.empty()); // nothing before ProcessEvents
    queue.ProcessEvents();
    std::string ea = std::to_string(a), eb = std::to_string(b);
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/10", "1:" + eb + "/20", "2:" + ea + "/10", "2:" + eb + "/20"}));
    journal.clear();
    queue.ProcessEvents();
    EXPECT_TRUE(journal.empty());
    queue.UnregisterEvent(a);
    queue.UnregisterEvent(b);
}

// The record posted during delivery of 1 is not delivered in that pass. The next pass delivers it
// before 3, keeping post order.
TEST(EventQueue, PostingDuringDeliveryWaitsForTheNextCall)
{
    EventQueue queue;
    int a = queue.RegisterEvent("A");
    Journal journal;
    Recorder first("1", journal), second("2", journal);
    queue.AddListener(&first);
    queue.AddListener(&second);
    first.action = [&](const tGlobalEvent& e)
    {
        if (e.Param1 == 1)
            queue.PostEvent("A", 2, 0, 0, 0);
    };
    queue.PostEvent("A", 1, 0, 0, 0);
    queue.ProcessEvents();
    std::string ea = std::to_string(a);
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/1", "2:" + ea + "/1"}));

    journal.clear();
    queue.PostEvent("A", 3, 0, 0, 0); // posted later, delivered after the late one
    queue.ProcessEvents();
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/2", "1:" + ea + "/3", "2:" + ea + "/2", "2:" + ea + "/3"}));
    queue.UnregisterEvent(a);
}

// Trace: first adds late on every record, and the repeats are ignored; second removes itself after
// /1. Within this pass, late hears nothing and second hears only /1; the next pass reaches first
// and late.
TEST(EventQueue, ListenerChangesDuringDeliveryTakeEffectAfterIt)
{
    EventQueue queue;
    int a = queue.RegisterEvent("A");
    Journal journal;
    Recorder first("1", journal), second("2", journal), late("3", journal);
    queue.AddListener(&first);
    queue.AddListener(&second);
    first.action = [&](const tGlobalEvent&) { queue.AddListener(&late); };
    second.action = [&](const tGlobalEvent&) { queue.RemoveListener(&second); };
    for (int i = 1; i <= 3; ++i)
        queue.PostEvent("A", i, 0, 0, 0);
    queue.ProcessEvents();
    std::string ea = std::to_string(a);
    // The removed listener stops after its first record; the added one hears nothing yet.
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/1", "1:" + ea + "/2", "1:" + ea + "/3", "2:" + ea + "/1"}));

    journal.clear();
    first.action = nullptr;
    queue.PostEvent("A", 4, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/4", "3:" + ea + "/4"}));
    queue.UnregisterEvent(a);
}

// The text form SendEvent sets Type to the id of "A". second, removed by first, is skipped within
// the same send.
TEST(EventQueue, ImmediateSendSkipsListenersRemovedDuringIt)
{
    EventQueue queue;
    int a = queue.RegisterEvent("A");
    Journal journal;
    Recorder first("1", journal), second("2", journal);
    queue.AddListener(&first);
    queue.AddListener(&second);
    first.action = [&](const tGlobalEvent&) { queue.RemoveListener(&second); };
    queue.SendEvent("A", "", 1, 0, 0, 0);
    std::string ea = std::to_string(a);
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/1"}));
    // m_Removed is a field of the listener's base class that RemoveListener sets; the later
    // AddListener clears it again.
    EXPECT_TRUE(second.m_Removed);

    // Unlinked when the send returned; attaching it again makes it hear again.
    first.action = nullptr;
    journal.clear();
    queue.AddListener(&second);
    EXPECT_FALSE(second.m_Removed);
    // Only Param1 is set here, yet the journal shows Type as the id of "A", so this form also
    // writes the name's id into the record.
    tGlobalEvent event;
    event.Param1 = 2;
    queue.SendEvent("A", event);
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/2", "2:" + ea + "/2"}));
    queue.UnregisterEvent(a);
}

// Listener management by posting: the queue itself acts on the two built-in names during
// ProcessEvents.
TEST(EventQueue, AttachesAndDetachesListenersByPosting)
{
    EventQueue queue;
    int a = queue.RegisterEvent("A");
    Journal journal;
    Recorder listener("L", journal);
    // Param1 carries the listener's address as an intptr_t; the listener attaches during this pass
    // but hears none of its records.
    queue.PostEvent("Queue.AddListener", reinterpret_cast<intptr_t>(&listener), 0, 0, 0);
    queue.PostEvent("A", 1, 0, 0, 0);
    queue.ProcessEvents(); // attached during this delivery: hears nothing of it
    EXPECT_TRUE(journal.empty());

    queue.PostEvent("A", 2, 0, 0, 0);
    queue.ProcessEvents();
    std::string ea = std::to_string(a);
    EXPECT_EQ(journal, (Journal{"L:" + ea + "/2"}));

    // The queue is the first listener: it detaches the listener before its turn.
    journal.clear();
    queue.PostEvent("Queue.RemoveListener", reinterpret_cast<intptr_t>(&listener), 0, 0, 0);
    queue.PostEvent("A", 3, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_TRUE(journal.empty());
    queue.PostEvent("A", 4, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_TRUE(journal.empty());

    // A zero address attaches nothing: the text form send of 5 afterwards reaches no one.
    queue.PostEvent("Queue.AddListener", 0, 0, 0, 0); // no listener: ignored
    queue.ProcessEvents();
    queue.SendEvent("A", "", 5, 0, 0, 0);
    EXPECT_TRUE(journal.empty());
    queue.UnregisterEvent(a);
}

// Same-address rebuild during a queued delivery: the new object is attached after the pass and
// hears both the next posted record and a direct send.
TEST(EventQueue, ListenerReplacedDuringDeliveryAtTheSameAddressIsAttached)
{
    EventQueue queue;
    int a = queue.RegisterEvent("A");
    Journal journal;
    Recorder first("1", journal);
    // The replacement is built where the old listener was, as an allocator may do.
    alignas(Recorder) unsigned char storage[sizeof(Recorder)];
    Recorder* old = new (storage) Recorder("old", journal);
    queue.AddListener(&first);
    queue.AddListener(old);
    first.action = [&](const tGlobalEvent&)
    {
        queue.RemoveListener(old);
        old->~Recorder();
        queue.AddListener(new (storage) Recorder("new", journal));
    };
    queue.PostEvent("A", 1, 0, 0, 0);
    queue.ProcessEvents();
    std::string ea = std::to_string(a);
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/1"}));

    first.action = nullptr;
    journal.clear();
    queue.PostEvent("A", 2, 0, 0, 0);
    queue.ProcessEvents();
    queue.SendEvent("A", "", 3, 0, 0, 0);
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/2", "new:" + ea + "/2", "1:" + ea + "/3", "new:" + ea + "/3"}));
    std::launder(reinterpret_cast<Recorder*>(storage))->~Recorder();
    queue.UnregisterEvent(a);
}

// A removal followed by an add of the same address in one pass leaves the listener attached, with
// m_Removed cleared.
TEST(EventQueue, RemovingAndAttachingByPostingInOneFrameKeepsTheListener)
{
    EventQueue queue;
    int a = queue.RegisterEvent("A");
    Journal journal;
    Recorder listener("L", journal);
    queue.AddListener(&listener);
    intptr_t param = reinterpret_cast<intptr_t>(&listener);
    queue.PostEvent("Queue.RemoveListener", param, 0, 0, 0);
    queue.PostEvent("Queue.AddListener", param, 0, 0, 0);
    queue.ProcessEvents();
    journal.clear();
    queue.PostEvent("A", 1, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(journal, (Journal{"L:" + std::to_string(a) + "/1"}));
    EXPECT_FALSE(listener.m_Removed);
    queue.UnregisterEvent(a);
}

// Of the five calls with an unknown name, only the text form PostEvent logs. The count in the
// message is 2, the built-in names, and none of the records reaches the listener.
TEST(EventQueue, OnlyTheTextFormLogsAnUnknownName)
{
    EventQueue queue;
    Journal journal;
    Recorder listener("L", journal);
    queue.AddListener(&listener);
    LogCapture log;
    tGlobalEvent event;
    queue.PostEvent("Nope", 1, 2, 3, 4);
    queue.PostEvent("Nope", event);
    queue.SendEvent("Nope", event);
    queue.SendEvent("Nope", "text", 1, 2, 3, 4);
    EXPECT_TRUE(log.Lines().empty());
    queue.PostEvent("Nope", "text", 1, 2, 3, 4);
    EXPECT_EQ(log.Lines(), (Journal{"Event Nope not found (2 Events registered)\n"}));
    queue.ProcessEvents();
    EXPECT_TRUE(journal.empty());
}

// PostEvent stores a copy, so Text and Params outlive the source. The named form overwrites Type
// 77 with the id of "A", while the unnamed PostEvent keeps 77.
TEST(EventQueue, PostedRecordsAreCopiesWithTheNamesId)
{
    EventQueue queue;
    int a = queue.RegisterEvent("A");
    tGlobalEvent received;
    Journal journal;
    Recorder listener("L", journal);
    listener.action = [&](const tGlobalEvent& e) { received = e; };
    queue.AddListener(&listener);
    {
        tGlobalEvent event;
        event.Type = 77;
        event.Param1 = 1;
        event.Param4 = 4;
        event.Text = "GSGame";
        event.Params["State"] = "GSMenu";
        queue.PostEvent("A", event);
    } // the original is gone before delivery
    queue.ProcessEvents();
    EXPECT_EQ(received.Type, a);
    EXPECT_EQ(received.Param4, 4);
    EXPECT_EQ(received.Text, "GSGame");
    EXPECT_EQ(received.Params.at("State"), "GSMenu");

    tGlobalEvent raw;
    raw.Type = 77;
    queue.PostEvent(raw); // queued unchanged
    queue.ProcessEvents();
    EXPECT_EQ(received.Type, 77);
    queue.UnregisterEvent(a);
}

// Trace: first handles A/1, and its nested ProcessEvents does nothing. The nested SendEvent of B
// reaches first and second at once. first then removes itself, and the outer delivery continues to
// second with A/1.
TEST(EventQueue, ReentrantCallsFromListenersAreSafe)
{
    EventQueue queue;
    int a = queue.RegisterEvent("A");
    int b = queue.RegisterEvent("B");
    Journal journal;
    Recorder first("1", journal), second("2", journal);
    queue.AddListener(&first);
    queue.AddListener(&second);
    first.action = [&](const tGlobalEvent& e)
    {
        if (e.Type == a)
        {
            queue.ProcessEvents(); // ignored: the running delivery covers the queue
            queue.SendEvent("B", "", 9, 0, 0, 0);
            queue.RemoveListener(&first);
        }
    };
    queue.PostEvent("A", 1, 0, 0, 0);
    queue.ProcessEvents();
    std::string ea = std::to_string(a), eb = std::to_string(b);
    EXPECT_EQ(journal, (Journal{"1:" + ea + "/1", "1:" + eb + "/9", "2:" + eb + "/9", "2:" + ea + "/1"}));
    queue.UnregisterEvent(a);
    queue.UnregisterEvent(b);
}

// The destructor logs the number of names left and then each name in sorted order: Alpha before
// Zeta although registered after it. Unregistered names and the built-ins are not counted.
TEST(EventQueue, ReportsNamesLeftRegisteredWhenDestroyed)
{
    LogCapture log;
    {
        EventQueue queue;
        queue.RegisterEvent("Zeta");
        queue.RegisterEvent("Alpha");
        queue.UnregisterEvent(queue.RegisterEvent("Gone"));
    }
    EXPECT_EQ(log.Lines(),
              (Journal{"EventQueue 2 Events not unregistered!\n", "Event Alpha\n", "Event Zeta\n"}));
    log.Clear();
    {
        EventQueue clean;
    }
    EXPECT_TRUE(log.Lines().empty());
}

// GetEventQueue returns the same object on every call, with the built-in names already registered.
TEST(EventQueue, ProcessWideQueueIsOne)
{
    EXPECT_EQ(&GetEventQueue(), &GetEventQueue());
    EXPECT_EQ(GetEventQueue().FindEvent("Queue.AddListener"), 1);
}
