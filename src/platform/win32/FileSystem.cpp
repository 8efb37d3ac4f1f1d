// Win32 backend of the file-system calls: CreateFileW with real share modes,
// UTF-16 paths with "\" as separator, the application-data folder from the
// registry's shell-folders key.
#include "platform/win32/Win32Api.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <vector>

namespace
{
// The per-thread code behind LastError. Each public call here sets it through Fail or Succeed, and
// 0 means success.
thread_local uint32_t t_lastError = 0;

// How long MoveFileReplace keeps trying while another program holds a file.
constexpr ULONGLONG kReplaceRetryMs = 1000;

// The default argument reads GetLastError at each call. A code of 0 becomes ERROR_GEN_FAILURE, so
// a failure never looks like success.
bool Fail(DWORD code = ::GetLastError())
{
    t_lastError = code ? code : ERROR_GEN_FAILURE;
    return false;
}

bool Succeed()
{
    t_lastError = 0;
    return true;
}

HANDLE ToHandle(Platform::FileHandle file)
{
    return reinterpret_cast<HANDLE>(file);
}

// Both InvalidFile and 0 count as no file. Calls on either fail with ERROR_INVALID_HANDLE, and
// CloseFile ignores them.
bool Usable(Platform::FileHandle file)
{
    return file != Platform::InvalidFile && file != 0;
}

std::wstring NativeWide(const char* path)
{
    return Platform::Win32::Widen(Platform::ToNativePath(path));
}

std::string WithoutTrailingSeparator(std::string path)
{
    // Stops at three characters, so "C:\" keeps its separator. "C:\Temp\\" becomes "C:\Temp".
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

// A string value of a registry key, environment references expanded.
std::string RegReadString(HKEY root, const wchar_t* key, const wchar_t* name)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return {};
    DWORD type = 0;
    DWORD bytes = 0;
    std::wstring value;
    // The first query only fetches the type and byte size, with no buffer.
    LONG status = RegQueryValueExW(handle, name, nullptr, &type, nullptr, &bytes);
    // Only string types of 1 to 65535 bytes are read. Anything else yields an empty result.
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && bytes > 0 && bytes < 65536)
    {
        // One extra zeroed unit guarantees a terminator even when the stored value has none. For
        // example, 10 bytes gives 6 units.
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        status =
            RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
        if (status == ERROR_SUCCESS)
            value.assign(buffer.data()); // stops at the terminator, stored or not
    }
    RegCloseKey(handle);
    if (value.empty())
        return {};
    if (type == REG_EXPAND_SZ)
    {
        // The required size includes the terminator. Values above 32768 units are refused.
        DWORD needed = ExpandEnvironmentStringsW(value.c_str(), nullptr, 0);
        if (needed == 0 || needed > 32768)
            return {};
        std::vector<wchar_t> expanded(needed, L'\0');
        if (ExpandEnvironmentStringsW(value.c_str(), expanded.data(), needed) == 0)
            return {};
        value.assign(expanded.data());
        // A variable that is not set stays as "%NAME%": no usable folder.
        if (value.find(L'%') != std::wstring::npos)
            return {};
    }
    return Platform::Win32::Narrow(value.c_str());
}
} // namespace

namespace Platform
{
namespace Win32
{
// With MB_ERR_INVALID_CHARS, invalid UTF-8 gives an empty result. Callers tell failure apart from
// empty input by checking the input's length.
std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                     static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), length);
    return wide;
}

// A negative length means the input is terminated. The converted text then carries the terminator,
// which is dropped below.
std::string Narrow(const wchar_t* utf16, int length)
{
    if (!utf16 || length == 0)
        return {};
    int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string narrow(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, length, narrow.data(), bytes, nullptr, nullptr);
    if (length < 0 && !narrow.empty() && narrow.back() == '\0')
        narrow.pop_back();
    return narrow;
}
} // namespace Win32

FileHandle OpenFile(const char* path, FileAccess access, FileShare share, FileCreation creation)
{
    if (!path || !*path)
    {
        Fail(ERROR_PATH_NOT_FOUND);
        return InvalidFile;
    }
    // Each enum is mapped to its Win32 flag. An unknown value fails with ERROR_INVALID_PARAMETER
    // before any file is touched.
    DWORD desired = 0;
    switch (access)
    {
    case FileAccess::Read:
        desired = GENERIC_READ;
        break;
    case FileAccess::Write:
        desired = GENERIC_WRITE;
        break;
    case FileAccess::ReadWrite:
        desired = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        Fail(ERROR_INVALID_PARAMETER);
        return InvalidFile;
    }
    DWORD sharing = 0;
    switch (share)
    {
    case FileShare::Read:
        sharing = FILE_SHARE_READ;
        break;
    case FileShare::ReadWrite:
        sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        Fail(ERROR_INVALID_PARAMETER);
        return InvalidFile;
    }
    // A reader lets the file be renamed or replaced under it (it keeps reading what
    // it opened): otherwise any reader would make the replace of a saved file fail.
    if (access == FileAccess::Read)
        sharing |= FILE_SHARE_DELETE;
    DWORD disposition = 0;
    switch (creation)
    {
    case FileCreation::OpenExisting:
        disposition = OPEN_EXISTING;
        break;
    case FileCreation::CreateAlways:
        disposition = CREATE_ALWAYS;
        break;
    case FileCreation::OpenAlways:
        disposition = OPEN_ALWAYS;
        break;
    default:
        Fail(ERROR_INVALID_PARAMETER);
        return InvalidFile;
    }
    // A path that is not valid UTF-8 converts to empty and fails with ERROR_INVALID_NAME.
    const std::wstring native = NativeWide(path);
    if (native.empty())
    {
        Fail(ERROR_INVALID_NAME);
        return InvalidFile;
    }
    HANDLE handle = CreateFileW(native.c_str(), desired, sharing, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
    {
        Fail();
        return InvalidFile;
    }
    Succeed();
    return reinterpret_cast<FileHandle>(handle);
}

void CloseFile(FileHandle file)
{
    if (Usable(file))
        CloseHandle(ToHandle(file));
}

bool ReadFile(FileHandle file, void* destination, uint32_t count, uint32_t* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (!Usable(file) || (!destination && count))
        return Fail(ERROR_INVALID_HANDLE);
    uint32_t total = 0;
    // Loops until count bytes arrive or a read returns 0 at end of file. Asking for 100 bytes with
    // 60 left returns true with 60 read.
    while (total < count)
    {
        DWORD got = 0;
        if (!::ReadFile(ToHandle(file), static_cast<char*>(destination) + total, count - total, &got,
                        nullptr))
        {
            // On a failed read, bytesRead still reports what earlier reads delivered.
            if (bytesRead)
                *bytesRead = total;
            return Fail();
        }
        if (got == 0)
            break;
        total += got;
    }
    if (bytesRead)
        *bytesRead = total;
    return Succeed();
}

bool WriteFile(FileHandle file, const void* source, uint32_t count, uint32_t* bytesWritten)
{
    if (bytesWritten)
        *bytesWritten = 0;
    if (!Usable(file) || (!source && count))
        return Fail(ERROR_INVALID_HANDLE);
    uint32_t total = 0;
    while (total < count)
    {
        DWORD put = 0;
        // A write that reports 0 bytes counts as a failure, so the loop cannot spin without
        // progress.
        if (!::WriteFile(ToHandle(file), static_cast<const char*>(source) + total, count - total, &put,
                         nullptr) ||
            put == 0)
        {
            if (bytesWritten)
                *bytesWritten = total;
            return Fail();
        }
        total += put;
    }
    if (bytesWritten)
        *bytesWritten = total;
    return Succeed();
}

bool SetFilePointer(FileHandle file, int64_t offset, SeekOrigin origin, int64_t* newPosition)
{
    if (!Usable(file))
        return Fail(ERROR_INVALID_HANDLE);
    // Any origin other than Current or End counts from the beginning.
    DWORD method = FILE_BEGIN;
    if (origin == SeekOrigin::Current)
        method = FILE_CURRENT;
    else if (origin == SeekOrigin::End)
        method = FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER result;
    if (!SetFilePointerEx(ToHandle(file), distance, &result, method))
        return Fail();
    if (newPosition)
        *newPosition = result.QuadPart;
    return Succeed();
}

bool GetFileSize(FileHandle file, uint64_t* size)
{
    // The size is zeroed first, so a failure never leaves stale data in it.
    if (size)
        *size = 0;
    if (!Usable(file))
        return Fail(ERROR_INVALID_HANDLE);
    LARGE_INTEGER result;
    if (!GetFileSizeEx(ToHandle(file), &result))
        return Fail();
    if (size)
        *size = static_cast<uint64_t>(result.QuadPart);
    return Succeed();
}

bool FlushFile(FileHandle file)
{
    if (!Usable(file))
        return Fail(ERROR_INVALID_HANDLE);
    return FlushFileBuffers(ToHandle(file)) ? Succeed() : Fail();
}

bool DeleteFile(const char* path)
{
    if (!path || !*path)
        return Fail(ERROR_PATH_NOT_FOUND);
    return DeleteFileW(NativeWide(path).c_str()) ? Succeed() : Fail();
}

bool MoveFileReplace(const char* from, const char* to)
{
    if (!from || !*from || !to || !*to)
        return Fail(ERROR_PATH_NOT_FOUND);
    const std::wstring source = NativeWide(from);
    const std::wstring target = NativeWide(to);
    // Another program (an indexer, a virus scanner) may hold either file for a moment
    // without sharing deletion: a sharing violation. A target still open at all, even
    // by a reader that shares deletion, is refused with "access denied" by the
    // classic rename. Both pass once the other side lets go: retry for about a second.
    const ULONGLONG start = GetTickCount64();
    // Pauses go 5, 10, 20, 40, 80, then 100 ms each until a second has passed. Other errors fail
    // at once.
    DWORD pause = 5;
    for (;;)
    {
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Succeed();
        const DWORD error = ::GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
            GetTickCount64() - start >= kReplaceRetryMs)
            return Fail(error);
        Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 100);
    }
}

uint32_t LastError()
{
    return t_lastError;
}

bool IsNotFoundError(uint32_t code)
{
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

bool IsAlreadyExistsError(uint32_t code)
{
    return code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
}

// A false result means either not a directory or a failure. LastError is 0 in the first case.
bool IsDirectory(const char* path)
{
    if (!path || !*path)
        return Fail(ERROR_PATH_NOT_FOUND);
    DWORD attributes = GetFileAttributesW(NativeWide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Fail();
    Succeed();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateDirectory(const char* path)
{
    if (!path || !*path)
        return Fail(ERROR_PATH_NOT_FOUND);
    return CreateDirectoryW(NativeWide(path).c_str(), nullptr) ? Succeed() : Fail();
}

std::string GetProgramPath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;)
    {
        // When n equals the buffer size, the name was cut off. The buffer doubles from MAX_PATH
        // until it fits, with a limit of 32768 units.
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
        {
            Fail();
            return {};
        }
        if (n < buffer.size())
        {
            Succeed();
            return Win32::Narrow(buffer.data(), static_cast<int>(n));
        }
        if (buffer.size() >= 32768)
        {
            Fail(ERROR_FILENAME_EXCED_RANGE);
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string GetAppDataFolder()
{
    // The per-user shell folders: "User Shell Folders" holds the value with
    // environment references, "Shell Folders" the expanded copy older systems keep.
    std::string folder = RegReadString(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
        L"AppData");
    // Falls back to the expanded copy when the first value is missing or cannot be expanded.
    if (folder.empty())
        folder = RegReadString(HKEY_CURRENT_USER,
                               L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                               L"AppData");
    return folder.empty() ? std::string() : WithoutTrailingSeparator(folder);
}

std::string GetTempFolder()
{
    wchar_t buffer[MAX_PATH + 2];
    // A result above the given size means the buffer was too small. That case, and failure, give
    // the fixed fallback folder.
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH + 1)
        return "C:\\Windows\\Temp";
    return WithoutTrailingSeparator(Win32::Narrow(buffer, static_cast<int>(n)));
}
} // namespace Platform
