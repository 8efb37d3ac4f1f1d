// Win32 backend of the program's arguments: the wide command line, split by the
// system's own rules (CommandLineToArgvW), in UTF-8.
#include "platform/win32/Win32Api.h"

#include "platform/CommandLine.h"

#include <shellapi.h>

namespace Platform
{
std::vector<std::string> CommandLineArguments(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count))
    {
        for (int i = 0; i < count; ++i)
            arguments.push_back(Win32::Narrow(wide[i]));
        LocalFree(wide);
        return arguments;
    }
    // Without the wide line, the narrow arguments are the best there is.
    for (int i = 0; argv && i < argc; ++i)
        if (argv[i])
            arguments.emplace_back(argv[i]);
    return arguments;
}
} // namespace Platform
