/*
 * Copies argv into strings, skipping null entries; a null argv gives an empty list.
 */
#include "platform/CommandLine.h"

namespace Platform
{
std::vector<std::string> CommandLineArguments(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 0; argv && i < argc; ++i)
        if (argv[i])
            arguments.emplace_back(argv[i]);
    return arguments;
}
} // namespace Platform
