// setvar KEY=VALUE...: sets values in the settings registry of the running game of
// this user ("[set]KEY=VALUE", delivered as WM_COPYDATA to its window).
// Exit status: 0 all delivered, 1 no game running or a delivery failed, 2 usage.
#include "platform/LocalSocket.h"
#include "platform/Window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kGameWindowTitle = "Quorvane - Gloamrun";

void Usage()
{
    std::fprintf(stderr, "usage: setvar KEY=VALUE [KEY=VALUE...]\n"
                         "Sets settings of the running Gloamrun of this user.\n");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        Usage();
        return 2;
    }
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strchr(argv[i], '=') || !std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help"))
        {
            Usage();
            return 2;
        }
    }
    std::string name = Platform::WindowListenerName(kGameWindowTitle);
    int status = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::string text = std::string("[set]") + argv[i];
        // The terminating zero travels along: the receiver takes size - 1 characters.
        intptr_t result = 0;
        Platform::LocalSendResult sent =
            Platform::SendLocalMessage(name.c_str(), 0, text.c_str(), text.size() + 1, &result);
        if (sent == Platform::LocalSendResult::NoListener)
        {
            std::fprintf(stderr, "setvar: Gloamrun is not running\n");
            return 1;
        }
        if (sent != Platform::LocalSendResult::Delivered)
        {
            std::fprintf(stderr, "setvar: could not deliver %s\n", argv[i]);
            status = 1;
        }
    }
    return status;
}
