// Where the build puts the command-line tools the tests run, and a command line
// for system() or popen().
#pragma once

#include <string>

inline std::string ToolPath(const std::string& name)
{
#ifdef _WIN32
    return std::string(VANTOR_BINARY_DIR) + "/tools/" + name + ".exe";
#else
    return std::string(VANTOR_BINARY_DIR) + "/tools/" + name;
#endif
}

// cmd.exe /c drops the first and the last quote of a line that holds more than
// two; a pair around the whole line keeps the quotes inside.
inline std::string ShellCommand(const std::string& command)
{
#ifdef _WIN32
    return "\"" + command + "\"";
#else
    return command;
#endif
}
