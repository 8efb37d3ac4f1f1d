// The two folders the engine places files in: the program's own folder (files of
// the installation, named with MakeAppPath) and the per-user folder under the
// application-data folder (settings).
#pragma once

#include "core/Log.h" // VANTOR_PRINTF

#include <string>

// The user's application-data folder, empty when unknown (callers then build paths
// relative to the working directory).
std::string GetAppDataFolder();

// The program's own folder, ending with a separator. Computed once per process from
// the program file's path; a trailing "Release" folder and then a trailing "Debug"
// folder (compared case-insensitively) are skipped.
std::string GetAppDirectory();

// The rule GetAppDirectory applies, on a given program file path (either separator).
std::string AppDirectoryFromProgramPath(const std::string& programPath);

// Replaces the cached program folder (tests, tools that work on another folder).
// An empty folder drops the cache, so the next call computes it again.
void SetAppDirectory(const std::string& folder);

// Formats printf-style and joins the result to the program's folder. The formatted
// name is taken as it is: "data/%s.dat" in "/opt/game/" gives "/opt/game/data/x.dat".
std::string MakeAppPath(const char* format, ...) VANTOR_PRINTF(1, 2);

// Creates the per-user folder (a relative name such as "Brellik\\Quorvane", with its
// parents) under the application-data folder and returns its full path, or an empty
// text when it cannot be created.
std::string CreateUserFolder(const std::string& folderName);
