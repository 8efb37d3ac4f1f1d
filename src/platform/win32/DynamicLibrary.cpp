// Win32 backend of the module loader: LoadLibraryExW with the stored names as they
// stand ("GfxCore.dll"), relative names resolved in the program's folder.
#include "platform/win32/Win32Api.h"

#include "platform/Backend.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"

namespace Platform
{
namespace
{
bool IsAbsolute(const std::string& path)
{
    return (!path.empty() && path[0] == '\\') || (path.size() >= 2 && path[1] == ':');
}

std::wstring FullPath(const std::wstring& path)
{
    if (path.empty())
        return {};
    DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::wstring full(needed, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return {};
    full.resize(length);
    return full;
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

void* Backend::OpenLibrary(const std::string& path)
{
    // The altered search path finds the module's own dependencies (SDL) beside it,
    // and the system defines it only for a full path: a name still relative here
    // ("\lib\X.dll", "C:X.dll", or any name when the program's folder is unknown)
    // is completed against the current folder first.
    const std::wstring full = FullPath(Win32::Widen(path));
    if (full.empty())
    {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    return LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void* Backend::FindSymbol(void* library, const char* symbol)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), symbol));
}

bool Backend::CloseLibrary(void* library)
{
    return ::FreeLibrary(static_cast<HMODULE>(library)) != 0;
}

std::string Backend::LibraryFailure(const char* what)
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
    return std::string(what) + " (error " + std::to_string(code) + (reason.empty() ? "" : ": " + reason) +
           ")";
}
} // namespace Platform
