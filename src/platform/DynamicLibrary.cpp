// The module loader's part both backends share: relative names resolved in the
// program's folder and the calling thread's last failure kept as text. Opening,
// look-up and closing are the backend's (Backend.h).
#include "platform/DynamicLibrary.h"

#include "platform/Backend.h"
#include "platform/FileSystem.h"

namespace Platform
{
namespace
{
thread_local std::string t_lastError;

std::string ProgramFolder()
{
    std::string path = GetProgramPath();
    size_t slash = path.find_last_of(Backend::kPathSeparators);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
} // namespace

LibraryHandle LoadLibrary(const char* name)
{
    if (!name || !*name)
    {
        t_lastError = "no library name";
        return nullptr;
    }
    void* handle = Backend::OpenLibrary(LibraryFilePath(name, ProgramFolder()));
    if (!handle)
        t_lastError = Backend::LibraryFailure("cannot open library");
    return handle;
}

void* GetProcAddress(LibraryHandle library, const char* symbol)
{
    if (!library || !symbol)
    {
        t_lastError = "no library or symbol";
        return nullptr;
    }
    void* address = Backend::FindSymbol(library, symbol);
    if (!address)
        t_lastError = Backend::LibraryFailure("symbol not found");
    return address;
}

bool FreeLibrary(LibraryHandle library)
{
    if (!library)
        return true;
    if (!Backend::CloseLibrary(library))
    {
        t_lastError = Backend::LibraryFailure("cannot close library");
        return false;
    }
    return true;
}

std::string LastLibraryError()
{
    return t_lastError;
}
} // namespace Platform
