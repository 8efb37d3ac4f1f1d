// SDL events through the platform's message pump into window messages, on a real
// window of the dummy video driver.
#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// The messages the window procedure received, minus creation, paint and cursor messages, so the
// tests see only the messages their simulated input produced; the window handle is stored as null
// and not compared.
std::vector<Platform::tMsg> received;

Platform::LRESULT RecordingProc(Platform::WindowHandle, uint32_t message, Platform::WPARAM wParam,
                                Platform::LPARAM lParam)
{
    if (message != WM_NCCREATE && message != WM_PAINT && message != WM_SETCURSOR)
        received.push_back(Platform::tMsg{nullptr, message, wParam, lParam});
    return 0;
}

constexpr uint32_t WM_USER_TEST_PLACEHOLDER = 0x0400; // a private message

// USB HID usage ids (SDL scan codes).
constexpr int kScanA = 4;
constexpr int kScanReturn = 40;
constexpr int kScanF3 = 60;
constexpr int kScanF11 = 68;
constexpr int kScanRight = 79;
constexpr int kScanKeypad4 = 92;

class MessageTranslation : public testing::Test
{
protected:
    // The last argument 0 keeps a video driver already set in the environment. Flushing after
    // creating the window and then clearing drops the messages that creation itself produced.
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_TRUE(Platform::InitVideo());
        window = Platform::CreateWindow("Translation test", 0, 0, 320, 200, &RecordingProc, nullptr);
        ASSERT_NE(window, nullptr);
        Platform::FlushMessages();
        received.clear();
    }
    void TearDown() override
    {
        // Flushing after destruction drains what destroying the window posted.
        Platform::DestroyWindow(window);
        Platform::FlushMessages();
    }
    // Delivers everything waiting, translating as the main loop does.
    void Pump()
    {
        Platform::tMsg msg;
        // WM_QUIT ends the pump without being dispatched. TranslateMessage runs before
        // DispatchMessage so that a key down it turns into a character queues WM_CHAR, which is
        // why Enter gives down, char, up.
        while (Platform::PeekMessage(msg, true))
        {
            if (msg.message == WM_QUIT)
                break;
            Platform::TranslateMessage(msg);
            Platform::DispatchMessage(msg);
        }
    }
    Platform::WindowHandle window = nullptr;
};

// On Windows the system's TranslateMessage and focus handling make these
// messages, with a WM_CHAR of their own and other activations; the Win32 backend
// tests check the real messages.
#ifdef _WIN32
#define SkipWhereTheSystemTranslates() GTEST_SKIP() << "the system translates keys and focus on Windows"
#else
// GTEST_SKIP returns from the function it is written in, so the macro is only useful as a
// statement in the test body itself; elsewhere it does nothing.
#define SkipWhereTheSystemTranslates() (void)0
#endif

// Bits 16 to 23 of a key message's lParam hold the PC scan code and bit 24 the extended-key flag;
// the right arrow, for example, gives scan 0x4D with the flag set.
uint32_t ScanOf(Platform::LPARAM lParam)
{
    return (static_cast<uint32_t>(lParam) >> 16) & 0xFF;
}
bool Extended(Platform::LPARAM lParam)
{
    return (static_cast<uint32_t>(lParam) >> 24) & 1;
}
} // namespace

TEST_F(MessageTranslation, KeysCarryVirtualKeyScanCodeAndExtendedFlag)
{
    SkipWhereTheSystemTranslates();
    struct Case
    {
        int Scancode;
        uint32_t Vk;
        uint32_t Pc;
        bool Extended;
    };
    const Case cases[] = {
        {kScanA, 'A', 0x1E, false},        {kScanF3, VK_F3, 0x3D, false},
        {kScanF11, VK_F11, 0x57, false},   {kScanRight, VK_RIGHT, 0x4D, true},
        {kScanKeypad4, 0x64, 0x4B, false}, {kScanReturn, VK_RETURN, 0x1C, false},
    };
    for (const Case& c : cases)
    {
        received.clear();
        ASSERT_TRUE(Platform::SimulateKey(window, c.Scancode, true));
        ASSERT_TRUE(Platform::SimulateKey(window, c.Scancode, false));
        Pump();
        std::vector<uint32_t> kinds;
        for (const Platform::tMsg& m : received)
            kinds.push_back(m.message);
        // Enter is the only key in the cases that also types a character.
        if (c.Vk == VK_RETURN) // Enter also types its character
            ASSERT_EQ(kinds, (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
        else
            ASSERT_EQ(kinds, (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP})) << c.Scancode;
        EXPECT_EQ(received.front().wParam, c.Vk) << c.Scancode;
        EXPECT_EQ(ScanOf(received.front().lParam), c.Pc) << c.Scancode;
        EXPECT_EQ(Extended(received.front().lParam), c.Extended) << c.Scancode;
        // Bit 31 of lParam is set on the release message.
        EXPECT_EQ(static_cast<uint32_t>(received.back().lParam) >> 31, 1u) << "release bit";
        EXPECT_EQ(ScanOf(received.back().lParam), c.Pc);
    }
}

TEST_F(MessageTranslation, AltEnterBecomesSysChar)
{
    // Only a press is simulated, so two messages come: the system key down and WM_SYSCHAR with
    // carriage return 13. This test also runs on Windows.
    ASSERT_TRUE(Platform::SimulateKey(window, kScanReturn, true, Platform::kAltModifier));
    Pump();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(received[1].message, WM_SYSCHAR);
    EXPECT_EQ(received[1].wParam, 13u);
}

TEST_F(MessageTranslation, TextArrivesAsUtf16Units)
{
    SkipWhereTheSystemTranslates();
    // "aé€" and a character outside the basic plane (a surrogate pair).
    ASSERT_TRUE(Platform::SimulateText(window, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82"));
    // Malformed UTF-8 and control characters are dropped.
    ASSERT_TRUE(Platform::SimulateText(window, "\xC3\x28\x01z\xFF"));
    Pump();
    std::vector<Platform::WPARAM> units;
    for (const Platform::tMsg& m : received)
    {
        EXPECT_EQ(m.message, WM_CHAR);
        units.push_back(m.wParam);
    }
    // Text is converted to UTF-16 units, so the character beyond the basic plane arrives as two
    // surrogate units. Of the malformed input, the bad lead byte, the control character and the
    // invalid byte vanish, while the '(' after the bad lead byte and the 'z' survive.
    EXPECT_EQ(units, (std::vector<Platform::WPARAM>{'a', 0xE9, 0x20AC, 0xD83D, 0xDE42, '(', 'z'}));
}

TEST_F(MessageTranslation, MouseMovesButtonsAndWheel)
{
    ASSERT_TRUE(Platform::SimulateMouseMove(window, 10, 20));
    ASSERT_TRUE(Platform::SimulateMouseButton(window, 1, true, 11, 21));
    ASSERT_TRUE(Platform::SimulateMouseButton(window, 1, false, 11, 21));
    ASSERT_TRUE(Platform::SimulateMouseButton(window, 3, true, 12, 22));
    ASSERT_TRUE(Platform::SimulateMouseButton(window, 3, false, 12, 22));
    ASSERT_TRUE(Platform::SimulateWheel(window, -1));
    Pump();
    std::vector<uint32_t> kinds;
    for (const Platform::tMsg& m : received)
        kinds.push_back(m.message);
    ASSERT_EQ(kinds, (std::vector<uint32_t>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                            WM_RBUTTONUP, WM_MOUSEWHEEL}));
    // Mouse positions are packed with x in the low word and y in the high word of lParam.
    EXPECT_EQ(received[0].lParam, 10 | (20 << 16));
    EXPECT_EQ(received[1].lParam, 11 | (21 << 16));
    EXPECT_EQ(received[3].lParam, 12 | (22 << 16));
    // The high word of wParam holds the signed wheel delta; one notch down gives -WHEEL_DELTA.
    EXPECT_EQ(static_cast<int16_t>(received[5].wParam >> 16), -Platform::WHEEL_DELTA);
}

TEST_F(MessageTranslation, FocusCloseAndQuitOrder)
{
    SkipWhereTheSystemTranslates();
    ASSERT_TRUE(Platform::SimulateFocus(window, false));
    ASSERT_TRUE(Platform::SimulateFocus(window, true));
    ASSERT_TRUE(Platform::SimulateClose(window));
    // WM_QUIT is posted before the private message yet expected after it and after all input, and
    // its wParam carries the exit code 3.
    Platform::PostQuitMessage(3);
    Platform::PostMessage(window, WM_USER_TEST_PLACEHOLDER, 0, 0);
    Platform::tMsg msg;
    std::vector<uint32_t> kinds;
    while (Platform::PeekMessage(msg, true))
    {
        kinds.push_back(msg.message);
        if (msg.message == WM_QUIT)
        {
            EXPECT_EQ(msg.wParam, 3u);
            break;
        }
    }
    // Posted messages first, input in order, WM_QUIT last.
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds.back(), WM_QUIT);
    std::vector<uint32_t> expected{WM_USER_TEST_PLACEHOLDER, WM_ACTIVATE, WM_ACTIVATE, WM_CLOSE, WM_QUIT};
    EXPECT_EQ(kinds, expected);
}

TEST(MessageTable, EveryFunctionKeyAndLetterHasCodes)
{
    // Scan codes 4 to 29 map to the virtual keys 'A' to 'Z' in order.
    for (int scancode = 4; scancode <= 29; ++scancode) // A-Z
        EXPECT_EQ(Platform::VirtualKeyFromScancode(scancode), static_cast<uint32_t>('A' + scancode - 4));
    // F1-F10 are 0x3B-0x44, F11 0x57, F12 0x58.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Platform::PcScanCodeFromScancode(58 + i), 0x3Bu + i);
    // Scan code 0 has no entry and maps to 0 in both tables.
    EXPECT_EQ(Platform::PcScanCodeFromScancode(0), 0u);
    EXPECT_EQ(Platform::VirtualKeyFromScancode(0), 0u);
}
