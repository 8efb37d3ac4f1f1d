// The image in memory: pixel formats, palettes, the image block itself with its
// conversions, and the two colour functions the lighting uses.
#pragma once

#include <cstddef>
#include <cstdint>

class IIOStream;

namespace Brellik::Graphic
{
class ContextDescriptor;

// Pixel formats. Multi-byte pixels are stored little-endian: a 32-bit pixel
// 0xAARRGGBB lies in memory as B, G, R, A. The numbers are stored in files and
// handed to plug-ins, so they never change.
enum ImageFormat : int32_t
{
    FormatNone = 0,
    Palette8 = 1,  // one palette index per byte, 256 entries
    A1R5G5B5 = 2,  // bit 15 alpha, 14-10 red, 9-5 green, 4-0 blue
    X1R5G5B5 = 3,  // as A1R5G5B5, bit 15 ignored; depth 15
    R5G6B5 = 4,
    R8G8B8 = 5,    // bytes B, G, R
    X8R8G8B8 = 6,  // 0xXXRRGGBB, top byte ignored
    A8R8G8B8 = 7,
    A8 = 8,        // alpha only
    A4R4G4B4 = 9,
    FormatUnused10 = 10,
    Palette4 = 11, // two indices per byte, left pixel in the high nibble, 16 entries
    Palette1 = 12, // eight per byte, left pixel in the most significant bit, 2 entries
    Palette2 = 13, // four per byte, left pixel in the top two bits, 4 entries
};

// Bits per pixel as the drawing context and the file formats use them
// (X1R5G5B5 reports 15); 0 for formats without pixels.
int BitsPerPixel(ImageFormat format);
// Whole bytes per pixel for formats of 8 bits and more, 0 below and for format 0.
int BytesPerPixel(ImageFormat format);
// Natural line size of a row: width x bytes per pixel, rounded up to whole bytes for
// the packed palette formats. 0 for unknown formats or a negative width.
int NaturalLineSize(ImageFormat format, int width);
// Palette entries a format carries: 256, 16, 2, 4 for formats 1, 11, 12, 13; else 0.
int PaletteEntriesFor(ImageFormat format);
// Format used when wrapping foreign pixel memory of a depth:
// 1 -> Palette1, 2 -> Palette2, 4 -> Palette4, 8 -> Palette8, 15 -> X1R5G5B5,
// 16 -> R5G6B5, 24 -> R8G8B8, 32 -> X8R8G8B8, anything else -> FormatNone.
ImageFormat FormatFromDepth(int depth);

// Largest image any reader or CreateData accepts. Files state sizes of their own;
// these bounds keep a hostile header from asking for gigabytes.
constexpr int64_t MaxImageSide = 16384;
constexpr int64_t MaxImagePixels = 64 * 1024 * 1024; // the most pixels of one image
// Largest pixel block (height * pitch) CreateData and ConvertSelfTo allocate: the
// biggest 32-bit image; a pitch far beyond its row cannot push past it.
constexpr int64_t MaxImageBytes = 4 * MaxImagePixels;

// Every image reader calls this before allocating. Logs
// "<who> image size <w>x<h> refused (too large or empty)" and returns false for
// sizes out of bounds (negative, above MaxImageSide a side or MaxImagePixels in all).
// Zero-sized images are accepted when allowEmpty is set.
bool CheckImageSize(const char* who, int64_t width, int64_t height, bool allowEmpty = false);

// Colour functions on 0xAARRGGBB values.
// BlendColor: b if a == b or alpha 0; a if alpha 255; else per channel (a*alpha + b*(255-alpha))/255.
uint32_t BlendColor(uint32_t a, uint32_t b, uint32_t alpha);
// ModulateColor: b if a is 0xFFFFFFFF, a if b is; else per channel a*b/255.
uint32_t ModulateColor(uint32_t a, uint32_t b);

// A palette: entries of 3 bytes red, green, blue, owned; a value type.
class Palette
{
public:
    Palette() = default;
    // Copies own their entries; a moved-from palette is empty.
    Palette(const Palette& other);
    Palette(Palette&& other) noexcept;            // takes the other's entries; the other is left empty
    Palette& operator=(const Palette& other);     // copies the other's entries
    Palette& operator=(Palette&& other) noexcept; // takes the other's entries; the other is left empty
    ~Palette();

    // count black entries (0 entries is the same as Clear).
    void Create(uint32_t count = 256);
    // Frees the entries: 0 entries.
    void Clear();
    // Reads 256 entries (768 bytes) from an open stream; false with
    // "Fehler: Palette.LoadAt Could'nt load Palette." when it is not open.
    bool LoadAt(IIOStream& stream);

    // Sets an entry; false for an index past the end.
    bool SetColor(uint32_t index, uint8_t red, uint8_t green, uint8_t blue);
    // The red part of an entry; 0 for an index past the end.
    uint8_t Red(uint32_t index) const;
    uint8_t Green(uint32_t index) const; // the green part, as Red
    uint8_t Blue(uint32_t index) const;  // the blue part, as Red
    // The first exact match, else the nearest entry by 3*(|dr|+|dg|+|db|) when that
    // distance is below 945, else 0.
    uint32_t FindColor(uint32_t rgb) const;

    uint32_t Count() const { return count; }  // number of entries
    bool Empty() const { return count == 0; } // true without entries
    // Raw entries (3 bytes each), null when empty.
    uint8_t* Entries() { return entries; }
    const uint8_t* Entries() const { return entries; }
    // 0xRRGGBB of an entry without any message; 0 for an index out of range.
    uint32_t ColorAt(uint32_t index) const;

private:
    uint8_t* entries = nullptr;
    uint32_t count = 0;
};

// A block of pixels with a width, a height, a row pitch, a pixel format, an optional
// palette and a colour key. The fields are public: readers, writers and the renderer
// work on the rows directly. Keep pitch >= lineSize and height * pitch bytes at data.
class ImageData
{
public:
    ImageData();
    // Deep copy: same size and format, the palette, the colour key and every row
    // (this is the constructor the drawing context is copied through).
    ImageData(const ImageData& source);
    ImageData& operator=(const ImageData&) = delete;
    virtual ~ImageData();

    // Converts in place, optionally cropping to the rectangle (x, y, width, height);
    // width and height 0 mean the whole image; pitch 0 the natural line size.
    // useKey/key: the colour 0xRRGGBB treated as transparent. False (image unchanged)
    // for unsupported pairs of formats.
    virtual bool ConvertSelfTo(ImageFormat newFormat, int newPitch = 0, bool useKey = false, uint32_t key = 0,
                               int x = 0, int y = 0, int newWidth = 0, int newHeight = 0);
    // Wraps foreign memory without owning it (pitch 0: natural line size). The memory
    // must hold height * pitch bytes and outlive the image.
    virtual void Attach(int newWidth, int newHeight, int newPitch, ImageFormat newFormat, void* pixels);
    // Owned, zeroed pixels of the size and format; a black palette of the format's
    // entry count (none for the other formats). Pitch 0 means the natural line size.
    virtual bool CreateData(int newWidth, int newHeight, ImageFormat newFormat, int newPitch = 0);

    // Natural line size for the current format and width.
    int LineSize() const;
    // Start of row y; row 0 for a y outside the image. Null without pixels.
    uint8_t* Row(int y);
    const uint8_t* Row(int y) const;
    // Address of a pixel (depth * x / 8 bytes into the row below 8 bits); the start of
    // the pixels for coordinates outside the image.
    uint8_t* PixelAddress(int x, int y);
    const uint8_t* PixelAddress(int x, int y) const;
    // Raw pixel value for formats 1-9; 0 (and a message) for the others.
    uint32_t GetPixel(int x, int y) const;

    // Frees owned pixels and the palette; the image becomes empty (format 0).
    void Release();
    // Whether height * pitch bytes of pixels are present.
    bool HasPixels() const { return data != nullptr && width > 0 && height > 0; }
    // Bytes the pixel block spans: pitch * height (0 when empty).
    size_t DataSize() const;

    uint8_t* data = nullptr; // the first row; owned when ownsData
    int32_t width = 0;       // in pixels
    int32_t height = 0;      // in pixels
    int32_t pitch = 0;       // bytes from one row to the next
    int32_t lineSize = 0;    // bytes of pixels in one row
    uint32_t colorKey = 0; // 0xRRGGBB (a palette index for palette images read from GIF)
    ImageFormat format = FormatNone; // the pixel format of data
    Palette palette;                 // the colours of palette formats
    bool ownsData = false;           // true when Release frees data
    // Set by readers whose files mark a transparent colour (the GIF transparent index
    // in colorKey); writers that can store it read it back.
    bool transparent = false;

protected:
    void FreePixels();
};

} // namespace Brellik::Graphic
