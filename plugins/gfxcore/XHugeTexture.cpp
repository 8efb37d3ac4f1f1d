/*
 * Holds a picture larger than one device texture as a grid of tiles of at most 256 x 256, each its
 * own texture made through the XRenderer, and draws any source rectangle by drawing each
 * overlapping tile's share. LoadFile reads the image and passes it to LoadImage. LoadImage
 * releases the old tiles, creates every tile texture, then copies each tile's region of the image
 * into it. Tiles, Width, Height, Columns and Rows are set only once every texture exists. Release
 * must run while the renderer is still alive.
 */
#include "XHugeTexture.h"

#include "core/Environment.h"
#include "core/Log.h"
#include "graphics/ImageFormatManager.h"

#include <algorithm>
#include <cmath>

using namespace Brellik::Graphic;

namespace GfxCore
{
bool XHugeTexture::LoadFile(const std::string& fileName)
{
    // The registered "ImageLoader" service is preferred, and the ImageFormatManager singleton is
    // the fallback.
    auto* loader = Brellik::GetEnvironment().GetServiceAs<IImageFormatManager>("ImageLoader");
    if (loader == nullptr)
        loader = &ImageFormatManager::Instance();
    std::unique_ptr<ImageData> image = loader->LoadImage(fileName);
    if (!image)
    {
        LogError("XHugeTexture::LoadFile cannot read %s", fileName.c_str());
        return false;
    }
    // FileName changes only when the load succeeds.
    if (!LoadImage(*image))
        return false;
    FileName = fileName;
    return true;
}

bool XHugeTexture::LoadImage(const ImageData& image)
{
    // Releasing first means a failed load leaves the object empty, not holding the previous
    // picture.
    Release();
    if (renderer == nullptr || !image.HasPixels() || NaturalLineSize(image.format, image.width) <= 0)
    {
        LogError("XHugeTexture::LoadImage no renderer or no usable image");
        return false;
    }
    // This is rounding-up division. For a width of 600, the result is 599/256 + 1 = 3 columns of
    // widths 256, 256 and 88.
    const int columns = (image.width - 1) / TileWidth + 1;
    const int rows = (image.height - 1) / TileHeight + 1;
    std::vector<tImageSection> tiles;
    tiles.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            tImageSection tile;
            tile.X = 0;
            tile.Y = 0;
            tile.Width = std::min(TileWidth, image.width - i * TileWidth);
            tile.Height = std::min(TileHeight, image.height - j * TileHeight);
            tile.U1 = 1.0f;
            tile.V1 = 1.0f;
            tile.Texture = renderer->CreateTexture(tile.Width, tile.Height, image.format, 0, 0);
            // Only textures from this attempt are freed. Tiles is still empty here because Release
            // ran above.
            if (tile.Texture == nullptr)
            {
                LogError("XHugeTexture::LoadImage cannot create a %dx%d texture", tile.Width, tile.Height);
                for (tImageSection& made : tiles)
                    renderer->ReleaseTexture(made.Texture);
                return false;
            }
            tiles.push_back(tile);
        }
    // Tile origins are multiples of 256 pixels, so even the packed palette formats
    // start each tile on a whole byte.
    const int depth = BitsPerPixel(image.format);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            tImageSection& tile = tiles[static_cast<size_t>(j * columns + i)];
            ImageData part;
            // For tile (1, 2) of a 32-bit image with pitch P, the offset is 2*256*P + 256*32/8 =
            // 512P + 1024 bytes. The part keeps the whole image's pitch, so each of its rows
            // advances by a full image row.
            const size_t offset = static_cast<size_t>(j) * TileHeight * static_cast<size_t>(image.pitch) +
                                  static_cast<size_t>(i) * TileWidth * static_cast<size_t>(depth) / 8;
            part.Attach(tile.Width, tile.Height, image.pitch, image.format, image.data + offset);
            part.palette = image.palette;
            part.colorKey = image.colorKey;
            part.transparent = image.transparent;
            renderer->CopyToTexture(tile.Texture, part, 0, 0);
        }
    // The grid is published only after every tile was created and filled.
    Tiles = std::move(tiles);
    Width = image.width;
    Height = image.height;
    Columns = columns;
    Rows = rows;
    return true;
}

// Zeroing the counts and clearing Tiles makes IsLoaded false and makes DrawPart return at once.
void XHugeTexture::Release()
{
    if (renderer != nullptr)
        for (tImageSection& tile : Tiles)
            renderer->ReleaseTexture(tile.Texture);
    Tiles.clear();
    Columns = Rows = Width = Height = 0;
}

void XHugeTexture::Draw(int x, int y, uint32_t color)
{
    DrawPart(0, 0, Width, Height, static_cast<float>(x), static_cast<float>(y), static_cast<float>(Width),
             static_cast<float>(Height), color);
}

// Each tile is clipped against the source rectangle, and tiles outside it are skipped. Each
// clipped piece is drawn with its own texture coordinates and destination box.
void XHugeTexture::DrawPart(int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh,
                            uint32_t color)
{
    if (renderer == nullptr || Tiles.empty() || sw <= 0 || sh <= 0)
        return;
    // Drawing a 512-pixel-wide source into 768 pixels gives scaleX 1.5.
    const float scaleX = dw / static_cast<float>(sw);
    const float scaleY = dh / static_cast<float>(sh);
    for (int j = 0; j < Rows; ++j)
        for (int i = 0; i < Columns; ++i)
        {
            const tImageSection& tile = Tiles[static_cast<size_t>(j * Columns + i)];
            const int tileLeft = i * TileWidth, tileTop = j * TileHeight;
            const int left = std::max(sx, tileLeft), top = std::max(sy, tileTop);
            const int right = std::min(sx + sw, tileLeft + tile.Width);
            const int bottom = std::min(sy + sh, tileTop + tile.Height);
            if (right <= left || bottom <= top)
                continue;
            tImageSection piece = tile;
            piece.X = left - tileLeft;
            piece.Y = top - tileTop;
            piece.Width = right - left;
            piece.Height = bottom - top;
            // The coordinates are fractions of this tile's own size, so an 88-wide edge tile maps
            // its full width to 0..1.
            piece.U0 = static_cast<float>(piece.X) / static_cast<float>(tile.Width);
            piece.V0 = static_cast<float>(piece.Y) / static_cast<float>(tile.Height);
            piece.U1 = static_cast<float>(piece.X + piece.Width) / static_cast<float>(tile.Width);
            piece.V1 = static_cast<float>(piece.Y + piece.Height) / static_cast<float>(tile.Height);
            // Edges are rounded from the picture's coordinates so neighbouring tiles meet exactly.
            const int x0 = static_cast<int>(std::lround(dx + static_cast<float>(left - sx) * scaleX));
            const int y0 = static_cast<int>(std::lround(dy + static_cast<float>(top - sy) * scaleY));
            // With dx 10 and scaleX 1.5, the first tile's right edge at 256 and the second tile's
            // left edge at 256 both give x = 10 + 384 = 394. Both sides round the same value, so
            // no gap or overlap appears.
            const int x1 = static_cast<int>(std::lround(dx + static_cast<float>(right - sx) * scaleX));
            const int y1 = static_cast<int>(std::lround(dy + static_cast<float>(bottom - sy) * scaleY));
            // The destination size is passed as the rounded edge difference, not as piece.Width
            // times the scale.
            renderer->DrawSection(x0, y0, piece, color, x1 - x0, y1 - y0, -1, -1);
        }
}
} // namespace GfxCore
