// The environment variable a test sets to give the per-user application-data
// folder a place of its own, and where that folder then is. On Windows it is the
// AppData shell folder, "%USERPROFILE%\AppData\Roaming", below the variable's folder.
#pragma once

#include <string>

#ifdef _WIN32
inline constexpr const char* kDataHomeVariable = "USERPROFILE";
inline std::string DataFolderUnder(const std::string& home)
{
    return home + "\\AppData\\Roaming";
}
#else
inline constexpr const char* kDataHomeVariable = "XDG_DATA_HOME";
inline std::string DataFolderUnder(const std::string& home)
{
    return home;
}
#endif
