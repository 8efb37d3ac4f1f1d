// Files by handle, folders and the two folders the engine needs from the operating
// system (the program's own folder and the per-user application-data folder).
//
// This is the contract a backend implements; the POSIX backend lives in
// sdlposix/FileSystem.cpp, the Win32 one maps the same calls onto CreateFileW and friends.
// Paths are UTF-8 with either "\" or "/" as separator: the backend turns them into
// its own form (POSIX: every "\" becomes "/"; Win32 the reverse), nothing above
// this layer does.
//
// Every call that can fail records an error code for the calling thread, readable
// with LastError(); successful calls reset it to 0. The codes are the operating
// system's own (errno values here); use the Is...Error helpers to classify them.
#pragma once

#include <cstdint>
#include <string>

namespace Platform
{
// An open file; InvalidFile when none. Pointer-sized so a Win32 HANDLE fits.
using FileHandle = intptr_t;
inline constexpr FileHandle InvalidFile = -1;

enum class FileAccess : uint32_t
{
    Read = 1,
    Write = 2,
    ReadWrite = 3,
};

// Which access other openers keep while the file is open. POSIX has no mandatory
// sharing, so the POSIX backend treats it as a hint only; Win32 enforces it. A file
// opened only to read may always be renamed or replaced under its reader.
enum class FileShare : uint32_t
{
    Read = 1,
    ReadWrite = 3,
};

enum class FileCreation : uint32_t
{
    OpenExisting = 1, // fails when the file is missing
    CreateAlways = 2, // creates or truncates
    OpenAlways = 3,   // opens, creates when missing
};

enum class SeekOrigin : int
{
    Begin = 0,
    Current = 1,
    End = 2,
};

// Opens a file for sequential access. Returns InvalidFile on failure (LastError says why).
FileHandle OpenFile(const char* path, FileAccess access, FileShare share, FileCreation creation);
// Closes the handle; InvalidFile is accepted and ignored.
void CloseFile(FileHandle file);
// Reads up to count bytes. False on an error; *bytesRead tells what arrived either way
// (0 at the end of the file with a true result).
bool ReadFile(FileHandle file, void* destination, uint32_t count, uint32_t* bytesRead);
// Writes count bytes (retrying short writes). False on an error; *bytesWritten is what got out.
bool WriteFile(FileHandle file, const void* source, uint32_t count, uint32_t* bytesWritten);
// Moves the file pointer; *newPosition (may be null) receives the new absolute position.
bool SetFilePointer(FileHandle file, int64_t offset, SeekOrigin origin, int64_t* newPosition);
// The full size in bytes; false on an error.
bool GetFileSize(FileHandle file, uint64_t* size);
// Pushes written data down to the storage device.
bool FlushFile(FileHandle file);
// Removes a file; false when it could not be removed.
bool DeleteFile(const char* path);
// Renames `from` to `to` in one step, replacing an existing `to`, and returns once
// the change is written through: the last step of every atomic save. While another
// program holds either file, Win32 keeps trying for about a second.
bool MoveFileReplace(const char* from, const char* to);

// The error code of the calling thread's last failed call, 0 after a successful one
// (errno values on POSIX, GetLastError codes on Win32).
uint32_t LastError();
bool IsNotFoundError(uint32_t code);
bool IsAlreadyExistsError(uint32_t code);

// True when the path names an existing folder (false for files and missing paths).
bool IsDirectory(const char* path);
// Creates one folder whose parent exists. False on failure; a folder that already
// exists is a failure too, with LastError() answering IsAlreadyExistsError.
bool CreateDirectory(const char* path);

// The full path of the running program file, empty when it cannot be found.
std::string GetProgramPath();
// The per-user application-data folder without a trailing separator: POSIX
// $XDG_DATA_HOME, else $HOME/.local/share; Win32 the AppData entry of the user's
// shell folders in the registry. Empty when unknown.
std::string GetAppDataFolder();
// A folder for temporary files (POSIX $TMPDIR, else /tmp; Win32 GetTempPath),
// without a trailing separator.
std::string GetTempFolder();

// The path in the backend's own form.
std::string ToNativePath(const char* path);
} // namespace Platform
