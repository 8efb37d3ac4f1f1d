// The image in memory: pixel formats and their sizes, the two colour functions, the
// palette and the image block. Its conversions between formats are in ImageConversion.cpp.
#include "graphics/ImageData.h"
#include "graphics/PixelBytes.h"

#include "core/Log.h"
#include "io/IIOStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace Brellik::Graphic
{
namespace
{
using namespace PixelBytes;
} // namespace

// X1R5G5B5 reports 15 bits although each pixel takes 2 bytes. Unknown formats give 0, which
// CreateData refuses for non-empty sizes.
int BitsPerPixel(ImageFormat format)
{
    switch (format)
    {
    case Palette8:
    case A8:
        return 8;
    case A1R5G5B5:
    case R5G6B5:
    case A4R4G4B4:
        return 16;
    case X1R5G5B5:
        return 15;
    case R8G8B8:
        return 24;
    case X8R8G8B8:
    case A8R8G8B8:
        return 32;
    case Palette4:
        return 4;
    case Palette1:
        return 1;
    case Palette2:
        return 2;
    default:
        return 0;
    }
}

// The sub-byte palette formats give 0 here, so their row sizes must come from NaturalLineSize.
int BytesPerPixel(ImageFormat format)
{
    switch (format)
    {
    case Palette8:
    case A8:
        return 1;
    case A1R5G5B5:
    case X1R5G5B5:
    case R5G6B5:
    case A4R4G4B4:
        return 2;
    case R8G8B8:
        return 3;
    case X8R8G8B8:
    case A8R8G8B8:
        return 4;
    default:
        return 0;
    }
}

// Rounds partial bytes up: Palette4 at width 5 needs 3 bytes and Palette1 at width 9 needs 2. A
// size past INT32_MAX or a width of 0 or less gives 0.
int NaturalLineSize(ImageFormat format, int width)
{
    if (width <= 0)
        return 0;
    const int64_t w = width;
    int64_t size = 0;
    switch (format)
    {
    case Palette4:
        size = (w + 1) / 2;
        break;
    case Palette1:
        size = (w + 7) / 8;
        break;
    case Palette2:
        size = (w + 3) / 4;
        break;
    default:
        size = w * BytesPerPixel(format);
        break;
    }
    return size > INT32_MAX ? 0 : int(size);
}

int PaletteEntriesFor(ImageFormat format)
{
    switch (format)
    {
    case Palette8:
        return 256;
    case Palette4:
        return 16;
    case Palette1:
        return 2;
    case Palette2:
        return 4;
    default:
        return 0;
    }
}

// 16 bits maps to the format without an alpha bit and 32 bits to the one with an unused top byte,
// so depth alone never picks an alpha format.
ImageFormat FormatFromDepth(int depth)
{
    switch (depth)
    {
    case 1:
        return Palette1;
    case 2:
        return Palette2;
    case 4:
        return Palette4;
    case 8:
        return Palette8;
    case 15:
        return X1R5G5B5;
    case 16:
        return R5G6B5;
    case 24:
        return R8G8B8;
    case 32:
        return X8R8G8B8;
    default:
        return FormatNone;
    }
}

bool CheckImageSize(const char* who, int64_t width, int64_t height, bool allowEmpty)
{
    // An empty size is refused only when allowEmpty is false. A null `who` is logged as "Image".
    const bool empty = width == 0 || height == 0;
    const bool bad = width < 0 || height < 0 || width > MaxImageSide || height > MaxImageSide ||
                     width * height > MaxImagePixels || (empty && !allowEmpty);
    if (bad)
    {
        LogError("%s image size %lldx%lld refused (too large or empty)", who ? who : "Image",
                 static_cast<long long>(width), static_cast<long long>(height));
        return false;
    }
    return true;
}

// All four bytes are mixed, with alpha as the weight of a. A channel of 0xFF against 0x00 at alpha
// 128 gives 128. Equal colours or alpha 0 return b.
uint32_t BlendColor(uint32_t a, uint32_t b, uint32_t alpha)
{
    if (a == b || alpha == 0)
        return b;
    if (alpha >= 255)
        return a;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const uint32_t ca = (a >> shift) & 0xFF;
        const uint32_t cb = (b >> shift) & 0xFF;
        result |= ((ca * alpha + cb * (255 - alpha)) / 255) << shift;
    }
    return result;
}

// Multiplies each byte and divides by 255, so 0x80 times 0x80 gives 0x40. An all-0xFF operand is
// the identity and returns the other value unchanged.
uint32_t ModulateColor(uint32_t a, uint32_t b)
{
    if (a == 0xFFFFFFFFu)
        return b;
    if (b == 0xFFFFFFFFu)
        return a;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const uint32_t ca = (a >> shift) & 0xFF;
        const uint32_t cb = (b >> shift) & 0xFF;
        result |= (ca * cb / 255) << shift;
    }
    return result;
}

// ---- Palette ----------------------------------------------------------------

Palette::Palette(const Palette& other)
{
    *this = other;
}

// Takes the buffer and leaves the source empty, so only one palette ever deletes it.
Palette::Palette(Palette&& other) noexcept
    : entries(std::exchange(other.entries, nullptr)), count(std::exchange(other.count, 0))
{
}

// The self-check matters because Clear would otherwise free the entries about to be copied. An
// empty source leaves this palette empty.
Palette& Palette::operator=(const Palette& other)
{
    if (this == &other)
        return *this;
    Clear();
    if (other.count > 0)
    {
        entries = new uint8_t[size_t(other.count) * 3];
        std::memcpy(entries, other.entries, size_t(other.count) * 3);
        count = other.count;
    }
    return *this;
}

Palette& Palette::operator=(Palette&& other) noexcept
{
    if (this != &other)
    {
        Clear();
        entries = std::exchange(other.entries, nullptr);
        count = std::exchange(other.count, 0);
    }
    return *this;
}

Palette::~Palette()
{
    Clear();
}

void Palette::Create(uint32_t newCount)
{
    Clear();
    if (newCount == 0)
        return;
    // The trailing () zero-fills, so new entries start black. A count of 0 just frees the palette.
    entries = new uint8_t[size_t(newCount) * 3]();
    count = newCount;
}

void Palette::Clear()
{
    delete[] entries;
    entries = nullptr;
    count = 0;
}

bool Palette::LoadAt(IIOStream& stream)
{
    if (!stream.IsOpen())
    {
        LogError("Fehler: Palette.LoadAt Could'nt load Palette.");
        return false;
    }
    // Always makes 256 entries, whatever the stream holds.
    Create(256);
    // A short stream leaves the missing entries black.
    stream.Read(entries, 256 * 3);
    return true;
}

bool Palette::SetColor(uint32_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    if (count == 0)
    {
        LogWarning("Fehler: Palette.SetColor Keine Palette da.");
        return false;
    }
    if (index >= count)
    {
        LogWarning("Palette::SetColor Index out of bounds (%d>%d)\n", int(index), int(count));
        return false;
    }
    // Entries are stored as red, green, blue triples.
    entries[index * 3] = red;
    entries[index * 3 + 1] = green;
    entries[index * 3 + 2] = blue;
    return true;
}

uint8_t Palette::Red(uint32_t index) const
{
    if (count == 0)
    {
        LogWarning("Fehler: Palette.GetRed Keine Palette da.");
        return 0;
    }
    if (index >= count)
    {
        LogWarning("Palette::Red Index out of bounds (%d > %d)", int(index), int(count));
        return 0;
    }
    return entries[index * 3];
}

uint8_t Palette::Green(uint32_t index) const
{
    if (count == 0)
    {
        LogWarning("Fehler: Palette.GetGreen Keine Palette da.");
        return 0;
    }
    if (index >= count)
    {
        LogWarning("Palette::Green Index out of bounds (%d > %d)", int(index), int(count));
        return 0;
    }
    return entries[index * 3 + 1];
}

uint8_t Palette::Blue(uint32_t index) const
{
    if (count == 0)
    {
        LogWarning("Fehler: Palette.GetBlue Keine Palette da.");
        return 0;
    }
    if (index >= count)
    {
        LogWarning("Palette::Blue Index out of bounds (%d > %d)", int(index), int(count));
        return 0;
    }
    return entries[index * 3 + 2];
}

// Unlike Red, Green and Blue, an index out of range gives 0 silently, which the converters rely on
// for every pixel.
uint32_t Palette::ColorAt(uint32_t index) const
{
    if (index >= count)
        return 0;
    const uint8_t* e = entries + size_t(index) * 3;
    return (uint32_t(e[0]) << 16) | (uint32_t(e[1]) << 8) | e[2];
}

// An exact match is returned first; otherwise the search falls back to the nearest entry. An empty
// palette, or no entry close enough, gives index 0.
uint32_t Palette::FindColor(uint32_t rgb) const
{
    const int r = int((rgb >> 16) & 0xFF);
    const int g = int((rgb >> 8) & 0xFF);
    const int b = int(rgb & 0xFF);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* e = entries + size_t(i) * 3;
        if (e[0] == r && e[1] == g && e[2] == b)
            return i;
    }
    // Nearest entry; only distances below 945 count, the first on ties.
    int best = 945;
    uint32_t bestIndex = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* e = entries + size_t(i) * 3;
        // Example: an entry off by 10, 20 and 5 has distance 3 * 35 = 105.
        const int distance = 3 * (std::abs(e[0] - r) + std::abs(e[1] - g) + std::abs(e[2] - b));
        if (distance < best)
        {
            best = distance;
            bestIndex = i;
        }
    }
    return bestIndex;
}

// ---- ImageData --------------------------------------------------------------

ImageData::ImageData() = default;

// A source with no pixels copies only the sizes, format and palette, with negative sizes clamped
// to 0.
ImageData::ImageData(const ImageData& source)
{
    colorKey = source.colorKey;
    transparent = source.transparent;
    if (source.format == FormatNone || !source.data || source.width <= 0 || source.height <= 0)
    {
        width = source.width > 0 ? source.width : 0;
        height = source.height > 0 ? source.height : 0;
        format = source.format;
        palette = source.palette;
        return;
    }
    // The copy keeps the source's pitch. If the allocation is refused the copy stays empty and
    // takes no palette.
    if (!CreateData(source.width, source.height, source.format, source.pitch))
        return;
    // Assigned after CreateData, which replaces the palette with a blank one.
    palette = source.palette;
    // Copies at most the shorter pitch per row, so padding never reads past a source row.
    const size_t rowBytes = size_t(std::min(source.pitch, pitch));
    for (int y = 0; y < height; ++y)
        std::memcpy(data + size_t(y) * size_t(pitch), source.data + size_t(y) * size_t(source.pitch), rowBytes);
}

ImageData::~ImageData()
{
    FreePixels();
}

// Pixels from Attach are not owned and are never deleted here.
void ImageData::FreePixels()
{
    if (ownsData)
        delete[] data;
    data = nullptr;
    ownsData = false;
}

// Unlike FreePixels, this also drops the palette and forgets the size and format.
void ImageData::Release()
{
    FreePixels();
    palette.Clear();
    width = height = pitch = lineSize = 0;
    format = FormatNone;
}

size_t ImageData::DataSize() const
{
    if (!data || height <= 0 || pitch <= 0)
        return 0;
    return size_t(height) * size_t(pitch);
}

bool ImageData::CreateData(int newWidth, int newHeight, ImageFormat newFormat, int newPitch)
{
    FreePixels();
    format = newFormat;
    width = newWidth;
    height = newHeight;
    // The fields are set before validation so pitch can be checked against lineSize; every refusal
    // below resets them.
    lineSize = NaturalLineSize(newFormat, newWidth);
    pitch = newPitch == 0 ? lineSize : newPitch;
    palette.Clear();
    const int entryCount = PaletteEntriesFor(newFormat);
    if (entryCount > 0)
        palette.Create(uint32_t(entryCount));

    // Sizes no image of ours can have, and pitches shorter than a row, are refused
    // before anything is allocated.
    if (!CheckImageSize("ImageData::CreateData", newWidth, newHeight, true) || newPitch < 0 ||
        pitch < lineSize || (BitsPerPixel(newFormat) == 0 && newWidth > 0 && newHeight > 0))
    {
        LogError("ImageData::CreateData refused %dx%d format %d pitch %d", newWidth, newHeight, int(newFormat),
                 newPitch);
        width = height = pitch = lineSize = 0;
        format = FormatNone;
        palette.Clear();
        return false;
    }
    const int64_t bytes = int64_t(height) * int64_t(pitch);
    if (bytes > MaxImageBytes)
    {
        LogError("ImageData::CreateData new failed to alloc %d bytes", int(std::min<int64_t>(bytes, INT32_MAX)));
        width = height = pitch = lineSize = 0;
        format = FormatNone;
        palette.Clear();
        return false;
    }
    // A zero-byte image succeeds with no buffer.
    if (bytes == 0)
        return true;
    data = AllocZeroed(size_t(bytes));
    if (!data)
    {
        LogError("ImageData::CreateData new failed to alloc %d bytes", int(std::min<int64_t>(bytes, INT32_MAX)));
        width = height = pitch = lineSize = 0;
        return false;
    }
    ownsData = true;
    return true;
}

// Nothing is checked and the palette is kept. The caller keeps ownership of pixels, which must
// outlive the image.
void ImageData::Attach(int newWidth, int newHeight, int newPitch, ImageFormat newFormat, void* pixels)
{
    FreePixels();
    width = newWidth;
    height = newHeight;
    format = newFormat;
    lineSize = NaturalLineSize(newFormat, newWidth);
    pitch = newPitch == 0 ? lineSize : newPitch;
    data = static_cast<uint8_t*>(pixels);
    ownsData = false;
}

int ImageData::LineSize() const
{
    // Derived from format and width each time rather than read from the stored lineSize.
    return NaturalLineSize(format, width);
}

uint8_t* ImageData::Row(int y)
{
    return const_cast<uint8_t*>(static_cast<const ImageData*>(this)->Row(y));
}

const uint8_t* ImageData::Row(int y) const
{
    if (!data)
        return nullptr;
    // A row out of range is redirected to row 0 instead of failing.
    if (y < 0 || y >= height)
        y = 0;
    return data + int64_t(y) * pitch;
}

uint8_t* ImageData::PixelAddress(int x, int y)
{
    return const_cast<uint8_t*>(static_cast<const ImageData*>(this)->PixelAddress(x, y));
}

const uint8_t* ImageData::PixelAddress(int x, int y) const
{
    if (!data)
        return nullptr;
    // A coordinate out of range yields the first pixel.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return data;
    const int bits = BitsPerPixel(format);
    // Sub-byte formats give the byte that holds the pixel: Palette4 at x = 3 gives 12 / 8 = byte
    // 1.
    const int64_t offset = bits >= 8 ? int64_t(x) * BytesPerPixel(format) : int64_t(bits) * x / 8;
    return data + int64_t(y) * pitch + offset;
}

// Returns the raw stored value. Sub-byte palette formats fall to the warning and return 0.
uint32_t ImageData::GetPixel(int x, int y) const
{
    const uint8_t* p = PixelAddress(x, y);
    switch (format)
    {
    case Palette8:
    case A8:
        return p ? p[0] : 0;
    case A1R5G5B5:
    case X1R5G5B5:
    case R5G6B5:
    case A4R4G4B4:
        return p ? Read16(p) : 0;
    case R8G8B8:
        return p ? Read24(p) : 0;
    case X8R8G8B8:
    case A8R8G8B8:
        return p ? Read32(p) : 0;
    default:
        LogWarning("ImageData::GetPixel unsupported format %d\n", int(format));
        return 0;
    }
}

} // namespace Brellik::Graphic
