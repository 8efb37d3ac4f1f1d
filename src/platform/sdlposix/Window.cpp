// Windows over SDL. A WindowHandle is the address of the record below; the records
// live in the shared process-wide list (Backend.h).
#include "platform/Window.h"

#include "platform/Backend.h"
#include "platform/LocalSocket.h"
#include "platform/MessagePump.h"
#include "platform/Report.h"
#include "platform/sdlposix/WindowInternal.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Platform
{
namespace
{
// Extends the shared record with this backend's state. Native holds the SDL_Window, and Find and
// Records cast every shared record to this type, so the code expects each record in
// Backend::Windows to have been made by CreateWindow here.
struct tWindowRecord : Backend::tWindowRecord
{
    // Native is null from the moment DestroyWindow starts.
    bool IsOpen() const override { return Native != nullptr; }
    SDL_Window* Sdl() const { return static_cast<SDL_Window*>(Native); }

    // Set by CreateWindow and InvalidateWindow. Cleared by ValidateWindow and by TakePendingPaint
    // when it hands the window out.
    bool PaintPending = false;
    // Opened in CreateWindow under the name from WindowListenerName(title), polled by
    // PollListeners, and closed in DestroyWindow.
    LocalListener Listener;
};

// A null result means the handle is not a known record. Every caller checks for null before
// touching the record.
tWindowRecord* Find(WindowHandle window)
{
    return static_cast<tWindowRecord*>(Backend::FindRecord(window));
}

// Every record, as this backend's own.
std::vector<tWindowRecord*> Records()
{
    // This copies pointers, not records. PollListeners looks each one up again with Find before
    // using it, because a handler may destroy windows while the copy is in use.
    std::vector<tWindowRecord*> records;
    for (auto& record : Backend::Windows())
        records.push_back(static_cast<tWindowRecord*>(record.get()));
    return records;
}

// The first InitVideo call decides the state. After a failure, later calls return false without
// trying SDL or reporting again.
int videoState = 0; // 0 not tried, 1 running, -1 failed
} // namespace

bool InitVideo()
{
    // Only the first call reaches SDL. Once the state is 1 or -1, the stored answer is returned.
    if (videoState == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0)
            videoState = 1;
        else
        {
            videoState = -1;
            Report(ReportLevel::Error, "Window::InitVideo SDL video failed: %s", SDL_GetError());
        }
    }
    return videoState == 1;
}

bool Detail::EventsReady()
{
    // Also true when SDL's event part was started elsewhere, for example by a test, even though no
    // window ever started video.
    return videoState == 1 || SDL_WasInit(SDL_INIT_EVENTS) != 0;
}

void GetScreenSize(int& width, int& height)
{
    // Both sizes stay 0 when video cannot start or the mode of display 0 cannot be read.
    width = height = 0;
    SDL_DisplayMode mode;
    if (InitVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0)
    {
        width = mode.w;
        height = mode.h;
    }
}

WindowHandle CreateWindow(const char* title, int x, int y, int clientWidth, int clientHeight,
                          tWindowProc proc, void* createParam)
{
    // Checked before SDL is touched. A null title or procedure, or a size such as 0x480, returns
    // null and reports nothing.
    if (!title || !proc || clientWidth <= 0 || clientHeight <= 0 || !InitVideo())
        return nullptr;
    // The player may resize the window; the renderer letterboxes its picture in it.
    SDL_Window* native =
        SDL_CreateWindow(title, x, y, clientWidth, clientHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!native)
    {
        Report(ReportLevel::Error, "Window::CreateWindow %s", SDL_GetError());
        return nullptr;
    }
    // Handle is the record's own address, so the WindowHandle passed to the procedure is this
    // record pointer.
    auto record = std::make_unique<tWindowRecord>();
    record->Native = native;
    record->Handle = record.get();
    record->Proc = proc;
    record->Title = title;
    tWindowRecord* window = record.get();
    // The record joins the shared list before WM_NCCREATE is sent, so lookups of the handle made
    // from inside the procedure can see it.
    Backend::Windows().push_back(std::move(record));

    tCreateStruct create;
    create.lpCreateParams = createParam;
    // tCreateStruct lives on this stack frame, so its address is only valid during the call. The
    // procedure's result is ignored.
    proc(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create));

    // A second game of the same user keeps the socket of the first; this one then
    // simply hears nothing from outside.
    std::string name = WindowListenerName(title);
    // A listener that fails to open is only a warning. The window is still created and returned.
    if (!window->Listener.Open(name.c_str()))
        Report(ReportLevel::Warning, "Window::CreateWindow no local listener \"%s\": %s", name.c_str(),
               window->Listener.LastError().c_str());

    // A new visible window is the active one.
    PostMessage(window, WM_ACTIVATE, WA_ACTIVE, 0);
    // The new window starts with a paint request, so the pump's first TakePendingPaint hands it
    // out for WM_PAINT.
    window->PaintPending = true;
    return window;
}

void DestroyWindow(WindowHandle window)
{
    tWindowRecord* record = Find(window);
    // An unknown handle, or a window whose destruction has already begun, returns at once.
    if (!record || !record->Native)
        return;
    // The SDL window is kept aside because Native is cleared next. From that point IsWindow is
    // false, and the listener and paint loops skip this record while WM_DESTROY runs.
    SDL_Window* native = record->Sdl();
    record->Native = nullptr; // a second DestroyWindow from WM_DESTROY does nothing
    if (record->Proc)
        record->Proc(window, WM_DESTROY, 0, 0);
    record->Listener.Close();
    SDL_DestroyWindow(native);
    // Dropped from the shared list last, after WM_DESTROY, the listener close and the SDL destroy
    // have all used the record.
    Backend::ForgetRecord(record);
}

bool IsWindow(WindowHandle window)
{
    tWindowRecord* record = Find(window);
    return record && record->Native;
}

LRESULT Backend::Deliver(Backend::tWindowRecord& record, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // Calls the procedure with the record's own handle. Native is not checked here.
    return record.Proc(record.Handle, message, wParam, lParam);
}

bool Backend::ClientSize(Backend::tWindowRecord& record, int& width, int& height)
{
    // Always reports success, with SDL's window size as the client size.
    SDL_GetWindowSize(static_cast<SDL_Window*>(record.Native), &width, &height);
    return true;
}

bool Backend::WindowPosition(Backend::tWindowRecord& record, int& x, int& y)
{
    SDL_GetWindowPosition(static_cast<SDL_Window*>(record.Native), &x, &y);
    return true;
}

// Calls SDL only for what changed, size before position. Moving (0,0,640,480) to (10,10,640,480)
// calls only SDL_SetWindowPosition.
bool Backend::MoveWindow(Backend::tWindowRecord& record, int x, int y, int clientWidth, int clientHeight)
{
    SDL_Window* native = static_cast<SDL_Window*>(record.Native);
    int oldX = 0, oldY = 0, oldW = 0, oldH = 0;
    SDL_GetWindowPosition(native, &oldX, &oldY);
    SDL_GetWindowSize(native, &oldW, &oldH);
    if (oldW != clientWidth || oldH != clientHeight)
        SDL_SetWindowSize(native, clientWidth, clientHeight);
    if (oldX != x || oldY != y)
        SDL_SetWindowPosition(native, x, y);
    return true;
}

// Adds the window's position. Point (5,7) in a window at (100,50) becomes (105,57). If the
// position cannot be read, x and y stay unchanged and the result is false.
bool ClientToScreen(WindowHandle window, int& x, int& y)
{
    int left = 0, top = 0;
    if (!GetWindowPosition(window, left, top))
        return false;
    x += left;
    y += top;
    return true;
}

void InvalidateWindow(WindowHandle window)
{
    if (tWindowRecord* record = Find(window))
        record->PaintPending = true;
}

void ValidateWindow(WindowHandle window)
{
    if (tWindowRecord* record = Find(window))
        record->PaintPending = false;
}

void SetCursorVisible(bool visible)
{
    // Does nothing until InitVideo has succeeded.
    if (videoState == 1)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Applies the same screen rectangle to every open window, converting it to each window's own
// coordinates. Rect (100,100)-(300,250) with a window at (50,40) gives area x=50, y=60, w=200,
// h=150.
void ClipCursor(const tScreenRect* rect)
{
    for (tWindowRecord* record : Records())
    {
        if (!record->Native)
            continue;
        // A null, empty or inverted rectangle removes the clipping from every window.
        if (!rect || rect->Right <= rect->Left || rect->Bottom <= rect->Top)
        {
            SDL_SetWindowMouseRect(record->Sdl(), nullptr);
            continue;
        }
        int left = 0, top = 0;
        SDL_GetWindowPosition(record->Sdl(), &left, &top);
        SDL_Rect area{rect->Left - left, rect->Top - top, rect->Right - rect->Left, rect->Bottom - rect->Top};
        SDL_SetWindowMouseRect(record->Sdl(), &area);
    }
}

void SetPictureSize(WindowHandle, int, int)
{
    // SDL's renderer maps pointer events into its logical size already.
}

// Returns 0 for an unknown or closing window, an unknown display, or an unreported rate.
int DisplayRefreshRate(WindowHandle window)
{
    tWindowRecord* record = Find(window);
    if (!record || !record->Native)
        return 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(record->Sdl());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void* GetNativeWindow(WindowHandle window)
{
    tWindowRecord* record = Find(window);
    return record ? record->Native : nullptr;
}

std::string WindowListenerName(const char* title)
{
    // Socket names may not hold "/"; titles rarely do.
    std::string name = title ? title : "";
    // "a/b" becomes "a_b". A null title gives an empty name.
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// Only WM_CLOSE gets default handling, which destroys the window. Every message yields 0.
LRESULT DefWindowProc(WindowHandle window, uint32_t message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

namespace Detail
{
int PollListeners()
{
    int handled = 0;
    // Copy: a handler may create or destroy windows.
    std::vector<tWindowRecord*> open;
    for (tWindowRecord* record : Records())
        if (record->Native && record->Listener.IsOpen())
            open.push_back(record);
    // The loop runs over the copy, so windows a handler creates wait until the next call.
    for (tWindowRecord* record : open)
    {
        // An earlier handler in this loop may have destroyed this window.
        if (!Find(record))
            continue;
        // A timeout of 0 does not wait. A negative count is not added to the total.
        int count = record->Listener.Poll(0,
                                          [record](intptr_t tag, const void* data, size_t size) -> intptr_t
                                          {
                                              // The copy lives on the handler's stack, valid only
                                              // while SendMessage runs. SendMessage's result goes
                                              // back to the listener as the reply.
                                              tCopyData copy;
                                              copy.Data = static_cast<uintptr_t>(tag);
                                              copy.cbData = static_cast<uint32_t>(size);
                                              copy.lpData = data;
                                              return SendMessage(record, WM_COPYDATA, 0,
                                                                 reinterpret_cast<LPARAM>(&copy));
                                          });
        if (count > 0)
            handled += count;
    }
    return handled;
}

WindowHandle TakePendingPaint()
{
    // Hands out one window per call, the first pending one in list order.
    for (tWindowRecord* record : Records())
        if (record->Native && record->PaintPending)
        {
            // Cleared when handed out: a procedure that paints without validating
            // must not get an endless stream of WM_PAINT.
            record->PaintPending = false;
            return record;
        }
    return nullptr;
}

WindowHandle FirstWindow()
{
    // The oldest open window in list order. Records whose destruction has begun are skipped.
    for (auto& record : Backend::Windows())
        if (record->Native)
            return record->Handle;
    return nullptr;
}

bool HasOpenWindows()
{
    return FirstWindow() != nullptr;
}
} // namespace Detail
} // namespace Platform
