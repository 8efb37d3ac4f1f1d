// setvar KEY=VALUE...: sets values in the settings registry of the running game of
// this user ("[set]KEY=VALUE", delivered as WM_COPYDATA to its window).
// Exit status: 0 all delivered, 1 no game running or a delivery failed, 2 usage.
#include "platform/CommandLine.h"
#include "platform/LocalSocket.h"
#include "platform/Window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* kGameWindowTitle = "Quorvane - Gloamrun";

// Named as it was called: the package installs it as gloamrun-setvar.
void Usage(const char* program)
{
    const char* slash = std::strrchr(program, '/');
    std::fprintf(stderr, "usage: %s KEY=VALUE [KEY=VALUE...]\n"
                         "Sets settings of the running Gloamrun of this user.\n",
                 slash ? slash + 1 : program);
}
} // namespace

int main(int argc, char** argv)
{
    // Values may hold any character; the wide command line keeps them on Windows.
    const std::vector<std::string> arguments = Platform::CommandLineArguments(argc, argv);
    if (arguments.size() < 2)
    {
        Usage(argv[0]);
        return 2;
    }
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        if (arguments[i].find('=') == std::string::npos || arguments[i] == "-h" || arguments[i] == "--help")
        {
            Usage(argv[0]);
            return 2;
        }
    }
    std::string name = Platform::WindowListenerName(kGameWindowTitle);
    int status = 0;
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        std::string text = "[set]" + arguments[i];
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
            std::fprintf(stderr, "setvar: could not deliver %s\n", arguments[i].c_str());
            status = 1;
        }
    }
    return status;
}
