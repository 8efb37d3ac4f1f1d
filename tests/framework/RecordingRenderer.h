// A renderer for tests: implements the whole XRenderer interface and writes every
// call as one line of text ("FillRect 10,20 30x40 FF00FF00"), so tests can compare
// what was drawn and in which order. Textures it creates are owned by it.
#pragma once

#include "interfaces/XRenderer.h"
#include "graphics/ImageData.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The fields are public so a test can set what the renderer answers (size, viewport, fullscreen,
// the BeginScene and SaveScreenshot results) and then read calls.
class RecordingRenderer : public XRenderer
{
public:
    std::vector<std::string> calls;
    int width = 800;
    bool screenshotSaves = true; // what SaveScreenshot answers
    int height = 600;
    tRect viewport{0, 0, 800, 600};
    bool fullscreen = false;
    bool sceneOk = true;

    // Empties only the call log; textures, size and viewport are kept.
    void Clear() { calls.clear(); }
    // Only the calls whose text starts with the prefix.
    std::vector<std::string> Matching(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0)
                out.push_back(c);
        return out;
    }

    // The size is logged before the search. A null texture logs as 0x0, and a texture not created
    // here is only logged. Erasing the unique_ptr destroys the texture, so the caller's pointer
    // must not be used afterwards.
    void ReleaseTexture(XTexture* texture) override
    {
        Note("ReleaseTexture %dx%d", texture ? texture->Width : 0, texture ? texture->Height : 0);
        for (auto it = textures.begin(); it != textures.end(); ++it)
            if (it->get() == texture)
            {
                textures.erase(it);
                break;
            }
    }
    // Width, height, fullscreen and viewport are all reset to the requested mode, so GetViewport
    // then returns the whole new area.
    bool Initialize(int w, int h, int depth, void*, bool full, Brellik::IEnvironment*) override
    {
        Note("Initialize %dx%d %d %d", w, h, depth, full ? 1 : 0);
        width = w;
        height = h;
        fullscreen = full;
        viewport = tRect{0, 0, w, h};
        return true;
    }
    void Release() override { Note("Release"); }
    // Destroys every texture created here, so all texture pointers handed out earlier must not be
    // used after this call.
    void ReleaseResources() override
    {
        Note("ReleaseResources");
        textures.clear();
    }
    void Reset() override { Note("Reset"); }
    bool BeginScene() override
    {
        Note("BeginScene");
        // A test sets sceneOk to false to make BeginScene fail after it has been logged.
        return sceneOk;
    }
    void EndScene() override { Note("EndScene"); }
    void Present(const tRect* source, const tRect* destination) override
    {
        Note("Present %s %s", source ? "rect" : "null", destination ? "rect" : "null");
    }
    // Only fullscreen follows the mode; width and height keep their old values.
    bool SwitchMode(const tDisplayMode& mode) override
    {
        Note("SwitchMode %dx%d %d %d", mode.Width, mode.Height, mode.Format, mode.Fullscreen ? 1 : 0);
        fullscreen = mode.Fullscreen;
        return true;
    }
    bool IsFullscreen() override { return fullscreen; }
    void SetRenderState(int state, int value, int extra) override
    {
        Note("RenderState %d %d %d", state, value, extra);
    }
    void SetViewport(const tRect& r) override
    {
        Note("SetViewport %d,%d,%d,%d", r.Left, r.Top, r.Right, r.Bottom);
        viewport = r;
    }
    void GetViewport(tRect& r) override { r = viewport; }
    int Width() override { return width; }
    int Height() override { return height; }
    Brellik::Graphic::ImageFormat PixelFormat() override { return Brellik::Graphic::A8R8G8B8; }
    void SetupFrame(int first, int second) override { Note("SetupFrame %d %d", first, second); }
    // The texture records only its size and format; the two trailing arguments are ignored. It
    // stays owned by textures until ReleaseTexture or ReleaseResources.
    XTexture* CreateTexture(int w, int h, Brellik::Graphic::ImageFormat format, int, int) override
    {
        Note("CreateTexture %dx%d %d", w, h, static_cast<int>(format));
        auto texture = std::make_unique<XTexture>();
        texture->Width = w;
        texture->Height = h;
        texture->Format = format;
        textures.push_back(std::move(texture));
        return textures.back().get();
    }
    void SetTexture(int stage, XTexture* texture) override
    {
        Note("SetTexture %d %s", stage, texture ? "texture" : "none");
    }
    bool CopyToTexture(XTexture* texture, const Brellik::Graphic::ImageData& image, int x, int y) override
    {
        Note("CopyToTexture %dx%d at %d,%d", image.width, image.height, x, y);
        // Any non-null texture counts as a successful copy; the image data is not stored.
        return texture != nullptr;
    }
    void SetColorRecord(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) override
    {
        Note("ColorRecord %08X %08X %08X %08X %08X", a, b, c, d, e);
    }
    XFont* CreateDefaultFont() override
    {
        Note("CreateDefaultFont");
        // Every call returns the same member font, so font pointers from different calls compare
        // equal.
        return &font;
    }
    void DrawText(XFont*, int x, int y, const char* text, uint32_t color, int flags) override
    {
        Note("DrawText %d,%d \"%s\" %08X %d", x, y, text ? text : "", color, flags);
    }
    void DrawTextScaled(XFont*, int x, int y, const char* text, float sx, float sy, uint32_t color, int, int,
                        int, int) override
    {
        Note("DrawTextScaled %d,%d \"%s\" %.2f %.2f %08X", x, y, text ? text : "", sx, sy, color);
    }
    void DrawLine(int x1, int y1, int x2, int y2, uint32_t color) override
    {
        Note("DrawLine %d,%d %d,%d %08X", x1, y1, x2, y2, color);
    }
    void DrawRect(int x, int y, int w, int h, uint32_t color) override
    {
        Note("DrawRect %d,%d %dx%d %08X", x, y, w, h, color);
    }
    void FillRect(int x, int y, int w, int h, uint32_t color, uint32_t, uint32_t, uint32_t, uint32_t) override
    {
        Note("FillRect %d,%d %dx%d %08X", x, y, w, h, color);
    }
    void DrawQuad(const tQuadPosition positions[4], const tQuadTexCoord[4], const uint32_t colors[4],
                  int) override
    {
        // Only the first corner's position and its colour are recorded.
        Note("DrawQuad %.0f,%.0f %08X", positions[0].X, positions[0].Y, colors[0]);
    }
    void DrawTile(int x, int y, const tImageSection& section, const uint32_t colors[4]) override
    {
        Note("DrawTile %d,%d %dx%d %08X", x, y, section.Width, section.Height, colors[0]);
    }
    void DrawSection(int x, int y, const tImageSection& section, uint32_t color, int w, int h, int,
                     int) override
    {
        // A negative w or h records the section's own size instead. For example, w = -1 on a
        // section 32 wide logs 32.
        Note("DrawSection %d,%d %dx%d %s %08X", x, y, w < 0 ? section.Width : w, h < 0 ? section.Height : h,
             section.IsEmpty() ? "empty" : "texture", color);
    }
    void SetDrawMode(int mode) override { Note("DrawMode %d", mode); }
    bool SaveScreenshot(const char* fileName) override
    {
        Note("SaveScreenshot %s", fileName ? fileName : "");
        return screenshotSaves;
    }

private:
    struct FixedFont : XFont
    {
        // Eight pixels per byte, twenty per line: easy to reckon with in tests.
        int TextWidth(const char* text) const override
        {
            // A null text measures 0, and "abc" measures 3 × 8 = 24.
            return text ? 8 * static_cast<int>(std::char_traits<char>::length(text)) : 0;
        }
        int LineHeight() const override { return 20; }
    };

    template <class... A> void Note(const char* format, A... args)
    {
        char line[256];
        // Lines are formatted into a 256-byte buffer. snprintf cuts longer text rather than
        // writing past the buffer, so a very long call appears shortened in calls.
        std::snprintf(line, sizeof(line), format, args...);
        calls.emplace_back(line);
    }
    // Calls without arguments pick this overload over the template, so their text is stored as it
    // is and is never read as a format; a '%' in it stays literal.
    void Note(const char* text) { calls.emplace_back(text); }

    FixedFont font;
    std::vector<std::unique_ptr<XTexture>> textures;
};
