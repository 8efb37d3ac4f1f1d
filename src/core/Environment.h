// The process-wide registry of services: name -> service, with notifications to the
// registered services when others come and go, text notifications between services,
// and listener callbacks that see all of it.
#pragma once

#include "core/Service.h"
#include "platform/GlobalMemory.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Brellik
{
// A listener: called with (context, kind, name, text, service). Kinds are the
// IEnvironment::Listener... values. Use EnvironmentCallback to call a member function.
using tEnvironmentCallback = void (*)(void* context, int kind, const std::string& name,
                                      const std::string& text, IService* service);

// The registry of services by name (see the top of this file); GetEnvironment gives the process's.
class IEnvironment
{
public:
    // Listener kinds.
    static constexpr int ListenerServiceAdded = 1;    // text empty
    static constexpr int ListenerServiceRemoved = 2;  // text empty
    static constexpr int ListenerServiceNotified = 3; // name = target, text = message without sender

    virtual ~IEnvironment() = default;
    // Registers a service under a unique name; a taken name keeps its first service.
    // The service is not owned; null is refused.
    virtual void SetService(const std::string& name, IService* service) = 0;
    virtual void RemoveService(const std::string& name) = 0; // an absent name is ignored
    // Null when nothing is registered under the name.
    virtual IService* GetService(const std::string& name) = 0;
    // The name a service is registered under, empty when it is not.
    virtual std::string GetServiceName(IService* service) = 0;
    // Delivers "<sender name>.<message>" to the target's OnNotify; false for an unknown target.
    virtual bool NotifyService(const std::string& target, const std::string& message, IService* sender) = 0;
    // Context may be null for a free function; a null callback is ignored. A pair
    // already present is not added twice.
    virtual void AddListener(tEnvironmentCallback callback, void* context) = 0;
    // An absent pair is ignored.
    virtual void RemoveListener(tEnvironmentCallback callback, void* context) = 0;
    // Calls every listener with the kind, name, text and service of a change.
    virtual void NotifyListeners(int kind, const std::string& name, const std::string& text,
                                 IService* service) = 0;

    // The service under the name when it has the asked type, else null.
    template <class T> T* GetServiceAs(const std::string& name) { return dynamic_cast<T*>(GetService(name)); }
};

// Adapts a member function of C to an environment listener callback:
//   environment.AddListener(&EnvironmentCallback<App, &App::OnEnvironment>, this);
template <class C, void (C::*Method)(int, const std::string&, const std::string&, IService*)>
void EnvironmentCallback(void* context, int kind, const std::string& name, const std::string& text,
                         IService* service)
{
    (static_cast<C*>(context)->*Method)(kind, name, text, service);
}

// The environment of the process, created on first use and living until exit.
IEnvironment& GetEnvironment();

namespace Service
{
// The process's service registry behind GetEnvironment.
class Environment : public IEnvironment
{
public:
    Environment() = default;
    ~Environment() override = default; // forgets the services, deletes none
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    void SetService(const std::string& name, IService* service) override;
    void RemoveService(const std::string& name) override;
    IService* GetService(const std::string& name) override;
    std::string GetServiceName(IService* service) override;
    bool NotifyService(const std::string& target, const std::string& message, IService* sender) override;
    void AddListener(tEnvironmentCallback callback, void* context) override;
    void RemoveListener(tEnvironmentCallback callback, void* context) override;
    void NotifyListeners(int kind, const std::string& name, const std::string& text,
                         IService* service) override;

private:
    struct tListener
    {
        tEnvironmentCallback Callback;
        void* Context;
    };
    using tServiceMap = std::map<std::string, IService*, std::less<>,
                                 Platform::GlobalAllocator<std::pair<const std::string, IService*>>>;

    // The registered names now, for walks during which callbacks may change the map.
    std::vector<std::string> NamesExcept(const std::string& name) const;

    tServiceMap services;
    std::vector<tListener> listeners;
    int notifyDepth = 0;           // NotifyListeners running (callbacks may nest)
    bool listenersDropped = false; // entries emptied during a walk, compacted after it
};
} // namespace Service
} // namespace Brellik
