// The key tables both backends share: SDL scan codes (USB HID usage ids) to
// virtual keys and PC set 1 scan codes, for translating SDL input and for the
// simulated input of tests.
#include "platform/MessagePump.h"

#include <cstdint>

namespace Platform
{
namespace
{
// USB HID keyboard usage ids, the numbers SDL uses as scan codes.
namespace Hid
{
// Holds only the usage ids the tables need. The ranges kA..kZ, k1..k0 and kF1..kF10 rely on the
// ids in between being contiguous. Id 50 has no entry, so it maps to 0 in both converters.
enum : uint16_t
{
    kA = 4,
    kZ = 29,
    k1 = 30,
    k9 = 38,
    k0 = 39,
    kReturn = 40,
    kEscape = 41,
    kBackspace = 42,
    kTab = 43,
    kSpace = 44,
    kMinus = 45,
    kEquals = 46,
    kLeftbracket = 47,
    kRightbracket = 48,
    kBackslash = 49,
    kSemicolon = 51,
    kApostrophe = 52,
    kGrave = 53,
    kComma = 54,
    kPeriod = 55,
    kSlash = 56,
    kCapslock = 57,
    kF1 = 58,
    kF10 = 67,
    kF11 = 68,
    kF12 = 69,
    kPrintscreen = 70,
    kScrolllock = 71,
    kPause = 72,
    kInsert = 73,
    kHome = 74,
    kPageup = 75,
    kDelete = 76,
    kEnd = 77,
    kPagedown = 78,
    kRight = 79,
    kLeft = 80,
    kDown = 81,
    kUp = 82,
    kNumlockclear = 83,
    kKpDivide = 84,
    kKpMultiply = 85,
    kKpMinus = 86,
    kKpPlus = 87,
    kKpEnter = 88,
    kKp1 = 89,
    kKp2 = 90,
    kKp3 = 91,
    kKp4 = 92,
    kKp5 = 93,
    kKp6 = 94,
    kKp7 = 95,
    kKp8 = 96,
    kKp9 = 97,
    kKp0 = 98,
    kKpPeriod = 99,
    kNonusbackslash = 100,
    kApplication = 101,
    kLctrl = 224,
    kLshift = 225,
    kLalt = 226,
    kLgui = 227,
    kRctrl = 228,
    kRshift = 229,
    kRalt = 230,
    kRgui = 231,
};
} // namespace Hid

// Pc carries 0x100 for extended keys. For example, right Ctrl is 0x11D against 0x1D for left Ctrl,
// while both share virtual key 0x11.
struct tKeyInfo
{
    uint16_t Scancode; // SDL scan code (USB HID usage)
    uint8_t Vk;
    uint16_t Pc; // PC set 1 scan code, 0x100 = extended
};

// Keys that are not letters, digits or F1-F12.
constexpr tKeyInfo kKeys[] = {
    {Hid::kReturn, 0x0D, 0x1C},
    {Hid::kEscape, 0x1B, 0x01},
    {Hid::kBackspace, 0x08, 0x0E},
    {Hid::kTab, 0x09, 0x0F},
    {Hid::kSpace, 0x20, 0x39},
    {Hid::kMinus, 0xBD, 0x0C},
    {Hid::kEquals, 0xBB, 0x0D},
    {Hid::kLeftbracket, 0xDB, 0x1A},
    {Hid::kRightbracket, 0xDD, 0x1B},
    {Hid::kBackslash, 0xDC, 0x2B},
    {Hid::kNonusbackslash, 0xE2, 0x56},
    {Hid::kSemicolon, 0xBA, 0x27},
    {Hid::kApostrophe, 0xDE, 0x28},
    {Hid::kGrave, 0xC0, 0x29},
    {Hid::kComma, 0xBC, 0x33},
    {Hid::kPeriod, 0xBE, 0x34},
    {Hid::kSlash, 0xBF, 0x35},
    {Hid::kCapslock, 0x14, 0x3A},
    {Hid::kPrintscreen, 0x2C, 0x137},
    {Hid::kScrolllock, 0x91, 0x46},
    {Hid::kPause, 0x13, 0x45},
    {Hid::kInsert, 0x2D, 0x152},
    {Hid::kHome, 0x24, 0x147},
    {Hid::kPageup, 0x21, 0x149},
    {Hid::kDelete, 0x2E, 0x153},
    {Hid::kEnd, 0x23, 0x14F},
    {Hid::kPagedown, 0x22, 0x151},
    {Hid::kRight, 0x27, 0x14D},
    {Hid::kLeft, 0x25, 0x14B},
    {Hid::kDown, 0x28, 0x150},
    {Hid::kUp, 0x26, 0x148},
    {Hid::kNumlockclear, 0x90, 0x145},
    {Hid::kKpDivide, 0x6F, 0x135},
    {Hid::kKpMultiply, 0x6A, 0x37},
    {Hid::kKpMinus, 0x6D, 0x4A},
    {Hid::kKpPlus, 0x6B, 0x4E},
    {Hid::kKpEnter, 0x0D, 0x11C},
    {Hid::kKp1, 0x61, 0x4F},
    {Hid::kKp2, 0x62, 0x50},
    {Hid::kKp3, 0x63, 0x51},
    {Hid::kKp4, 0x64, 0x4B},
    {Hid::kKp5, 0x65, 0x4C},
    {Hid::kKp6, 0x66, 0x4D},
    {Hid::kKp7, 0x67, 0x47},
    {Hid::kKp8, 0x68, 0x48},
    {Hid::kKp9, 0x69, 0x49},
    {Hid::kKp0, 0x60, 0x52},
    {Hid::kKpPeriod, 0x6E, 0x53},
    {Hid::kApplication, 0x5D, 0x15D},
    {Hid::kLctrl, 0x11, 0x1D},
    {Hid::kLshift, 0x10, 0x2A},
    {Hid::kLalt, 0x12, 0x38},
    {Hid::kLgui, 0x5B, 0x15B},
    {Hid::kRctrl, 0x11, 0x11D},
    {Hid::kRshift, 0x10, 0x36},
    {Hid::kRalt, 0x12, 0x138},
    {Hid::kRgui, 0x5C, 0x15C},
};

// PC scan codes of the letters A-Z in order.
constexpr uint8_t kLetterPc[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                   0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                   0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Linear scan in which the first matching row wins. Null means the scan code is in no row, and
// both converters then return 0.
const tKeyInfo* FindKey(int scancode)
{
    for (const tKeyInfo& key : kKeys)
        if (key.Scancode == scancode)
            return &key;
    return nullptr;
}
} // namespace

// Letters and digits map to their uppercase ASCII codes; for example, kZ (29) gives 'A' + 25 =
// 'Z'. Zero needs its own test because HID places it after 9 (39), while ASCII places '0' before
// '1'.
uint32_t VirtualKeyFromScancode(int scancode)
{
    if (scancode >= Hid::kA && scancode <= Hid::kZ)
        return 'A' + (scancode - Hid::kA);
    if (scancode >= Hid::k1 && scancode <= Hid::k9)
        return '1' + (scancode - Hid::k1);
    if (scancode == Hid::k0)
        return '0';
    // F1-F12 are contiguous in both numberings, so kF12 (69) gives VK_F1 + 11.
    if (scancode >= Hid::kF1 && scancode <= Hid::kF12)
        return VK_F1 + (scancode - Hid::kF1);
    const tKeyInfo* key = FindKey(scancode);
    return key ? key->Vk : 0;
}

// Returns the set 1 code, with 0x100 marking extended keys. TranslateKey puts the low byte in
// lParam bits 16-23 and turns the 0x100 flag into bit 24.
uint32_t PcScanCodeFromScancode(int scancode)
{
    if (scancode >= Hid::kA && scancode <= Hid::kZ)
        return kLetterPc[scancode - Hid::kA];
    // Zero needs no special case here: k1..k0 (30..39) and PC codes 0x02..0x0B both run 1..9 then
    // 0. So k0 gives 0x02 + 9 = 0x0B.
    if (scancode >= Hid::k1 && scancode <= Hid::k0)
        return 0x02 + (scancode - Hid::k1); // 1..9, 0 -> 0x02..0x0B
    if (scancode >= Hid::kF1 && scancode <= Hid::kF10)
        return 0x3B + (scancode - Hid::kF1);
    // F11 and F12 do not follow F10 in set 1, so each gets its own code.
    if (scancode == Hid::kF11)
        return 0x57;
    if (scancode == Hid::kF12)
        return 0x58;
    const tKeyInfo* key = FindKey(scancode);
    return key ? key->Pc : 0;
}
} // namespace Platform
