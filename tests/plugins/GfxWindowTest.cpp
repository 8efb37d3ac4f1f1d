// GfxCore on a real (dummy-driver) window: the game picture keeps its size when the
// window goes full screen or is resized, screenshots are that picture, and mouse
// positions in a resized window arrive in the picture's pixels.
#include "GfxTestSupport.h"

#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <vector>

#include <gtest/gtest.h>

using namespace GfxTest;

namespace
{
Platform::LRESULT PlainProc(Platform::WindowHandle window, uint32_t message, Platform::WPARAM wParam,
                            Platform::LPARAM lParam)
{
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

// The mouse positions the window's procedure receives.
std::vector<std::pair<int, int>>* g_MouseMoves = nullptr;

Platform::LRESULT MouseProc(Platform::WindowHandle window, uint32_t message, Platform::WPARAM wParam,
                            Platform::LPARAM lParam)
{
    if (message == WM_MOUSEMOVE && g_MouseMoves)
        g_MouseMoves->emplace_back(static_cast<int16_t>(lParam & 0xFFFF),
                                   static_cast<int16_t>((lParam >> 16) & 0xFFFF));
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

void PumpMessages()
{
    Platform::tMsg msg;
    while (Platform::PeekMessage(msg, true))
    {
        Platform::TranslateMessage(msg);
        Platform::DispatchMessage(msg);
    }
}

TEST(GfxWindowTest, FullScreenKeepsTheGamesPictureSize)
{
    if (!PluginPresent())
        GTEST_SKIP() << PluginPath() << " not built";
    Platform::WindowHandle window = Platform::CreateWindow("GfxWindowTest", 0, 0, 320, 240, &PlainProc, nullptr);
    if (window == nullptr)
        GTEST_SKIP() << "no video driver";
    const std::string folder = MakeTempFolder();
    {
        LoadedRenderer renderer;
        ASSERT_NE(renderer.Get(), nullptr);
        ASSERT_TRUE(renderer->Initialize(320, 240, 32, window, false, nullptr));
        EXPECT_FALSE(renderer->IsFullscreen());

        tDisplayMode mode;
        mode.Width = 320;
        mode.Height = 240;
        mode.Format = renderer->PixelFormat();
        mode.Fullscreen = true;
        ASSERT_TRUE(renderer->SwitchMode(mode));
        EXPECT_TRUE(renderer->IsFullscreen());
        renderer->Reset(); // as after the window's size message
        EXPECT_EQ(renderer->Width(), 320);
        EXPECT_EQ(renderer->Height(), 240);

        ASSERT_TRUE(renderer->BeginScene());
        renderer->SetDrawMode(2);
        renderer->FillRect(0, 0, 320, 240, 0xFF102030, 0, 0, 0, 0);
        renderer->FillRect(300, 220, 20, 20, 0xFFFFFFFF, 0, 0, 0, 0);
        renderer->EndScene();
        renderer->Present(nullptr, nullptr);
        auto shot = Capture(*renderer.Get(), folder);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width, 320);
        EXPECT_EQ(shot->height, 240);
        EXPECT_EQ(Rgb(*shot, 0, 0), 0x102030u);
        EXPECT_EQ(Rgb(*shot, 319, 239), 0xFFFFFFu);

        mode.Fullscreen = false;
        ASSERT_TRUE(renderer->SwitchMode(mode));
        EXPECT_FALSE(renderer->IsFullscreen());
        EXPECT_EQ(renderer->Width(), 320);
    }
    Platform::DestroyWindow(window);
    RemoveFolder(folder);
}

// A window the player resized shows the game's picture letterboxed at the largest
// scale that fits; a pointer over the window arrives as the picture's pixel under it.
TEST(GfxWindowTest, AResizedWindowLetterboxesThePictureAndMapsTheMouse)
{
    if (!PluginPresent())
        GTEST_SKIP() << PluginPath() << " not built";
    Platform::WindowHandle window =
        Platform::CreateWindow("GfxWindowTest", 0, 0, 320, 240, &MouseProc, nullptr);
    if (window == nullptr)
        GTEST_SKIP() << "no video driver";
    std::vector<std::pair<int, int>> moves;
    g_MouseMoves = &moves;
    {
        LoadedRenderer renderer;
        ASSERT_NE(renderer.Get(), nullptr);
        ASSERT_TRUE(renderer->Initialize(320, 240, 32, window, false, nullptr));
        struct
        {
            int width, height; // the window's new client size
            int x, y;          // a pointer in the window
            int gameX, gameY;  // where it lies on the picture
        } const cases[] = {
            {640, 480, 200, 100, 100, 50}, // twice the size, no bars
            {800, 480, 80, 0, 0, 0},       // bars left and right of 80 pixels
            {800, 480, 400, 240, 160, 120}, {800, 480, 719, 479, 319, 239},
            {320, 480, 160, 120, 160, 0},                                   // bars above and below
            {320, 480, 319, 359, 319, 239}, {240, 240, 120, 120, 160, 120}, // smaller than the picture
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
            ASSERT_TRUE(Platform::SetWindowPosition(window, 0, 0, c.width, c.height));
            PumpMessages();
            renderer->Reset(); // as after the window's size message
            EXPECT_EQ(renderer->Width(), 320);
            EXPECT_EQ(renderer->Height(), 240);
            moves.clear();
            ASSERT_TRUE(Platform::SimulateMouseMove(window, c.x, c.y));
            PumpMessages();
            ASSERT_FALSE(moves.empty());
            EXPECT_NEAR(moves.back().first, c.gameX, 1);
            EXPECT_NEAR(moves.back().second, c.gameY, 1);
        }
    }
    g_MouseMoves = nullptr;
    Platform::DestroyWindow(window);
    Platform::FlushMessages();
}
} // namespace
