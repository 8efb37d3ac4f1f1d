// What the shared sources of this layer (the .cpp files beside the headers) ask of
// the backend in sdlposix/ (SDL on POSIX) or win32/. Not for callers above the platform layer.
#pragma once

#include "platform/LocalSocket.h"
#include "platform/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Backend
{
// The system's path separator, the one ToNativePath turns into it, and those the
// program's own path may hold.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
inline constexpr char kOtherSeparator = '/';
inline constexpr const char* kPathSeparators = "\\/";
#else
inline constexpr char kSeparator = '/';
inline constexpr char kOtherSeparator = '\\';
inline constexpr const char* kPathSeparators = "/";
#endif

// Modules: the file as LibraryFilePath names it; null on failure.
void* OpenLibrary(const std::string& path);
void* FindSymbol(void* library, const char* symbol);
bool CloseLibrary(void* library);
// The text LastLibraryError gives after a failed call of the three above: the
// system's reason, with `what` where the system has none (or as its heading).
std::string LibraryFailure(const char* what);

// Local messages: delivers one message to the listener of `name` (the shared part
// has checked that one may exist and that the message is acceptable).
LocalSendResult DeliverLocalMessage(const char* name, intptr_t tag, const void* data, size_t size,
                                    intptr_t* result, int timeoutMs);

// Message boxes: shows the box when the backend can (after the text went to
// standard error).
void ShowMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags);

// A window as both backends keep it; each derives its own record from this.
struct tWindowRecord
{
    virtual ~tWindowRecord() = default;
    // False while the window is being closed (on Win32 also before the system made it).
    virtual bool IsOpen() const = 0;

    WindowHandle Handle = nullptr; // what callers hold
    tWindowProc Proc = nullptr;
    void* UserData = nullptr;
    std::string Title;
    void* Native = nullptr; // the SDL_Window* the plug-ins draw into
};

// The open windows, oldest first.
std::vector<std::unique_ptr<tWindowRecord>>& Windows();
// The record of a handle, or null for null and unknown handles.
tWindowRecord* FindRecord(WindowHandle window);
// Drops the record (the window itself is the backend's to close first).
void ForgetRecord(const tWindowRecord* record);

// The window calls of Window.h for a known window (the shared part has found the
// record and checked the arguments).
LRESULT Deliver(tWindowRecord& record, uint32_t message, WPARAM wParam, LPARAM lParam);
bool ClientSize(tWindowRecord& record, int& width, int& height);
bool WindowPosition(tWindowRecord& record, int& x, int& y);
bool MoveWindow(tWindowRecord& record, int x, int y, int clientWidth, int clientHeight);
} // namespace Platform::Backend
