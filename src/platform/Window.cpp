// The part of the windows both backends share: the process-wide list of window
// records, by which handles from outside are checked, and the calls that only look
// a window up before the backend does the work.
#include "platform/Window.h"

#include "platform/Backend.h"

#include <algorithm>

namespace Platform
{
namespace Backend
{
// Function-local static, so the list is built on first use and any caller during start-up finds it
// constructed; it owns each record.
std::vector<std::unique_ptr<tWindowRecord>>& Windows()
{
    static std::vector<std::unique_ptr<tWindowRecord>> windows;
    return windows;
}

// Linear search by the Handle each record stores. A null handle, or one no record holds, gives
// null, and every caller below treats that as an unknown window.
tWindowRecord* FindRecord(WindowHandle window)
{
    if (!window)
        return nullptr;
    for (auto& record : Windows())
        if (record->Handle == window)
            return record.get();
    return nullptr;
}

// Drops and frees the record with this address. The erase-remove idiom keeps the others in their
// order, and an address not in the list changes nothing.
void ForgetRecord(const tWindowRecord* record)
{
    auto& windows = Windows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [&](const std::unique_ptr<tWindowRecord>& r) { return r.get() == record; }),
                  windows.end());
}
} // namespace Backend

void SetWindowUserData(WindowHandle window, void* data)
{
    if (Backend::tWindowRecord* record = Backend::FindRecord(window))
        record->UserData = data;
}

void* GetWindowUserData(WindowHandle window)
{
    Backend::tWindowRecord* record = Backend::FindRecord(window);
    return record ? record->UserData : nullptr;
}

// An unknown window, or one without a procedure, yields 0 without calling the backend.
LRESULT SendMessage(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    Backend::tWindowRecord* record = Backend::FindRecord(window);
    if (!record || !record->Proc)
        return 0;
    return Backend::Deliver(*record, message, wParam, lParam);
}

bool GetClientSize(WindowHandle window, int& width, int& height)
{
    // Short-circuit: the backend is asked only for a record that exists and is open, so width and
    // height stay untouched when either of those tests fails.
    Backend::tWindowRecord* record = Backend::FindRecord(window);
    return record && record->IsOpen() && Backend::ClientSize(*record, width, height);
}

bool GetWindowPosition(WindowHandle window, int& x, int& y)
{
    Backend::tWindowRecord* record = Backend::FindRecord(window);
    return record && record->IsOpen() && Backend::WindowPosition(*record, x, y);
}

bool SetWindowPosition(WindowHandle window, int x, int y, int clientWidth, int clientHeight)
{
    Backend::tWindowRecord* record = Backend::FindRecord(window);
    if (!record || !record->IsOpen() || clientWidth <= 0 || clientHeight <= 0)
        return false;
    return Backend::MoveWindow(*record, x, y, clientWidth, clientHeight);
}

WindowHandle FindWindowByNative(void* nativeWindow)
{
    if (!nativeWindow)
        return nullptr;
    for (auto& record : Backend::Windows())
        if (record->Native == nativeWindow)
            return record->Handle;
    return nullptr;
}

// Only open records match, and the first one in list order with an equal title wins.
WindowHandle FindWindow(const char* title)
{
    if (!title)
        return nullptr;
    for (auto& record : Backend::Windows())
        if (record->IsOpen() && record->Title == title)
            return record->Handle;
    return nullptr;
}
} // namespace Platform
