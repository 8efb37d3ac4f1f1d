// The service interface every long-lived engine object implements, and the default
// implementation it usually derives from. Services find each other by name in the
// environment (core/Environment.h) instead of holding references.
#pragma once

#include <string>

namespace Brellik
{
class IEnvironment;

// A long-lived object that others find by name in the environment.
class IService
{
public:
    virtual ~IService() = default;
    // A text notification from another service ("Sender.Message"); true when handled.
    virtual bool OnNotify(const std::string& message, IService* sender) = 0;
    // Another service was registered after this one.
    virtual void OnServiceAdded(const std::string& name, IService* service) = 0;
    // Another service is about to leave (it is still registered during the call).
    virtual void OnServiceRemoved(const std::string& name, IService* service) = 0;
    // This service was registered; the environment is set. Look up earlier services here.
    virtual void OnRegister() = 0;
    // This service is about to be removed; the environment is still set.
    virtual void OnUnregister() = 0;
    // Sends a notification to the service registered as `target`, with this one as sender.
    virtual bool NotifyService(const std::string& target, const std::string& message) = 0;
    // Set by the environment on registration, null on removal.
    virtual void SetEnvironment(IEnvironment* environment) = 0;
};

namespace Service
{
// Routes a notification through an environment; false without one.
bool NotifyThroughEnvironment(IEnvironment* environment, const std::string& target,
                              const std::string& message, IService* sender);

// The defaults of IService over any interface derived from it (the asset loader
// derives from ServiceImpl<its interface>). Holds the environment pointer, null
// while unregistered. The environment never owns a service.
template <class TInterface = IService> class ServiceImpl : public TInterface
{
public:
    // Defaults: no notification is handled, other services coming and going are ignored.
    bool OnNotify(const std::string&, IService*) override { return false; }
    void OnServiceAdded(const std::string&, IService*) override {}
    void OnServiceRemoved(const std::string&, IService*) override {}
    void OnRegister() override {}
    void OnUnregister() override {}
    // Routes the notification through the environment this service is registered in.
    bool NotifyService(const std::string& target, const std::string& message) override
    {
        return NotifyThroughEnvironment(m_Environment, target, message, this);
    }
    // Kept for GetEnvironment and NotifyService.
    void SetEnvironment(IEnvironment* environment) override { m_Environment = environment; }

    // The environment this service is registered in; null while unregistered.
    IEnvironment* GetEnvironment() const { return m_Environment; }

protected:
    IEnvironment* m_Environment = nullptr;
};

// The base of the engine's services.
class Service : public ServiceImpl<IService>
{
};
} // namespace Service
} // namespace Brellik
