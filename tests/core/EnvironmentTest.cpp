/*
 * Checks how the service environment tells services and listeners about registration, removal and
 * notification, in what order, and how it copes when callbacks change the registry or the listener
 * list. Recorder services and a ListenerLog write every call into one shared journal, and each
 * test compares that journal with the exact expected sequence. The listener kinds seen are 1 for a
 * service added, 2 for one removed and 3 for a notification.
 */
#include "core/Environment.h"
#include "common/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Brellik::IEnvironment;
using Brellik::IService;

namespace
{
using Journal = std::vector<std::string>;

// Journals every service call as "<tag> <operation>(<argument>)".
class Recorder : public Brellik::Service::Service
{
public:
    Recorder(std::string tag, Journal& journal) : tag(std::move(tag)), journal(journal) {}
    bool OnNotify(const std::string& message, IService*) override
    {
        // The message is journaled as received, so the tests can see how the environment composed
        // it.
        journal.push_back(tag + " notify(" + message + ")");
        return notifyResult;
    }
    void OnServiceAdded(const std::string& name, IService*) override
    {
        journal.push_back(tag + " added(" + name + ")");
        // onAdded lets a test act on the environment from inside the added callback.
        if (onAdded)
            onAdded(name);
    }
    void OnServiceRemoved(const std::string& name, IService*) override
    {
        journal.push_back(tag + " removed(" + name + ")");
    }
    void OnRegister() override
    {
        // Shows whether the service already, or still, has its environment when the call arrives.
        journal.push_back(tag + " register(" + (GetEnvironment() ? "env" : "none") + ")");
    }
    void OnUnregister() override
    {
        journal.push_back(tag + " unregister(" + (GetEnvironment() ? "env" : "none") + ")");
    }

    std::string tag;
    Journal& journal;
    bool notifyResult = false;
    std::function<void(const std::string&)> onAdded;
};

struct ListenerLog
{
    Journal* journal;
    void OnChange(int kind, const std::string& name, const std::string& text, IService*)
    {
        journal->push_back("listener " + std::to_string(kind) + " " + name + " '" + text + "'");
    }
};
// The adaptor turns ListenerLog::OnChange into a plain callback; together with the object pointer
// it forms the pair that adding and removing a listener match on.
auto* const kListen = &Brellik::EnvironmentCallback<ListenerLog, &ListenerLog::OnChange>;
} // namespace

TEST(Environment, RegistrationTellsEarlierServicesInNameOrder)
{
    Brellik::Service::Environment env;
    Journal journal;
    ListenerLog listener{&journal};
    env.AddListener(kListen, &listener);
    env.AddListener(kListen, &listener); // same pair: once
    Recorder sound("Sound", journal), gui("GUI", journal), input("Input", journal);
    env.SetService("Sound", &sound);
    env.SetService("GUI", &gui);
    env.SetService("Input", &input);
    // A new service is registered first, then the earlier services hear of it in name order (GUI
    // before Sound), and the listener is told last.
    EXPECT_EQ(journal, (Journal{
                           "Sound register(env)",
                           "listener 1 Sound ''", //
                           "GUI register(env)",
                           "Sound added(GUI)",
                           "listener 1 GUI ''", //
                           "Input register(env)",
                           "GUI added(Input)",
                           "Sound added(Input)", // name order
                           "listener 1 Input ''",
                       }));
    EXPECT_EQ(env.GetService("GUI"), &gui);
    // Lookup by name is case-sensitive.
    EXPECT_EQ(env.GetService("gui"), nullptr);
    EXPECT_EQ(env.GetServiceName(&input), "Input");
    Recorder stranger("X", journal);
    EXPECT_EQ(env.GetServiceName(&stranger), "");
    EXPECT_EQ(env.GetServiceName(nullptr), "");
}

TEST(Environment, DuplicateNameKeepsTheFirstService)
{
    Brellik::Service::Environment env;
    Journal journal;
    Recorder first("first", journal), second("second", journal);
    env.SetService("Sound", &first);
    LogCapture log;
    env.SetService("Sound", &second);
    // Exactly one message is logged, with its trailing newline, and the second service is never
    // registered.
    EXPECT_EQ(log.Lines(), (Journal{"IEnvironment::SetService Service Sound already registered!\n"}));
    EXPECT_EQ(env.GetService("Sound"), &first);
    EXPECT_EQ(second.GetEnvironment(), nullptr);
    EXPECT_EQ(journal, (Journal{"first register(env)"}));

    env.SetService("Null", nullptr); // refused: nothing to call
    EXPECT_EQ(env.GetService("Null"), nullptr);
}

TEST(Environment, RemovalOrderAndLookupAfterIt)
{
    Brellik::Service::Environment env;
    Journal journal;
    ListenerLog listener{&journal};
    Recorder a("A", journal), b("B", journal), c("C", journal);
    env.SetService("A", &a);
    env.SetService("B", &b);
    env.SetService("C", &c);
    env.AddListener(kListen, &listener);
    journal.clear();
    env.RemoveService("B");
    // The removed service is unregistered while it still has its environment; the remaining
    // services then hear of it in name order, and the listener last.
    EXPECT_EQ(journal, (Journal{"B unregister(env)", "A removed(B)", "C removed(B)", "listener 2 B ''"}));
    EXPECT_EQ(b.GetEnvironment(), nullptr);
    EXPECT_EQ(env.GetService("B"), nullptr);
    journal.clear();
    env.RemoveService("B");
    env.RemoveService("Never");
    // Removing a name that is not registered does nothing: no calls, no listener message.
    EXPECT_TRUE(journal.empty());
    env.RemoveListener(kListen, &listener);
    env.RemoveService("A");
    EXPECT_EQ(journal, (Journal{"A unregister(env)", "C removed(A)"}));
}

TEST(Environment, NotifyServiceComposesSenderAndMessage)
{
    Brellik::Service::Environment env;
    Journal journal;
    ListenerLog listener{&journal};
    Recorder loader("loader", journal), gui("gui", journal), unregistered("x", journal);
    env.SetService("AssetLoader", &loader);
    env.SetService("GUI", &gui);
    env.AddListener(kListen, &listener);
    journal.clear();
    gui.notifyResult = true;

    EXPECT_TRUE(loader.NotifyService("GUI", "AssetsLoaded"));
    EXPECT_FALSE(env.NotifyService("AssetLoader", "Ping", &unregistered));
    // The target receives "sender.message", with the sender's registered name; a sender that is
    // not registered gives an empty name, hence ".Ping". The result is the target's OnNotify
    // result, and the listener gets the target name and the bare message.
    EXPECT_EQ(journal, (Journal{"gui notify(AssetLoader.AssetsLoaded)", "listener 3 GUI 'AssetsLoaded'",
                                "loader notify(.Ping)", "listener 3 AssetLoader 'Ping'"}));

    journal.clear();
    LogCapture log;
    EXPECT_FALSE(loader.NotifyService("Renderer", "Hello"));
    EXPECT_EQ(log.Lines(), (Journal{"IEnvironment::NotifyService Service Renderer unknown!\n"}));
    EXPECT_TRUE(journal.empty());

    // Without an environment a service cannot notify.
    EXPECT_FALSE(unregistered.NotifyService("GUI", "Hello"));

    // The composition is cut to its buffer.
    gui.notifyResult = false;
    env.RemoveListener(kListen, &listener);
    journal.clear();
    env.NotifyService("GUI", std::string(5000, 'm'), &loader);
    ASSERT_EQ(journal.size(), 1u);
    // The composed text keeps 2047 characters: "AssetLoader." (12) followed by 2035 of the 5000
    // m's.
    EXPECT_EQ(journal[0].size(), std::string("gui notify()").size() + 2047);
}

TEST(Environment, CallbacksMayChangeTheRegistry)
{
    Brellik::Service::Environment env;
    Journal journal;
    Recorder a("A", journal), b("B", journal), c("C", journal);
    env.SetService("A", &a);
    // A registers C when it hears of B, and removes itself.
    a.onAdded = [&](const std::string& name)
    {
        if (name == "B")
        {
            env.SetService("C", &c);
            env.RemoveService("A");
        }
    };
    // While A hears of B, it registers C and then removes itself, all inside B's registration.
    env.SetService("B", &b);
    EXPECT_EQ(env.GetService("A"), nullptr);
    EXPECT_EQ(env.GetService("B"), &b);
    EXPECT_EQ(env.GetService("C"), &c);
    // C came after B: it hears nothing of B.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "C added(B)"), 0);
    // C registered while B was already present, so B hears of C exactly once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B added(C)"), 1);

    // A listener removing itself (and another) during a notification.
    struct Remover
    {
        IEnvironment* env;
        int calls = 0;
        void OnChange(int, const std::string&, const std::string&, IService*)
        {
            ++calls;
            env->RemoveListener(&Brellik::EnvironmentCallback<Remover, &Remover::OnChange>, this);
            env->RemoveListener(&Brellik::EnvironmentCallback<Remover, &Remover::OnChange>, other);
        }
        Remover* other = nullptr;
    };
    Remover first{&env}, second{&env};
    first.other = &second;
    env.AddListener(&Brellik::EnvironmentCallback<Remover, &Remover::OnChange>, &first);
    env.AddListener(&Brellik::EnvironmentCallback<Remover, &Remover::OnChange>, &second);
    env.RemoveService("B");
    env.RemoveService("C");
    // The first listener removes itself and the second during B's removal, so the second is never
    // called and C's removal reaches neither.
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
}

TEST(Environment, ProcessWideEnvironmentIsOne)
{
    // Every call returns the same environment object.
    EXPECT_EQ(&Brellik::GetEnvironment(), &Brellik::GetEnvironment());
}
