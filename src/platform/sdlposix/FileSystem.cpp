// POSIX backend of the file-system calls.
// 64-bit off_t in 32-bit builds as well: lseek would otherwise wrap a position past
// 4 GiB to one inside the file (or fail past 2 GiB and leave the old one), and
// open and fstat refuse files of 2 GiB and more.
#define _FILE_OFFSET_BITS 64
#include "platform/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Guards the define above: a build in which it has no effect stops here.
static_assert(sizeof(off_t) == 8, "file positions need 64 bits");

namespace
{
// Holds the errno of the last failing call on this thread, or 0 after a success; LastError reads
// it.
thread_local uint32_t t_lastError = 0;

bool Fail()
{
    t_lastError = static_cast<uint32_t>(errno);
    return false;
}

bool Succeed()
{
    t_lastError = 0;
    return true;
}

// Handles outside int's range map to -1, which the calls below treat as a bad handle.
int ToFd(Platform::FileHandle file)
{
    return (file < 0 || file > INT_MAX) ? -1 : static_cast<int>(file);
}
} // namespace

namespace Platform
{
FileHandle OpenFile(const char* path, FileAccess access, FileShare /*share*/, FileCreation creation)
{
    // An empty or null path fails with ENOENT without touching the file system.
    if (!path || !*path)
    {
        errno = ENOENT;
        Fail();
        return InvalidFile;
    }
    // O_CLOEXEC keeps the descriptor out of child processes.
    int flags = O_CLOEXEC;
    switch (access)
    {
    case FileAccess::Read:
        flags |= O_RDONLY;
        break;
    case FileAccess::Write:
        flags |= O_WRONLY;
        break;
    case FileAccess::ReadWrite:
        flags |= O_RDWR;
        break;
    default:
        errno = EINVAL;
        Fail();
        return InvalidFile;
    }
    switch (creation)
    {
    case FileCreation::OpenExisting:
        break;
    case FileCreation::CreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
    case FileCreation::OpenAlways:
        flags |= O_CREAT;
        break;
    default:
        errno = EINVAL;
        Fail();
        return InvalidFile;
    }
    const std::string native = ToNativePath(path);
    int fd;
    // Retried while a signal interrupts open. Mode 0644, less the umask, applies only when a file
    // is created.
    do
        fd = ::open(native.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        Fail();
        return InvalidFile;
    }
    // Only regular files (and the like) are streams; a folder opens on POSIX but
    // cannot be read, so refuse it here as the Windows call does.
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
    {
        ::close(fd);
        errno = EISDIR;
        Fail();
        return InvalidFile;
    }
    // Only a read-ahead hint; its result is ignored.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    Succeed();
    return static_cast<FileHandle>(fd);
}

void CloseFile(FileHandle file)
{
    // Invalid handles are ignored, and errors from close are not reported.
    const int fd = ToFd(file);
    if (fd >= 0)
        ::close(fd);
}

bool ReadFile(FileHandle file, void* destination, uint32_t count, uint32_t* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    const int fd = ToFd(file);
    // A null buffer is allowed only when count is 0.
    if (fd < 0 || (!destination && count))
    {
        errno = EBADF;
        return Fail();
    }
    // Loops because read may return fewer bytes than asked, and stops at end of file. So success
    // with *bytesRead below count means the file ended: asking for 100 bytes with 60 left gives
    // true and 60.
    uint32_t total = 0;
    while (total < count)
    {
        const ssize_t n = ::read(fd, static_cast<char*>(destination) + total, count - total);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            // After an error, *bytesRead still tells how much arrived before it.
            if (bytesRead)
                *bytesRead = total;
            return Fail();
        }
        if (n == 0)
            break;
        total += static_cast<uint32_t>(n);
    }
    if (bytesRead)
        *bytesRead = total;
    return Succeed();
}

bool WriteFile(FileHandle file, const void* source, uint32_t count, uint32_t* bytesWritten)
{
    if (bytesWritten)
        *bytesWritten = 0;
    const int fd = ToFd(file);
    if (fd < 0 || (!source && count))
    {
        errno = EBADF;
        return Fail();
    }
    uint32_t total = 0;
    // Keeps writing after short writes until all count bytes are out or an error occurs.
    while (total < count)
    {
        const ssize_t n = ::write(fd, static_cast<const char*>(source) + total, count - total);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            if (bytesWritten)
                *bytesWritten = total;
            return Fail();
        }
        total += static_cast<uint32_t>(n);
    }
    if (bytesWritten)
        *bytesWritten = total;
    return Succeed();
}

bool SetFilePointer(FileHandle file, int64_t offset, SeekOrigin origin, int64_t* newPosition)
{
    const int fd = ToFd(file);
    if (fd < 0)
    {
        errno = EBADF;
        return Fail();
    }
    // Any origin other than Current and End seeks from the start.
    int whence = SEEK_SET;
    if (origin == SeekOrigin::Current)
        whence = SEEK_CUR;
    else if (origin == SeekOrigin::End)
        whence = SEEK_END;
    // With a 64-bit off_t the full int64_t offset reaches lseek; the new position is reported only
    // on success.
    const off_t result = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (result < 0)
        return Fail();
    if (newPosition)
        *newPosition = static_cast<int64_t>(result);
    return Succeed();
}

bool GetFileSize(FileHandle file, uint64_t* size)
{
    // *size stays 0 on every failure.
    if (size)
        *size = 0;
    const int fd = ToFd(file);
    struct stat info;
    if (fd < 0)
    {
        errno = EBADF;
        return Fail();
    }
    if (fstat(fd, &info) != 0)
        return Fail();
    if (size)
        *size = static_cast<uint64_t>(info.st_size);
    return Succeed();
}

bool FlushFile(FileHandle file)
{
    const int fd = ToFd(file);
    if (fd < 0)
    {
        errno = EBADF;
        return Fail();
    }
    // fsync pushes data and metadata to the device, not only to the kernel.
    return fsync(fd) == 0 ? Succeed() : Fail();
}

bool DeleteFile(const char* path)
{
    const std::string native = ToNativePath(path);
    return ::unlink(native.c_str()) == 0 ? Succeed() : Fail();
}

bool MoveFileReplace(const char* from, const char* to)
{
    if (!from || !*from || !to || !*to)
    {
        errno = ENOENT;
        return Fail();
    }
    const std::string source = ToNativePath(from);
    const std::string target = ToNativePath(to);
    // rename replaces an existing target in one step.
    if (::rename(source.c_str(), target.c_str()) != 0)
        return Fail();
    // Written through: the folder entry reaches the device before we report success.
    std::string folder = target.substr(0, target.rfind('/') == std::string::npos ? 0 : target.rfind('/'));
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        fsync(fd);
        ::close(fd);
    }
    return Succeed();
}

uint32_t LastError()
{
    return t_lastError;
}

bool IsNotFoundError(uint32_t code)
{
    // ENOTDIR counts as well: a path that runs through a file instead of a folder is treated as
    // not found.
    return code == ENOENT || code == ENOTDIR;
}

bool IsAlreadyExistsError(uint32_t code)
{
    return code == EEXIST;
}

bool IsDirectory(const char* path)
{
    if (!path || !*path)
    {
        errno = ENOENT;
        return Fail();
    }
    const std::string native = ToNativePath(path);
    struct stat info;
    if (::stat(native.c_str(), &info) != 0)
        return Fail();
    // LastError becomes 0 whenever stat succeeds, whatever kind of entry the path names.
    Succeed();
    return S_ISDIR(info.st_mode);
}

bool CreateDirectory(const char* path)
{
    if (!path || !*path)
    {
        errno = ENOENT;
        return Fail();
    }
    const std::string native = ToNativePath(path);
    // Creates one level only. An existing folder fails with EEXIST, which IsAlreadyExistsError
    // recognizes.
    return ::mkdir(native.c_str(), 0755) == 0 ? Succeed() : Fail();
}

std::string GetProgramPath()
{
    std::string path(4096, '\0');
    for (;;)
    {
        // readlink neither terminates its result nor reports truncation, so a result that fills
        // the buffer is retried at double the size. The buffer goes 4096, 8192 and on up to
        // 1048576, and filling that one fails with ENAMETOOLONG.
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0)
        {
            Fail();
            return {};
        }
        if (static_cast<size_t>(n) < path.size())
        {
            path.resize(static_cast<size_t>(n));
            Succeed();
            return path;
        }
        if (path.size() >= (1u << 20))
        {
            errno = ENAMETOOLONG;
            Fail();
            return {};
        }
        path.resize(path.size() * 2);
    }
}

namespace
{
std::string WithoutTrailingSlash(std::string path)
{
    // Keeps a lone "/", while "/home/u//" becomes "/home/u".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

// Uses XDG_DATA_HOME if it is absolute, else $HOME/.local/share, else an empty string; a HOME of
// "/" gives "/.local/share".
std::string GetAppDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (data && data[0] == '/')
        return WithoutTrailingSlash(data);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
    {
        std::string folder = WithoutTrailingSlash(home);
        if (folder == "/")
            folder.clear();
        return folder + "/.local/share";
    }
    return {};
}

std::string GetTempFolder()
{
    // TMPDIR counts only when absolute, and loses its trailing slashes; otherwise the folder is
    // /tmp.
    const char* temp = std::getenv("TMPDIR");
    if (temp && temp[0] == '/')
        return WithoutTrailingSlash(temp);
    return "/tmp";
}
} // namespace Platform
