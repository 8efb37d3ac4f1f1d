/*
 * Passes a notification from one service to another by name, through the environment both are
 * registered in.
 */
#include "core/Service.h"

#include "core/Environment.h"

namespace Brellik::Service
{
bool NotifyThroughEnvironment(IEnvironment* environment, const std::string& target,
                              const std::string& message, IService* sender)
{
    // The sender's environment is null while it is unregistered, so nothing is delivered.
    if (!environment)
        return false;
    return environment->NotifyService(target, message, sender);
}
} // namespace Brellik::Service
