/*
 * Decodes PNG files from memory through libpng into ImageSet frames; saving always fails.
 * LoadFromMemory checks the signature. ReadPng then runs libpng with size limits and transforms
 * into a plain tPngResult, and BuildSet turns that result into an image plus, when the file has
 * alpha, a separate Palette8 mask. A libpng error leaves ReadPng by longjmp to its setjmp, so
 * ReadPng keeps its state in plain pointers that it frees by hand. The pixel buffer passes to
 * LoadFromMemory, which frees it whether or not BuildSet runs.
 */
#include "graphics/FormatPNG.h"

#include "core/Log.h"
#include "graphics/FormatCommon.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Brellik::Graphic
{
namespace
{
// What the libpng part hands back: plain data only, so that a longjmp out of
// libpng skips no destructor.
struct tPngResult
{
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0;
    int bitDepth = 0;
    int channels = 0;
    size_t rowBytes = 0;
    uint8_t* pixels = nullptr; // malloc'ed, rowBytes × height
    png_color palette[256] = {};
    int paletteCount = 0;
};

// This is the read cursor for PngReadMemory, and its position starts past the 8 signature bytes;
// jump is where PngError sends control.
struct tPngInput
{
    std::jmp_buf jump;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// libpng needs its error callback not to return, so this one jumps back to the setjmp in ReadPng.
void PngError(png_structp png, png_const_charp message)
{
    LogError("CFormatPNG::Load  %s", message);
    auto* input = static_cast<tPngInput*>(png_get_error_ptr(png));
    std::longjmp(input->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngReadMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* input = static_cast<tPngInput*>(png_get_io_ptr(png));
    // position never passes size, so the subtraction cannot wrap, and png_error does not return,
    // so a short read never reaches the copy.
    if (count > input->size - input->position)
        png_error(png, "file ends early");
    std::memcpy(out, input->data + input->position, count);
    input->position += count;
}

// Reads the image with libpng from memory (8 signature bytes already checked).
// A libpng error jumps back here; everything is then released and the load fails.
bool ReadPng(tPngInput& input, tPngResult& result)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // rows is volatile because it changes after setjmp and is read in the error branch, where a
    // plain local would have an indeterminate value.
    png_bytep* volatile rows = nullptr;
    if (setjmp(input.jump))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rows);
        // The pointer is nulled so that the free in LoadFromMemory does not free it a second time.
        std::free(result.pixels);
        result.pixels = nullptr;
        return false;
    }
    // Bounds for hostile headers: image sides, and the memory one ancillary chunk
    // (text, profiles) may take, so a 57-byte file cannot ask for gigabytes.
    png_set_user_limits(png, static_cast<uint32_t>(MaxImageSide), static_cast<uint32_t>(MaxImageSide));
    // At most 8 MiB for one chunk and at most 1000 stored ancillary chunks.
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    png_set_chunk_cache_max(png, 1000);
    // Ancillary chunks other than tRNS are of no use here; skipping them unread means a
    // lying chunk length costs nothing (libpng would allocate the declared size first).
    static const png_byte kIgnored[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0"
                                       "sCAL\0sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt\0";
    // The first call discards every unknown chunk; the second adds the listed ancillary ones,
    // counted at five bytes a name, four letters and a terminator.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored, static_cast<int>(sizeof(kIgnored) / 5));
    png_set_read_fn(png, &input, PngReadMemory);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!CheckImageSize("CFormatPNG::Load", width, height))
        png_error(png, "image too large");
    // After these transforms BuildSet sees only depths of 8 or below, and tRNS transparency
    // becomes a real alpha channel, so grey with tRNS arrives as grey and alpha and RGB with tRNS
    // as four channels.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // Colour rows arrive as blue, green, red (and alpha): the byte order of our formats.
    png_set_bgr(png);
    // With interlace handling on, png_read_image merges the passes itself. png_read_update_info
    // must follow the transforms so that the getters below report the transformed colour type,
    // channels and row size.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    result.width = width;
    result.height = height;
    result.colorType = png_get_color_type(png, info);
    result.bitDepth = png_get_bit_depth(png, info);
    result.channels = png_get_channels(png, info);
    result.rowBytes = png_get_rowbytes(png, info);
    png_colorp plte = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &plte, &count) && plte)
    {
        result.paletteCount = count < 256 ? count : 256;
        std::memcpy(result.palette, plte, sizeof(png_color) * result.paletteCount);
    }

    result.pixels = static_cast<uint8_t*>(std::malloc(result.rowBytes * height));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    // free does nothing on null, so the error branch can free whichever allocation succeeded.
    if (!result.pixels || !rows)
        png_error(png, "Visual PNG: out of memory");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = result.pixels + y * result.rowBytes;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    return true;
}

void GreyRamp(Palette& palette, int depth)
{
    // Evenly spaced greys from black to white: depth 2 gives 4 entries at i*255/3, that is 0, 85,
    // 170 and 255, while depth 8 gives each entry its own index as value.
    const uint32_t entries = 1u << depth;
    palette.Create(entries);
    for (uint32_t i = 0; i < entries; ++i)
    {
        const uint8_t v = static_cast<uint8_t>(i * 255 / (entries - 1));
        palette.SetColor(i, v, v, v);
    }
}

std::unique_ptr<ImageSet> BuildSet(const tPngResult& r)
{
    const int width = static_cast<int>(r.width);
    const int height = static_cast<int>(r.height);
    auto image = std::make_unique<ImageData>();
    std::unique_ptr<ImageData> mask;

    // Single-channel paletted and grey images keep their packed samples; the depth picks the
    // format, and any other depth gives null.
    if ((r.colorType == PNG_COLOR_TYPE_PALETTE || r.colorType == PNG_COLOR_TYPE_GRAY) && r.channels == 1)
    {
        ImageFormat format = FormatNone;
        switch (r.bitDepth)
        {
        case 1: format = Palette1; break;
        case 2: format = Palette2; break;
        case 4: format = Palette4; break;
        case 8: format = Palette8; break;
        default: break;
        }
        if (format == FormatNone || !image->CreateData(width, height, format))
            return nullptr;
        // PNG packs low depths with the left pixel in the high bits, as these formats do.
        for (int y = 0; y < height; ++y)
            std::memcpy(image->Row(y), r.pixels + y * r.rowBytes, static_cast<size_t>(image->lineSize));
        if (r.colorType == PNG_COLOR_TYPE_GRAY)
            GreyRamp(image->palette, r.bitDepth);
        else
            for (int i = 0; i < r.paletteCount && static_cast<uint32_t>(i) < image->palette.Count(); ++i)
                image->palette.SetColor(static_cast<uint32_t>(i), r.palette[i].red, r.palette[i].green,
                                        r.palette[i].blue);
    }
    else if (r.colorType == PNG_COLOR_TYPE_GRAY_ALPHA && r.channels == 2 && r.bitDepth == 8)
    {
        mask = std::make_unique<ImageData>();
        if (!image->CreateData(width, height, Palette8) || !mask->CreateData(width, height, Palette8))
            return nullptr;
        GreyRamp(image->palette, 8);
        GreyRamp(mask->palette, 8);
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* in = r.pixels + y * r.rowBytes;
            uint8_t* out = image->Row(y);
            uint8_t* alpha = mask->Row(y);
            for (int x = 0; x < width; ++x)
            {
                out[x] = in[x * 2];
                alpha[x] = in[x * 2 + 1];
            }
        }
    }
    else if ((r.colorType == PNG_COLOR_TYPE_RGB || r.colorType == PNG_COLOR_TYPE_RGB_ALPHA) && r.bitDepth == 8 &&
             (r.channels == 3 || r.channels == 4))
    {
        const bool alpha = r.channels == 4;
        // png_set_bgr already ordered each pixel blue, green, red (and alpha), so rows copy
        // straight into R8G8B8 or A8R8G8B8; with alpha, byte 3 of each pixel is also copied into
        // the mask.
        if (!image->CreateData(width, height, alpha ? A8R8G8B8 : R8G8B8))
            return nullptr;
        if (alpha)
        {
            mask = std::make_unique<ImageData>();
            if (!mask->CreateData(width, height, Palette8))
                return nullptr;
            GreyRamp(mask->palette, 8);
        }
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* in = r.pixels + y * r.rowBytes;
            uint8_t* out = image->Row(y);
            std::memcpy(out, in, static_cast<size_t>(image->lineSize));
            if (alpha)
            {
                uint8_t* a = mask->Row(y);
                for (int x = 0; x < width; ++x)
                    a[x] = in[x * 4 + 3];
            }
        }
    }
    else
    {
        LogError("CFormatPNG::Load  colour type %d with %d bits not supported", r.colorType, r.bitDepth);
        return nullptr;
    }
    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image), std::move(mask));
    return set;
}
} // namespace

bool CFormatPNG::IsFileOfType(const std::string& path) { return PathEndsWithNoCase(path, "png"); }

bool CFormatPNG::CanSave(const ImageData*) { return false; }

bool CFormatPNG::Save(const std::string&, const ImageData*, int)
{
    LogError("CFormatPNG::Save PNG files are not written");
    return false;
}

// The file is read whole through FileStream, so it takes the same paths as every
// other reader (either separator, UTF-8 names).
std::unique_ptr<ImageSet> CFormatPNG::LoadSet(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FormatDetail::ReadWholeFile("CFormatPNG::Load", path, bytes))
        return nullptr;
    // The signature is checked here so the log can name the file; LoadFromMemory checks again for
    // callers that come to it directly.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
    {
        LogError("CFormatPNG::Load  %s is not a PNG file", path.c_str());
        return nullptr;
    }
    return LoadFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<ImageSet> CFormatPNG::LoadFromMemory(const uint8_t* data, size_t size)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
    {
        LogError("CFormatPNG::Load  not a PNG file");
        return nullptr;
    }
    tPngInput input;
    input.data = data;
    input.size = size;
    input.position = 8;
    tPngResult result;
    const bool ok = ReadPng(input, result);
    // BuildSet runs only when ReadPng succeeded; the pixels are freed either way, since they are
    // null after a failure.
    std::unique_ptr<ImageSet> set = ok ? BuildSet(result) : nullptr;
    std::free(result.pixels);
    return set;
}
} // namespace Brellik::Graphic
