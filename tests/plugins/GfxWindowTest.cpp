// GfxCore on a real (dummy-driver) window: the game picture keeps its size when the
// window goes full screen, and screenshots are that picture.
#include "GfxTestSupport.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

using namespace GfxTest;

namespace
{
Platform::LRESULT PlainProc(Platform::WindowHandle window, uint32_t message, Platform::WPARAM wParam,
                            Platform::LPARAM lParam)
{
    return Platform::DefWindowProc(window, message, wParam, lParam);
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
} // namespace
