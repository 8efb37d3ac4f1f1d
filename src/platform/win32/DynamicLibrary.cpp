// Win32 backend of the module loader: LoadLibraryExW with the stored names as they
// stand ("GfxCore.dll"), relative names resolved in the program's folder.
#include "platform/win32/Win32Api.h"

#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"

namespace Platform
{
namespace
{
thread_local std::string t_lastError;

std::string ProgramFolder()
{
    std::string path = GetProgramPath();
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsAbsolute(const std::string& path)
{
    return (!path.empty() && path[0] == '\\') || (path.size() >= 2 && path[1] == ':');
}

void RecordError(const char* what)
{
    DWORD code = GetLastError();
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = n && text ? Win32::Narrow(text, static_cast<int>(n)) : std::string();
    if (text)
        LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    t_lastError =
        std::string(what) + " (error " + std::to_string(code) + (reason.empty() ? "" : ": " + reason) + ")";
}
} // namespace

std::string LibraryFilePath(const std::string& name, const std::string& programFolder)
{
    if (name.empty())
        return std::string();
    std::string path = ToNativePath(name.c_str());
    if (!IsAbsolute(path))
    {
        std::string folder = ToNativePath(programFolder.c_str());
        if (!folder.empty() && folder.back() != '\\')
            folder += '\\';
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
    std::wstring path = Win32::Widen(LibraryFilePath(name, ProgramFolder()));
    // The altered search path finds the module's own dependencies (SDL) beside it.
    HMODULE module =
        path.empty() ? nullptr : LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        RecordError("cannot open library");
    return reinterpret_cast<LibraryHandle>(module);
}

void* GetProcAddress(LibraryHandle library, const char* symbol)
{
    if (!library || !symbol)
    {
        t_lastError = "no library or symbol";
        return nullptr;
    }
    FARPROC address = ::GetProcAddress(static_cast<HMODULE>(library), symbol);
    if (!address)
        RecordError("symbol not found");
    return reinterpret_cast<void*>(address);
}

bool FreeLibrary(LibraryHandle library)
{
    if (!library)
        return true;
    if (!::FreeLibrary(static_cast<HMODULE>(library)))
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
