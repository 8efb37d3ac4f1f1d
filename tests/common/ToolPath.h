// Where the build puts the command-line tools the tests run (common/ChildProcess.h
// starts them).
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
