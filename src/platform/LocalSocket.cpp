// The local messages' shared part: the checks every sender makes before the
// backend delivers, and the frame of opening a listener.
#include "platform/LocalSocket.h"

#include "platform/Backend.h"

namespace Platform
{
LocalSendResult SendLocalMessage(const char* name, intptr_t tag, const void* data, size_t size,
                                 intptr_t* result, int timeoutMs)
{
    if (result)
        *result = 0;
    // The one look-up paid when nobody listens.
    if (!LocalListenerMayExist(name))
        return LocalSendResult::NoListener;
    if (size > kMaxLocalMessageSize || (size > 0 && !data))
        return LocalSendResult::Failed;
    return Backend::DeliverLocalMessage(name, tag, data, size, result, timeoutMs);
}

bool LocalListener::Open(const char* name)
{
    Close();
    refused = 0;
    std::string target = LocalEndpoint(name);
    if (target.empty())
    {
        lastError = std::string("unusable name \"") + (name ? name : "") + "\"";
        return false;
    }
    if (!OpenEndpoint(target))
        return false;
    path = target;
    lastError.clear();
    return true;
}
} // namespace Platform
