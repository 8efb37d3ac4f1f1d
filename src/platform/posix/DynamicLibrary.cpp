/*
 * Loads shared libraries with dlopen, turning a module name such as "plugins\Input.dll" into
 * "<program folder>/plugins/Input.so". Every failing call stores a reason in a per-thread string
 * that LastLibraryError returns. A successful call leaves the previous reason in place.
 */
#include "platform/DynamicLibrary.h"

#include "platform/FileSystem.h"

#include <dlfcn.h>

#include <cstring>

namespace Platform
{
namespace
{
thread_local std::string t_lastError;

// The folder of the running executable, without its trailing slash. It is empty when the path
// holds no slash or GetProgramPath gives nothing.
std::string ProgramFolder()
{
    std::string path = GetProgramPath();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool EndsWithDll(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const char* tail = name.c_str() + name.size() - 4;
    return strcasecmp(tail, ".dll") == 0;
}

// dlerror's message is preferred; the fallback covers failures for which dlerror has no text.
void RecordError(const char* fallback)
{
    const char* reason = dlerror();
    t_lastError = reason ? reason : fallback;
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
    // The name is not empty here, so path[0] exists. Absolute paths stay as they are, relative
    // ones are joined to programFolder, and an empty programFolder leaves them relative.
    if (path[0] != '/')
    {
        std::string folder = programFolder;
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        path = folder + path;
    }
    return path;
}

LibraryHandle LoadLibrary(const char* name)
{
    if (!name || !*name)
    {
        t_lastError = "no library name";
        return nullptr;
    }
    std::string path = LibraryFilePath(name, ProgramFolder());
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        RecordError("cannot open library");
    return handle;
}

void* GetProcAddress(LibraryHandle library, const char* symbol)
{
    if (!library || !symbol)
    {
        t_lastError = "no library or symbol";
        return nullptr;
    }
    // Clears any older message, so that RecordError reads the one from this dlsym.
    dlerror();
    void* address = dlsym(library, symbol);
    if (!address)
        RecordError("symbol not found");
    return address;
}

bool FreeLibrary(LibraryHandle library)
{
    if (!library)
        return true;
    if (dlclose(library) != 0)
    {
        RecordError("cannot close library");
        return false;
    }
    return true;
}

std::string LastLibraryError()
{
    return t_lastError;
}
} // namespace Platform
