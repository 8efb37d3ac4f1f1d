// The program's arguments as UTF-8, whatever the system hands to main().
#pragma once

#include <string>
#include <vector>

namespace Platform
{
// The arguments main() was given, the program name first. POSIX passes them
// through; Windows hands main() its arguments in the ANSI code page, which loses
// every character outside it, so the backend reads the wide command line instead.
std::vector<std::string> CommandLineArguments(int argc, const char* const* argv);
} // namespace Platform
