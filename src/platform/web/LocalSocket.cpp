// Web backend of the local messages: a page has no other programs of its user to
// talk to, so there is nobody to listen for and no listener can open ("setvar" and
// the log viewer are desktop tools; the console works in the page).
#include "platform/LocalSocket.h"

#include "platform/Backend.h"

namespace Platform
{
namespace
{
constexpr const char* kNoLocalMessages = "a web page has no local messages";
} // namespace

struct LocalListener::tPeer
{
};

uint32_t LocalMessageScope()
{
    return 0;
}

std::string GetRuntimeFolder(std::string* error)
{
    if (error)
        *error = kNoLocalMessages;
    return std::string();
}

// Every name is usable; the endpoint is refused when a listener opens it.
std::string LocalEndpoint(const char* name)
{
    return name && *name ? std::string(name) : std::string();
}

bool LocalListenerMayExist(const char* /*name*/)
{
    return false;
}

LocalSendResult Backend::DeliverLocalMessage(const char* /*name*/, intptr_t /*tag*/, const void* /*data*/,
                                             size_t /*size*/, intptr_t* /*result*/, int /*timeoutMs*/)
{
    return LocalSendResult::NoListener;
}

LocalListener::LocalListener() : allowedScope(LocalMessageScope()) {}

LocalListener::~LocalListener() = default;

bool LocalListener::OpenEndpoint(const std::string& /*target*/)
{
    lastError = kNoLocalMessages;
    return false;
}

void LocalListener::Close() {}

int LocalListener::Poll(int /*timeoutMs*/, const tHandler& /*handler*/)
{
    return -1;
}
} // namespace Platform
