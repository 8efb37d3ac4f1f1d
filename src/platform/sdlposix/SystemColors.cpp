// POSIX backend: the classic default colours and double-click time.
#include "platform/SystemColors.h"

namespace Platform
{
namespace
{
// The classic grey scheme, 0x00BBGGRR.
constexpr uint32_t kColors[] = {
    0xC8C8C8, // scroll bar
    0x808000, // desktop
    0x800000, // active caption
    0x808080, // inactive caption
    0xC0C0C0, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xC0C0C0, // active border
    0xC0C0C0, // inactive border
    0x808080, // application workspace
    0x800000, // highlight
    0xFFFFFF, // highlight text
    0xC0C0C0, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0xC0C0C0, // inactive caption text
    0xFFFFFF, // button highlight
    0x000000, // 3D dark shadow
    0xC0C0C0, // 3D light
    0x000000, // tooltip text
    0xE1FFFF, // tooltip background
    0x000000, // (25, not used)
    0x800000, // hot-tracked item
    0xF0CAA6, // gradient of the active caption
    0xC0C0C0, // gradient of the inactive caption
    0x800000, // menu highlight
    0xC0C0C0, // menu bar
};
} // namespace

uint32_t GetSysColor(int index)
{
    if (index < 0 || index >= static_cast<int>(sizeof(kColors) / sizeof(kColors[0])))
        return 0;
    return kColors[index];
}

unsigned GetDoubleClickTime()
{
    return 500;
}
} // namespace Platform
