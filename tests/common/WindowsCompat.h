// The few POSIX calls the tests use for their own scaffolding (environment,
// temporary folders), for the Windows build of the tests. The build includes this
// header in every test source there; it is empty elsewhere.
#pragma once

#ifdef _WIN32
#include <cstdlib>
#include <direct.h>
#include <io.h>
#include <process.h>

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name))
        return 0;
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name)
{
    return _putenv_s(name, ""); // an empty value removes the variable
}

inline char* mkdtemp(char* pattern)
{
    if (!_mktemp(pattern))
        return nullptr;
    return _mkdir(pattern) == 0 ? pattern : nullptr;
}

// system() and pclose() give the program's exit code itself there, -1 when it
// could not be run.
#define WIFEXITED(status) ((status) != -1)
#define WEXITSTATUS(status) (status)
#endif
