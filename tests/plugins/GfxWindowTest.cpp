// GfxCore on a real (dummy-driver) window: the game picture keeps its size when the
// window goes full screen or is resized, screenshots are that picture, and mouse
// positions in a resized window arrive in the picture's pixels.
#include "GfxTestSupport.h"
#include "SdlFunction.h"

#include "platform/MessagePump.h"
#include "platform/Window.h"

#include <SDL2/SDL_render.h>

#include <algorithm>
#include <optional>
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

// What the window shows: the last frame composed into the window's back buffer as
// Present does, then read back over the whole output, bars included. A renderer that
// did not follow the window's new size reads back a stale or cropped picture.
class WindowReader
{
public:
    explicit WindowReader(Platform::LibraryHandle library)
    {
        FindSdlFunction(library, getRenderer, "SDL_GetRenderer");
        FindSdlFunction(library, getTarget, "SDL_GetRenderTarget");
        FindSdlFunction(library, setTarget, "SDL_SetRenderTarget");
        FindSdlFunction(library, setColor, "SDL_SetRenderDrawColor");
        FindSdlFunction(library, clear, "SDL_RenderClear");
        FindSdlFunction(library, copy, "SDL_RenderCopy");
        FindSdlFunction(library, getLogical, "SDL_RenderGetLogicalSize");
        FindSdlFunction(library, setLogical, "SDL_RenderSetLogicalSize");
        FindSdlFunction(library, setScale, "SDL_RenderSetScale");
        FindSdlFunction(library, setViewport, "SDL_RenderSetViewport");
        FindSdlFunction(library, outputSize, "SDL_GetRendererOutputSize");
        FindSdlFunction(library, readPixels, "SDL_RenderReadPixels");
        FindSdlFunction(library, videoDriver, "SDL_GetCurrentVideoDriver");
    }
    bool Ready() const
    {
        return getRenderer && getTarget && setTarget && setColor && clear && copy && getLogical && setLogical &&
               setScale && setViewport && outputSize && readPixels && videoDriver;
    }
    // SDL's dummy video driver has no windows to restore: leaving full screen keeps
    // the screen's size there.
    bool RestoresWindowSize() const
    {
        const char* driver = videoDriver();
        return driver == nullptr || std::string(driver) != "dummy";
    }

    struct tPicture
    {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
    };

    std::optional<tPicture> Read(Platform::WindowHandle window) const
    {
        SDL_Renderer* renderer = getRenderer(static_cast<SDL_Window*>(Platform::GetNativeWindow(window)));
        if (renderer == nullptr)
            return std::nullopt;
        // Between frames the plug-in draws into its canvas.
        SDL_Texture* canvas = getTarget(renderer);
        int logicalWidth = 0, logicalHeight = 0;
        getLogical(renderer, &logicalWidth, &logicalHeight);
        tPicture picture;
        setTarget(renderer, nullptr);
        setColor(renderer, 0, 0, 0, 255);
        clear(renderer);
        copy(renderer, canvas, nullptr, nullptr);
        bool read = outputSize(renderer, &picture.width, &picture.height) == 0 && picture.width > 0 &&
                    picture.height > 0;
        if (read)
        {
            setLogical(renderer, 0, 0);
            setScale(renderer, 1.0f, 1.0f);
            setViewport(renderer, nullptr);
            picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
            read = readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.pixels.data(),
                              picture.width * 4) == 0;
        }
        setLogical(renderer, logicalWidth, logicalHeight);
        setTarget(renderer, canvas);
        if (!read)
            return std::nullopt;
        return picture;
    }

private:
    SDL_Renderer* (*getRenderer)(SDL_Window*) = nullptr;
    SDL_Texture* (*getTarget)(SDL_Renderer*) = nullptr;
    int (*setTarget)(SDL_Renderer*, SDL_Texture*) = nullptr;
    int (*setColor)(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8) = nullptr;
    int (*clear)(SDL_Renderer*) = nullptr;
    int (*copy)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*) = nullptr;
    void (*getLogical)(SDL_Renderer*, int*, int*) = nullptr;
    int (*setLogical)(SDL_Renderer*, int, int) = nullptr;
    int (*setScale)(SDL_Renderer*, float, float) = nullptr;
    int (*setViewport)(SDL_Renderer*, const SDL_Rect*) = nullptr;
    int (*outputSize)(SDL_Renderer*, int*, int*) = nullptr;
    int (*readPixels)(SDL_Renderer*, const SDL_Rect*, Uint32, void*, int) = nullptr;
    const char* (*videoDriver)() = nullptr;
};

// Full screen and back, twice: after every switch the window shows the whole
// picture, letterboxed at the largest scale that fits its client area (on Windows
// the window is the engine's own, and SDL only draws into it).
TEST(GfxWindowTest, EverySwitchShowsTheWholePictureLetterboxedInTheClientArea)
{
    if (!PluginPresent())
        GTEST_SKIP() << PluginPath() << " not built";
    constexpr int kWidth = 400, kHeight = 240;
    Platform::WindowHandle window =
        Platform::CreateWindow("GfxWindowTest", 0, 0, kWidth, kHeight, &PlainProc, nullptr);
    if (window == nullptr)
        GTEST_SKIP() << "no video driver";
    {
        LoadedRenderer renderer;
        ASSERT_NE(renderer.Get(), nullptr);
        ASSERT_TRUE(renderer->Initialize(kWidth, kHeight, 32, window, false, nullptr));
        const WindowReader reader(renderer.Library());
        ASSERT_TRUE(reader.Ready());
        tDisplayMode mode;
        mode.Width = kWidth;
        mode.Height = kHeight;
        mode.Format = renderer->PixelFormat();
        for (bool full : {true, false, true, false})
        {
            SCOPED_TRACE(full ? "full screen" : "window");
            mode.Fullscreen = full;
            ASSERT_TRUE(renderer->SwitchMode(mode));
            PumpMessages();
            renderer->Reset(); // as after the window's size message
            ASSERT_TRUE(renderer->BeginScene());
            renderer->SetDrawMode(2);
            renderer->FillRect(0, 0, kWidth, kHeight, 0xFF102030, 0, 0, 0, 0);
            renderer->FillRect(0, 0, 40, 40, 0xFFFF0000, 0, 0, 0, 0);
            renderer->FillRect(kWidth - 40, kHeight - 40, 40, 40, 0xFFFFFFFF, 0, 0, 0, 0);
            renderer->EndScene();
            renderer->Present(nullptr, nullptr);

            int clientWidth = 0, clientHeight = 0;
            ASSERT_TRUE(Platform::GetClientSize(window, clientWidth, clientHeight));
            if (!full && reader.RestoresWindowSize())
            {
                EXPECT_EQ(clientWidth, kWidth);
                EXPECT_EQ(clientHeight, kHeight);
            }
            auto shown = reader.Read(window);
            ASSERT_TRUE(shown);
            ASSERT_EQ(shown->width, clientWidth);
            ASSERT_EQ(shown->height, clientHeight);
            const double scale = std::min(double(clientWidth) / kWidth, double(clientHeight) / kHeight);
            const int pictureWidth = int(kWidth * scale), pictureHeight = int(kHeight * scale);
            const int left = (clientWidth - pictureWidth) / 2, top = (clientHeight - pictureHeight) / 2;
            const int edge = int(40 * scale);
            // Corners well inside the red and white squares, the middle, and the bars.
            EXPECT_EQ(shown->At(left + 2, top + 2), 0xFF0000u);
            EXPECT_EQ(shown->At(left + edge - 3, top + edge - 3), 0xFF0000u);
            EXPECT_EQ(shown->At(left + pictureWidth - 3, top + pictureHeight - 3), 0xFFFFFFu);
            EXPECT_EQ(shown->At(left + pictureWidth - edge + 2, top + pictureHeight - edge + 2), 0xFFFFFFu);
            EXPECT_EQ(shown->At(clientWidth / 2, clientHeight / 2), 0x102030u);
            if (left > 2)
                EXPECT_EQ(shown->At(left / 2, clientHeight / 2), 0u);
            if (top > 2)
                EXPECT_EQ(shown->At(clientWidth / 2, top / 2), 0u);
        }
    }
    Platform::DestroyWindow(window);
    Platform::FlushMessages();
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
