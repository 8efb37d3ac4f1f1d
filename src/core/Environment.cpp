/*
 * Keeps the process-wide table of named services and the list of listener callbacks. SetService
 * and RemoveService first call the service itself, then every other service, and then the
 * listeners. NotifyService passes a message to one service, prefixed with the sender's registered
 * name. Listeners removed during a notification are only emptied at first. The list is compacted
 * once the outermost notification ends.
 */
#include "core/Environment.h"

#include "core/Log.h"

#include <algorithm>
#include <cstdio>

namespace Brellik
{
IEnvironment& GetEnvironment()
{
    // One environment per process, created on the first call.
    static Service::Environment environment;
    return environment;
}

namespace Service
{
namespace
{
// Room for "sender.message"; longer compositions are cut to fit.
constexpr size_t kNotifyTextSize = 2048;
} // namespace

std::vector<std::string> Environment::NamesExcept(const std::string& name) const
{
    std::vector<std::string> names;
    // The names are copied so that callbacks which add or remove services cannot invalidate this
    // walk.
    names.reserve(services.size());
    for (const auto& entry : services)
        if (entry.first != name)
            names.push_back(entry.first);
    return names;
}

void Environment::SetService(const std::string& name, IService* service)
{
    // The first registration under a name wins. Replacing a service requires RemoveService first.
    if (services.count(name))
    {
        LogInfo("IEnvironment::SetService Service %s already registered!", name.c_str());
        return;
    }
    if (!service)
    {
        LogInfo("IEnvironment::SetService Service %s is null!", name.c_str());
        return;
    }
    services.emplace(name, service);
    // The environment is set before OnRegister, so the service can already reach it from that
    // callback.
    service->SetEnvironment(this);
    service->OnRegister();
    // Callbacks may register or remove services: walk the names present now and look
    // each up again; services registered meanwhile already had their own round.
    for (const std::string& other : NamesExcept(name))
    {
        auto found = services.find(other);
        if (found != services.end())
            found->second->OnServiceAdded(name, service);
    }
    NotifyListeners(ListenerServiceAdded, name, std::string(), service);
}

void Environment::RemoveService(const std::string& name)
{
    auto found = services.find(name);
    if (found == services.end())
        return;
    IService* service = found->second;
    // The service is told first, and it stays in the map while the other services hear of its
    // removal.
    service->OnUnregister();
    service->SetEnvironment(nullptr);
    for (const std::string& other : NamesExcept(name))
    {
        auto entry = services.find(other);
        if (entry != services.end())
            entry->second->OnServiceRemoved(name, service);
    }
    // A callback may have removed or replaced it already.
    found = services.find(name);
    // The entry is erased only if it still holds the same pointer. A replacement registered by a
    // callback is kept.
    if (found != services.end() && found->second == service)
        services.erase(found);
    // Listeners receive the removed pointer, but the environment never deletes it.
    NotifyListeners(ListenerServiceRemoved, name, std::string(), service);
}

IService* Environment::GetService(const std::string& name)
{
    auto found = services.find(name);
    return found == services.end() ? nullptr : found->second;
}

std::string Environment::GetServiceName(IService* service)
{
    if (!service)
        return std::string();
    // This is a linear search. A null or unregistered sender gives an empty name.
    for (const auto& entry : services)
        if (entry.second == service)
            return entry.first;
    return std::string();
}

bool Environment::NotifyService(const std::string& target, const std::string& message, IService* sender)
{
    IService* service = GetService(target);
    if (!service)
    {
        LogInfo("IEnvironment::NotifyService Service %s unknown!", target.c_str());
        return false;
    }
    char text[kNotifyTextSize];
    // Sender "AssetLoader" with message "Reload" gives "AssetLoader.Reload". A null sender gives
    // ".Reload". Text longer than 2047 characters is cut off.
    std::snprintf(text, sizeof(text), "%s.%s", GetServiceName(sender).c_str(), message.c_str());
    bool handled = service->OnNotify(text, sender);
    // Listeners are told even when the service did not handle the message.
    NotifyListeners(ListenerServiceNotified, target, message, service);
    return handled;
}

void Environment::AddListener(tEnvironmentCallback callback, void* context)
{
    if (!callback)
        return; // nothing could ever be called
    // A callback and context pair that is already listed is not added again.
    for (const tListener& entry : listeners)
        if (entry.Callback == callback && entry.Context == context)
            return;
    listeners.push_back({callback, context});
}

void Environment::RemoveListener(tEnvironmentCallback callback, void* context)
{
    for (size_t i = 0; i < listeners.size(); ++i)
    {
        if (listeners[i].Callback != callback || listeners[i].Context != context)
            continue;
        // Erasing during a walk would shift the indexes the walk relies on.
        if (notifyDepth > 0)
        {
            // A walk is running over the list: empty the entry, compact later.
            listeners[i].Callback = nullptr;
            listenersDropped = true;
        }
        else
            listeners.erase(listeners.begin() + static_cast<ptrdiff_t>(i));
        return;
    }
}

void Environment::NotifyListeners(int kind, const std::string& name, const std::string& text,
                                  IService* service)
{
    ++notifyDepth;
    // Listeners added by a callback hear from the next notification on.
    const size_t count = listeners.size();
    for (size_t i = 0; i < count && i < listeners.size(); ++i)
    {
        // The entry is copied because a callback may add listeners, which can reallocate the
        // vector.
        tListener entry = listeners[i];
        if (entry.Callback) // an entry without a function has nothing to call
            entry.Callback(entry.Context, kind, name, text, service);
    }
    // Compaction happens only at the outermost level, once no walk is running.
    if (--notifyDepth == 0 && listenersDropped)
    {
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [](const tListener& e) { return !e.Callback; }),
                        listeners.end());
        listenersDropped = false;
    }
}
} // namespace Service
} // namespace Brellik
