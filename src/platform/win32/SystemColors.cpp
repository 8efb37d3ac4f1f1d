// Win32 backend: the user's own system colours and double-click time.
#include "platform/win32/Win32Api.h"

#include "platform/SystemColors.h"

namespace Platform
{
uint32_t GetSysColor(int index)
{
    // Indices the system does not know give 0 there as here.
    if (index < 0 || index > COLOR_MENUBAR)
        return 0;
    return static_cast<uint32_t>(::GetSysColor(index));
}

unsigned GetDoubleClickTime()
{
    return ::GetDoubleClickTime();
}
} // namespace Platform
