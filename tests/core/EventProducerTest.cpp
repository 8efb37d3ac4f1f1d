/*
 * Tests the producer and listener event delivery through a Probe listener that journals each
 * record it processes as "name:value" into a shared vector. A Probe reports a record as handled
 * only when its value equals `handles`, so each test checks delivery order and stopping by
 * comparing the journal. The tests cover queued posting versus immediate sending, the stop after a
 * handled record in a listener's own queue, and changes that listeners make to the producer's list
 * while a send is running. Listeners are held by pointer, so every test keeps each one alive while
 * it is attached.
 */
#include "core/EventProducer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
// Record passed through the producer; Value both tags the journal entry and decides which Probe
// handles it.
struct tProbe
{
    int Value = 0;
};

using Journal = std::vector<std::string>;

// Journals "<name>:<value>" per record; handles the values in `handles`; runs an
// optional action.
class Probe : public EventListener<tProbe>
{
public:
    Probe(std::string name, Journal& journal) : name(std::move(name)), journal(journal) {}
    // The journal entry is written before the action runs, so a listener that removes itself in
    // its action still shows up for that record.
    bool ProcessEvent(const tProbe& event) override
    {
        journal.push_back(name + ":" + std::to_string(event.Value));
        if (action)
            action(event);
        return event.Value == handles;
    }
    // Counts the records still waiting in the base class's inbox, meaning those posted but not yet
    // processed.
    size_t Queued() const { return m_Inbox.size(); }

    std::string name;
    Journal& journal;
    // The default of -1 never matches the non-negative values the tests send, so nothing is
    // handled unless a test sets this.
    int handles = -1;
    std::function<void(const tProbe&)> action;
};
} // namespace

// Values 1, 2 and 3 are queued with handles = 2: processing returns after 2 and leaves 3 queued,
// and a second call then drains it.
TEST(EventListener, ProcessQueuedEventsStopsAfterTheHandledRecord)
{
    Journal journal;
    Probe probe("P", journal);
    probe.handles = 2;
    for (int i = 1; i <= 3; ++i)
        probe.QueueEvent({i});
    probe.ProcessQueuedEvents();
    EXPECT_EQ(journal, (Journal{"P:1", "P:2"}));
    EXPECT_EQ(probe.Queued(), 1u);
    probe.ProcessQueuedEvents();
    EXPECT_EQ(journal, (Journal{"P:1", "P:2", "P:3"}));
    EXPECT_EQ(probe.Queued(), 0u);
}

// The duplicate and null AddListener calls add no one, so each record is journaled once per
// listener. Delivery is listener-major: first drains both of its records, then second does.
TEST(EventProducer, PostQueuesWithEveryListenerAndProcessingDrainsThem)
{
    EventProducer<tProbe> producer;
    Journal journal;
    Probe first("1", journal), second("2", journal);
    producer.AddListener(&first);
    producer.AddListener(&second);
    producer.AddListener(&first);
    producer.AddListener(nullptr);
    producer.PostEvent({1});
    producer.PostEvent({2});
    EXPECT_TRUE(journal.empty());
    producer.ProcessQueuedEvents();
    EXPECT_EQ(journal, (Journal{"1:1", "1:2", "2:1", "2:2"}));
}

// SendEvent is true only if some listener returned true: 5 matches second.handles and 6 matches
// nothing. Both listeners journal every value either way.
TEST(EventProducer, SendReportsWhetherAnyListenerHandled)
{
    EventProducer<tProbe> producer;
    Journal journal;
    Probe first("1", journal), second("2", journal);
    EXPECT_FALSE(producer.SendEvent({5})); // no listener
    producer.AddListener(&first);
    producer.AddListener(&second);
    second.handles = 5;
    EXPECT_TRUE(producer.SendEvent({5}));
    EXPECT_FALSE(producer.SendEvent({6}));
    EXPECT_EQ(journal, (Journal{"1:5", "2:5", "1:6", "2:6"}));
}

// first's removal of itself and its adding of `added` both wait until the send ends. So send 1
// reaches 1, 2, 3, and send 2 reaches 2, 3 and the new listener.
TEST(EventProducer, ListChangesDuringASendApplyAfterIt)
{
    EventProducer<tProbe> producer;
    Journal journal;
    Probe first("1", journal), second("2", journal), third("3", journal), added("4", journal);
    producer.AddListener(&first);
    producer.AddListener(&second);
    producer.AddListener(&third);
    first.action = [&](const tProbe&)
    {
        producer.RemoveListener(&first); // itself: still called for this record
        producer.AddListener(&added);    // joins after the send
    };
    producer.SendEvent({1});
    EXPECT_EQ(journal, (Journal{"1:1", "2:1", "3:1"}));
    journal.clear();
    producer.SendEvent({2});
    EXPECT_EQ(journal, (Journal{"2:2", "3:2", "4:2"}));
}

// Clearing the list mid-send keeps second from hearing record 1. The next send has no listeners,
// and after re-adding, record 3 reaches both.
TEST(EventProducer, RemoveAllDuringASendEndsItAfterTheCurrentListener)
{
    EventProducer<tProbe> producer;
    Journal journal;
    Probe first("1", journal), second("2", journal);
    producer.AddListener(&first);
    producer.AddListener(&second);
    first.action = [&](const tProbe&) { producer.RemoveAllListeners(); };
    producer.SendEvent({1});
    EXPECT_EQ(journal, (Journal{"1:1"}));
    producer.SendEvent({2});
    EXPECT_EQ(journal, (Journal{"1:1"}));
    // The stop does not outlive the send.
    first.action = nullptr;
    producer.AddListener(&first);
    producer.AddListener(&second);
    producer.SendEvent({3});
    EXPECT_EQ(journal, (Journal{"1:1", "1:3", "2:3"}));
}

// Trace: send 1 reaches first, whose action sends 10. first journals 1:10 and removes itself,
// second gets 2:10, the nested send returns, and the outer walk goes on to second with 2:1.
TEST(EventProducer, NestedSendWithRemovalKeepsTheOuterWalkValid)
{
    EventProducer<tProbe> producer;
    Journal journal;
    Probe first("1", journal), second("2", journal);
    producer.AddListener(&first);
    producer.AddListener(&second);
    first.action = [&](const tProbe& e)
    {
        if (e.Value == 1)
            producer.SendEvent({10});
        else
            producer.RemoveListener(&first); // inside the nested send
    };
    producer.SendEvent({1});
    EXPECT_EQ(journal, (Journal{"1:1", "1:10", "2:10", "2:1"}));
    journal.clear();
    producer.SendEvent({2});
    EXPECT_EQ(journal, (Journal{"2:2"}));
}

// Removing second while queues drain leaves its queue untouched. The next post then reaches only
// first, yet second's record 2 still shows in its inbox.
TEST(EventProducer, ListenerRemovedWhileProcessingQueuesIsLeftAlone)
{
    EventProducer<tProbe> producer;
    Journal journal;
    Probe first("1", journal), second("2", journal);
    producer.AddListener(&first);
    producer.AddListener(&second);
    first.action = [&](const tProbe&) { producer.RemoveListener(&second); };
    producer.PostEvent({1});
    producer.ProcessQueuedEvents();
    EXPECT_EQ(journal, (Journal{"1:1"}));
    journal.clear();
    producer.PostEvent({2}); // only the first is still attached
    EXPECT_EQ(second.Queued(), 1u);
    producer.ProcessQueuedEvents();
    EXPECT_EQ(journal, (Journal{"1:2"}));
}

// second is removed and freed inside first's action; third must still be called, and the freed
// pointer never is.
TEST(EventProducer, ListenerDeletedDuringASendIsNotCalled)
{
    EventProducer<tProbe> producer;
    Journal journal;
    Probe first("1", journal), third("3", journal);
    auto second = std::make_unique<Probe>("2", journal);
    producer.AddListener(&first);
    producer.AddListener(second.get());
    producer.AddListener(&third);
    first.action = [&](const tProbe&)
    {
        producer.RemoveListener(second.get());
        second.reset();
    };
    producer.SendEvent({1});
    EXPECT_EQ(journal, (Journal{"1:1", "3:1"}));
    first.action = nullptr;
    journal.clear();
    producer.SendEvent({2});
    EXPECT_EQ(journal, (Journal{"1:2", "3:2"}));
}

// The old listener is removed, destroyed and rebuilt at the same address within one send. The
// pending removal must not cancel the add, so "new" hears send 2.
TEST(EventProducer, ListenerReplacedAtTheSameAddressDuringASendStaysAttached)
{
    EventProducer<tProbe> producer;
    Journal journal;
    Probe first("1", journal);
    // The replacement is built where the old listener was, as an allocator may do.
    alignas(Probe) unsigned char storage[sizeof(Probe)];
    Probe* old = new (storage) Probe("old", journal);
    producer.AddListener(&first);
    producer.AddListener(old);
    first.action = [&](const tProbe&)
    {
        producer.RemoveListener(old);
        old->~Probe();
        producer.AddListener(new (storage) Probe("new", journal));
    };
    producer.SendEvent({1});
    EXPECT_EQ(journal, (Journal{"1:1"})); // the new one joins after the send
    first.action = nullptr;
    journal.clear();
    producer.SendEvent({2});
    EXPECT_EQ(journal, (Journal{"1:2", "new:2"}));
    // Storage holds raw bytes, so the object built there is destroyed by hand. std::launder gives
    // a usable pointer to it, which `old` no longer is.
    std::launder(reinterpret_cast<Probe*>(storage))->~Probe();
}
