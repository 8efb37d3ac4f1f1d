// XHugeTexture: an image of any size held as a grid of textures of at most
// 256 x 256 pixels, drawn tile by tile. GfxCore uses it for pictures larger than
// the device's largest texture (screen backgrounds on small devices).
#pragma once

#include "interfaces/RenderTypes.h"
#include "interfaces/XRenderer.h"

#include <string>
#include <vector>

namespace GfxCore
{
class XHugeTexture
{
public:
    static constexpr int TileWidth = 256;
    static constexpr int TileHeight = 256;

    // The renderer is not owned and must outlive the textures (or Release them first).
    explicit XHugeTexture(XRenderer* renderer) : renderer(renderer) {}
    ~XHugeTexture() { Release(); }
    XHugeTexture(const XHugeTexture&) = delete;
    XHugeTexture& operator=(const XHugeTexture&) = delete;

    // Reads the file through the "ImageLoader" service and loads it; false (logged)
    // when the file cannot be read or a texture cannot be made.
    bool LoadFile(const std::string& fileName);
    // Splits the image into tiles. On failure every texture made so far is released.
    bool LoadImage(const Brellik::Graphic::ImageData& image);
    void Release();

    bool IsLoaded() const { return !Tiles.empty(); }
    // Draws the whole picture at its own size.
    void Draw(int x, int y, uint32_t color = 0xFFFFFFFFu);
    // Draws the source rectangle (sx, sy, sw, sh) of the picture into the destination
    // rectangle (dx, dy, dw, dh), scaling each tile's share.
    void DrawPart(int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh, uint32_t color);

    std::string FileName;
    int Width = 0;
    int Height = 0;
    int Columns = 0;
    int Rows = 0;
    std::vector<tImageSection> Tiles; // row after row

private:
    XRenderer* renderer;
};
} // namespace GfxCore
