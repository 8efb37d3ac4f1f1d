/*
 * Moves image files between disk and memory for the format readers and writers, and turns decoded
 * pixels into 8-bit RGBA. The whole-file, head and tail readers each open a FileStream and pull
 * bytes through ReadAll, which splits large counts into pieces a 32-bit stream read can take;
 * WriteWholeFile runs the same loop for output. Each reader clears its output vector first and
 * then shrinks it to the bytes actually read, so a short file yields a shorter vector rather than
 * an error. CheckExpansion and ImageToRGBA work on values alone and open no file.
 */
#include "graphics/FormatCommon.h"

#include "core/Log.h"
#include "graphics/ImageData.h"
#include "io/FileStream.h"

namespace Brellik::Graphic::FormatDetail
{
namespace
{
// Reads count bytes in pieces (stream reads take 32-bit counts).
size_t ReadAll(Brellik::IO::FileStream& stream, uint8_t* out, size_t count)
{
    size_t done = 0;
    while (done < count)
    {
        // Pieces are capped at 1 << 30 bytes, so a count of 3 GiB becomes three full pieces; a
        // short piece means end of file or a failed read, and the loop stops there rather than
        // retrying.
        const uint32_t piece = static_cast<uint32_t>(count - done < (1u << 30) ? count - done : (1u << 30));
        const uint32_t got = stream.Read(out + done, piece);
        done += got;
        if (got < piece)
            break;
    }
    return done;
}
} // namespace

bool ReadWholeFile(const char* who, const std::string& path, std::vector<uint8_t>& out)
{
    // Cleared first so every failure path hands back an empty vector.
    out.clear();
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenRead))
    {
        LogError("%s cannot open %s", who, path.c_str());
        return false;
    }
    const uint64_t size = stream.GetSize();
    // Checked before the resize, so a huge reported size never reaches the allocation.
    if (size > kMaxImageFileBytes)
    {
        LogError("%s %s: file size %llu not accepted", who, path.c_str(), static_cast<unsigned long long>(size));
        return false;
    }
    out.resize(static_cast<size_t>(size));
    // Shrinks to what was really read; a file that turns out shorter than its reported size still
    // succeeds, with fewer bytes.
    out.resize(ReadAll(stream, out.data(), out.size()));
    return true;
}

bool ReadFileHead(const std::string& path, size_t count, std::vector<uint8_t>& out)
{
    out.clear();
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenRead))
        return false;
    // No size limit applies here, so count alone bounds the allocation; a shorter file leaves
    // fewer bytes after the second resize, possibly none.
    out.resize(count);
    out.resize(ReadAll(stream, out.data(), count));
    return true;
}

bool ReadFileTail(const std::string& path, size_t count, std::vector<uint8_t>& out)
{
    out.clear();
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenRead))
        return false;
    const uint64_t size = stream.GetSize();
    // Example: a 100-byte file with count 18 seeks to offset 82 and returns its last 18 bytes;
    // with count 500 it seeks to 0 and returns all 100.
    const size_t take = size < count ? static_cast<size_t>(size) : count;
    if (stream.Seek(static_cast<int64_t>(size - take), IIOStream::SeekBegin) < 0)
        return false;
    out.resize(take);
    out.resize(ReadAll(stream, out.data(), take));
    return true;
}

bool CheckExpansion(const char* who, uint64_t outputBytes, uint64_t inputBytes, uint64_t maxRatio)
{
    // A small floor keeps tiny legitimate files (a 1x1 picture in a 30-byte file) out of this.
    const uint64_t allowed = (inputBytes + 4096) * maxRatio;
    // Example: a 30-byte input with maxRatio 64 allows (30 + 4096) * 64 = 264,064 output bytes.
    if (outputBytes <= allowed)
        return true;
    LogError("%s %llu bytes of pixels from a file of %llu bytes refused", who,
             static_cast<unsigned long long>(outputBytes), static_cast<unsigned long long>(inputBytes));
    return false;
}

bool ImageToRGBA(const ImageData& image, const ImageData* mask, bool useKey, std::vector<uint8_t>& out)
{
    out.clear();
    if (!image.HasPixels())
        return false;
    const int width = image.width;
    const int height = image.height;
    // The mask is used only when it matches the image size exactly and has one byte per pixel;
    // otherwise alpha comes from the image itself.
    const bool masked = mask && mask->HasPixels() && mask->width == width && mask->height == height &&
                        BytesPerPixel(mask->format) == 1;
    // Scales a 5-bit channel to 0..255: 31 gives 255, 16 gives 131, 0 gives 0.
    auto widen5 = [](uint32_t v) { return static_cast<uint8_t>((v & 31) * 255 / 31); };
    out.resize(static_cast<size_t>(width) * height * 4);
    uint8_t* o = out.data();
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = image.Row(y);
        for (int x = 0; x < width; ++x, o += 4)
        {
            // Starts opaque so formats without alpha get 255; the 32-bit case below replaces the
            // whole value.
            uint32_t argb = 0xFF000000;
            int index = -1;
            switch (image.format)
            {
            case Palette8: index = row[x]; break;
            // The high nibble holds the left pixel: x = 0 shifts by 4, x = 1 by 0.
            case Palette4: index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F; break;
            // The leftmost pixel is in the top two bits: x & 3 = 0 shifts by 6, x & 3 = 3 by 0.
            case Palette2: index = (row[x >> 2] >> (6 - 2 * (x & 3))) & 0x03; break;
            case Palette1: index = (row[x >> 3] >> (7 - (x & 7))) & 0x01; break;
            case A1R5G5B5:
            case X1R5G5B5:
            {
                const uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
                argb |= (widen5(v >> 10) << 16) | (widen5(v >> 5) << 8) | widen5(v);
                break;
            }
            case R5G6B5:
            {
                const uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
                argb |= (widen5(v >> 11) << 16) | ((((v >> 5) & 63) * 255 / 63) << 8) | widen5(v);
                break;
            }
            case A4R4G4B4:
            {
                const uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
                // A nibble times 17 maps 0..15 onto 0..255 exactly (15 * 17 = 255); the top nibble
                // is not read, so these pixels stay opaque unless a mask is given.
                argb |= (((v >> 8) & 15) * 17 << 16) | (((v >> 4) & 15) * 17 << 8) | ((v & 15) * 17);
                break;
            }
            // Bytes are stored blue, green, red, matching the low-to-high layout of argb.
            case R8G8B8: argb |= row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16); break;
            case X8R8G8B8:
            case A8R8G8B8:
            {
                const uint8_t* p = row + x * 4;
                argb = p[0] | (p[1] << 8) | (p[2] << 16) |
                       (image.format == A8R8G8B8 ? static_cast<uint32_t>(p[3]) << 24 : 0xFF000000u);
                break;
            }
            // A grey value copied into all three colour channels, alpha staying 255.
            case A8: argb |= row[x] * 0x010101u; break;
            // Any other format stops at the first pixel and leaves out empty.
            default: out.clear(); return false;
            }
            if (index >= 0)
            {
                // Palette colours are forced opaque; only the key test below can clear their
                // alpha.
                argb = 0xFF000000 | image.palette.ColorAt(static_cast<uint32_t>(index));
                if (useKey && image.transparent && static_cast<uint32_t>(index) == image.colorKey)
                    argb &= 0x00FFFFFF;
            }
            o[0] = static_cast<uint8_t>(argb >> 16);
            o[1] = static_cast<uint8_t>(argb >> 8);
            o[2] = static_cast<uint8_t>(argb);
            // A valid mask wins over both the colour key and any stored alpha.
            o[3] = masked ? mask->Row(y)[x] : static_cast<uint8_t>(argb >> 24);
        }
    }
    return true;
}

bool WriteWholeFile(const char* who, const std::string& path, const std::vector<uint8_t>& bytes)
{
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenWrite))
    {
        LogError("%s cannot create %s", who, path.c_str());
        return false;
    }
    // Same 1 GiB pieces as ReadAll; a short write ends the loop and is reported below.
    size_t done = 0;
    while (done < bytes.size())
    {
        const uint32_t piece =
            static_cast<uint32_t>(bytes.size() - done < (1u << 30) ? bytes.size() - done : (1u << 30));
        const uint32_t written = stream.Write(bytes.data() + done, piece);
        done += written;
        if (written < piece)
            break;
    }
    // Closed before the count check, so the stream is closed on both outcomes.
    stream.Close();
    if (done != bytes.size())
    {
        LogError("%s writing %s failed", who, path.c_str());
        return false;
    }
    return true;
}
} // namespace Brellik::Graphic::FormatDetail
