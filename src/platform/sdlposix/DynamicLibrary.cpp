// POSIX backend of the module loader: dlopen on the ".so" of a stored ".dll" name.
#include "platform/DynamicLibrary.h"

#include "platform/Backend.h"

#include <dlfcn.h>

#include <cstring>

namespace Platform
{
namespace
{
bool EndsWithDll(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const char* tail = name.c_str() + name.size() - 4;
    return strcasecmp(tail, ".dll") == 0;
}
} // namespace

std::string LibraryFilePath(const std::string& name, const std::string& programFolder)
{
    if (name.empty())
        return std::string();
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (EndsWithDll(path))
        path.replace(path.size() - 4, 4, ".so");
    if (path[0] != '/')
    {
        std::string folder = programFolder;
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        path = folder + path;
    }
    return path;
}

void* Backend::OpenLibrary(const std::string& path)
{
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* Backend::FindSymbol(void* library, const char* symbol)
{
    dlerror(); // a null symbol is told from a failure by dlerror alone
    return dlsym(library, symbol);
}

bool Backend::CloseLibrary(void* library)
{
    return dlclose(library) == 0;
}

std::string Backend::LibraryFailure(const char* what)
{
    const char* reason = dlerror();
    return reason ? reason : what;
}
} // namespace Platform
