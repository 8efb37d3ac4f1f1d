/*
 * Reads and writes DirectDraw Surface files holding uncompressed 32-bit pixels with alpha. Both
 * loaders share ReadHead, which checks the magic and header and turns them into a tLayout of
 * width, height, row bytes and stride, and CreateImage, which applies the expansion guard before
 * allocating; LoadSet streams rows straight from the file while LoadFromMemory copies them from a
 * buffer. Encode builds the file in a ByteWriter and Save hands those bytes to WriteWholeFile, so
 * a saved image is laid out exactly as ReadHead accepts it.
 */
#include "graphics/FormatDDS.h"

#include "core/Log.h"
#include "graphics/FormatCommon.h"
#include "io/FileStream.h"

#include <cstring>

namespace Brellik::Graphic
{
using FormatDetail::ByteReader;

namespace
{
// The four magic bytes compared as one little-endian 32-bit value, as ByteReader::U32 returns
// them.
constexpr uint32_t kMagic = 0x20534444; // "DDS "
// Bits of tDdsPixelFormat::flags that ReadHead tests.
constexpr uint32_t kFlagFourCC = 0x4;
constexpr uint32_t kFlagIndexed = 0x10;
constexpr uint32_t kFlagRgb = 0x40;
} // namespace

bool CFormatDDS::IsFileOfType(const std::string& path)
{
    std::vector<uint8_t> head;
    // Only the four magic bytes are checked; a file shorter than four bytes fails the size test
    // before memcmp runs.
    return FormatDetail::ReadFileHead(path, 4, head) && head.size() == 4 && std::memcmp(head.data(), "DDS ", 4) == 0;
}

bool CFormatDDS::CanSave(const ImageData* image) { return image && image->format == A8R8G8B8; }

namespace
{
// Where the pixels lie after the header.
struct tLayout
{
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    // rowBytes is width * 4; stride is the distance between row starts in the file, never less
    // than rowBytes.
    size_t stride = 0;
};

// The magic and the header (kHeadSize bytes, fewer when the file is shorter): false,
// logged, for what this reader does not take.
bool ReadHead(const uint8_t* data, size_t size, tLayout& layout)
{
    ByteReader in(data, size);
    tDdsHeader header{};
    // The short-circuit order matters: a wrong magic is refused before the header is read, and a
    // file too short for the whole header fails ReadRecord.
    if (in.U32() != kMagic || !in.ReadRecord(header) || header.size != 124)
    {
        LogError("CFormatDDS::Load  not a DDS file");
        return false;
    }
    const tDdsPixelFormat& pf = header.pixelFormat;
    if (pf.flags & kFlagIndexed)
        LogInfo("Indexed to 8\n");
    if (pf.flags & kFlagRgb)
        LogInfo("rgb\n");
    // A surface with neither the indexed nor the RGB bit is refused here, naming its FourCC when
    // the bit for one is set.
    if (!(pf.flags & (kFlagIndexed | kFlagRgb)))
    {
        if (pf.flags & kFlagFourCC)
        {
            const uint32_t c = pf.fourCC;
            LogError("Im Moment nicht unterst\xFCtztes DDS-Format FourCC (%x) = (%c%c%c%c).\n", pf.flags,
                     static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16),
                     static_cast<char>(c >> 24));
        }
        else
            LogError("Im Moment nicht unterst\xFCtztes DDS-Format (%x).\n", pf.flags);
        return false;
    }
    // Only RGB surfaces of 32 bits with red in bits 16..23 and alpha in the top byte pass; an
    // indexed-only surface that got past the previous test is refused here. The green and blue
    // masks are not compared.
    if (!(pf.flags & kFlagRgb) || pf.rgbBitCount != 32 || pf.redMask != 0x00FF0000 || pf.alphaMask != 0xFF000000)
    {
        LogError("Im Moment nicht unterst\xFCtztes DDS-Format.\n");
        return false;
    }
    if (!CheckImageSize("CFormatDDS::Load", header.width, header.height))
        return false;
    layout.width = static_cast<int>(header.width);
    layout.height = static_cast<int>(header.height);
    layout.rowBytes = static_cast<size_t>(layout.width) * 4;
    // Example: width 100 gives rowBytes 400; a pitch of 0 yields stride 400, a pitch of 512 yields
    // stride 512 and 112 bytes skipped after each row.
    layout.stride = header.pitchOrLinearSize >= layout.rowBytes ? header.pitchOrLinearSize : layout.rowBytes;
    return true;
}

constexpr size_t kHeadSize = 4 + sizeof(tDdsHeader);

// The image for the layout when the pixel bytes the file holds after its head can
// make it; null, logged, otherwise.
std::unique_ptr<ImageData> CreateImage(const tLayout& layout, uint64_t pixelBytes)
{
    // With ratio 64, even a file with no pixel bytes may claim (0 + 4096) * 64 = 262,144 bytes, a
    // 256 x 256 surface; anything larger must be backed by the file's size.
    if (!FormatDetail::CheckExpansion("CFormatDDS::Load", layout.rowBytes * layout.height, pixelBytes, 64))
        return nullptr;
    auto image = std::make_unique<ImageData>();
    // The image's own pitch may differ from rowBytes, so rows are always addressed through Row(y).
    if (!image->CreateData(layout.width, layout.height, A8R8G8B8))
        return nullptr;
    return image;
}

std::unique_ptr<ImageSet> SetOf(std::unique_ptr<ImageData> image)
{
    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image));
    return set;
}
} // namespace

std::unique_ptr<ImageSet> CFormatDDS::LoadSet(const std::string& path)
{
    // The rows are read from the file straight into the image: no copy of the whole
    // file is held.
    Brellik::IO::FileStream stream;
    if (!stream.Open(path, IIOStream::OpenRead))
    {
        LogError("CFormatDDS::Load cannot open %s", path.c_str());
        return nullptr;
    }
    uint8_t head[kHeadSize];
    // got is less than kHeadSize for a short file, and ReadHead then refuses it.
    const uint32_t got = stream.Read(head, sizeof head);
    tLayout layout;
    if (!ReadHead(head, got, layout))
        return nullptr;
    const uint64_t size = stream.GetSize();
    // Pixel bytes are everything after the bytes read as head; a file no longer than its head
    // counts as zero.
    std::unique_ptr<ImageData> image = CreateImage(layout, size > got ? size - got : 0);
    if (!image)
        return nullptr;
    // What the file does not hold reads as zero, as from memory.
    auto readRows = [&stream](uint8_t* out, size_t bytes) {
        const uint32_t read = stream.Read(out, static_cast<uint32_t>(bytes));
        if (read < bytes)
            std::memset(out + read, 0, bytes - read);
    };
    // One read fills all rows when both the file and the image store them back to back; otherwise
    // each row is read alone and the file's padding skipped.
    if (layout.stride == layout.rowBytes && static_cast<size_t>(image->pitch) == layout.rowBytes)
        readRows(image->Row(0), layout.rowBytes * static_cast<size_t>(layout.height));
    else
        for (int y = 0; y < layout.height; ++y)
        {
            readRows(image->Row(y), layout.rowBytes);
            if (layout.stride > layout.rowBytes)
                stream.Seek(static_cast<int64_t>(layout.stride - layout.rowBytes), IIOStream::SeekCurrent);
        }
    return SetOf(std::move(image));
}

std::unique_ptr<ImageSet> CFormatDDS::LoadFromMemory(const uint8_t* data, size_t size)
{
    tLayout layout;
    if (!ReadHead(data, size, layout))
        return nullptr;
    ByteReader in(data, size);
    // ReadHead has already proven the whole head is present, so this skip lands on the first pixel
    // byte.
    in.Skip(kHeadSize);
    std::unique_ptr<ImageData> image = CreateImage(layout, in.Remaining());
    if (!image)
        return nullptr;
    for (int y = 0; y < layout.height; ++y)
    {
        // A short buffer zero-fills the rest of the row, and once the reader is at its end every
        // later row reads as zero.
        in.Read(image->Row(y), layout.rowBytes);
        // Skips the stride padding; with stride equal to rowBytes this skips nothing.
        in.Skip(layout.stride - layout.rowBytes);
    }
    return SetOf(std::move(image));
}

bool CFormatDDS::Encode(const ImageData* image, std::vector<uint8_t>& out)
{
    if (!CanSave(image) || !image->HasPixels())
        return false;
    tDdsHeader header{};
    header.size = 124;
    header.flags = 0x100F; // caps, height, width, pitch, pixel format
    header.height = static_cast<uint32_t>(image->height);
    header.width = static_cast<uint32_t>(image->width);
    // Rows are written without padding, so a reload of this file has stride equal to rowBytes and
    // takes the single-read path when the image's pitch matches.
    header.pitchOrLinearSize = static_cast<uint32_t>(image->width) * 4;
    header.pixelFormat.size = 32;
    // 0x1 marks alpha pixels next to the RGB bit; ReadHead needs the RGB bit and the masks set
    // below.
    header.pixelFormat.flags = kFlagRgb | 0x1;
    header.pixelFormat.rgbBitCount = 32;
    header.pixelFormat.redMask = 0x00FF0000;
    header.pixelFormat.greenMask = 0x0000FF00;
    header.pixelFormat.blueMask = 0x000000FF;
    header.pixelFormat.alphaMask = 0xFF000000;
    header.caps[0] = 0x1000; // texture
    FormatDetail::ByteWriter w;
    w.U32(kMagic);
    w.Bytes(&header, sizeof(header));
    for (int y = 0; y < image->height; ++y)
        w.Bytes(image->Row(y), static_cast<size_t>(image->width) * 4);
    out = std::move(w.bytes);
    return true;
}

bool CFormatDDS::Save(const std::string& path, const ImageData* image, int /*reserved*/)
{
    std::vector<uint8_t> bytes;
    if (!Encode(image, bytes))
    {
        // A null image is reported as format 0.
        LogError("CFormatDDS::Save cannot write this image (format %d)", image ? image->format : 0);
        return false;
    }
    return FormatDetail::WriteWholeFile("CFormatDDS::Save", path, bytes);
}
} // namespace Brellik::Graphic
