#include "graphics/FormatIGF.h"

#include "core/Log.h"
#include "io/FileStream.h"

#include <algorithm>
#include <cstring>

namespace Brellik::Graphic
{
namespace
{
int DepthForSave(ImageFormat format)
{
    switch (format)
    {
    case Palette8:
        return 8;
    case X1R5G5B5:
        return 15;
    case R5G6B5:
        return 16;
    case R8G8B8:
        return 24;
    case X8R8G8B8:
    case A8R8G8B8:
        return 32;
    default:
        return 0;
    }
}

ImageFormat FormatForDepth(int depth)
{
    switch (depth)
    {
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

std::unique_ptr<ImageSet> EmptyImageSet()
{
    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::make_unique<ImageData>());
    return set;
}

// Tracks whether every write of a file delivered all its bytes.
struct Writer
{
    IIOStream& stream;
    bool ok = true;
    void Bytes(const void* source, uint32_t count)
    {
        if (count > 0 && stream.Write(source, count) != count)
            ok = false;
    }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void U16(uint16_t v) { ok = stream.WriteU16(v) == 2 && ok; }
    void U32(uint32_t v) { ok = stream.WriteU32(v) == 4 && ok; }
    void F32(float v) { ok = stream.WriteF32(v) == 4 && ok; }
};
} // namespace

// ---- Image / Animation ------------------------------------------------------

Image::Image(const ImageData& source)
{
    const int format = source.format;
    const bool known = (format >= Palette8 && format <= A8) || (format >= Palette4 && format <= Palette2);
    if (!known)
    {
        LogError("Cannot create image from ImageData Format %d\n", format);
        return;
    }
    if (source.width < 0 || source.height < 0 || source.width > 0xFFFF || source.height > 0xFFFF)
    {
        LogError("Image: %dx%d does not fit an animation picture", source.width, source.height);
        return;
    }
    depth = format == X1R5G5B5 ? 15 : BitsPerPixel(source.format);
    width = uint16_t(source.width);
    height = uint16_t(source.height);
    const int line = LineSize();
    if (!source.HasPixels() || source.pitch < line)
        return;
    // Row by row: the file keeps rows of the line size, whatever the source's pitch.
    pixels.resize(size_t(line) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(y) * line, source.Row(y), size_t(line));
}

int Image::LineSize() const
{
    if (depth == 15)
        return width * 2;
    return int((int64_t(width) * depth + 7) / 8);
}

bool Animation::Save(const std::string& path) const
{
    IO::FileStream file;
    if (!file.Open(path, IIOStream::OpenWrite))
    {
        LogError("Fehler: Animation.Save Could'nt save %s.", path.c_str());
        return false;
    }
    Writer out{file};
    out.U8(8);
    out.U8(uint8_t(frames.empty() ? 0 : frames.front().picture.depth));
    out.U32(uint32_t(frames.size()));
    out.U32(mode);
    for (const tFrame& frame : frames)
    {
        const Image& picture = frame.picture;
        out.F32(frame.seconds);
        out.U32(0);
        // An empty picture (no rows copied) is written as 0 x 0 so that the frame
        // still takes exactly the bytes its header announces.
        const bool hasRows = !picture.pixels.empty();
        out.U16(hasRows ? picture.width : 0);
        out.U16(hasRows ? picture.height : 0);
        out.U32(picture.colorKey);
        out.Bytes(picture.pixels.data(), uint32_t(picture.pixels.size()));
    }
    file.Close();
    if (!out.ok)
        LogError("Fehler: Animation.Save Could'nt save %s.", path.c_str());
    return out.ok;
}

// ---- CFormatIGF -------------------------------------------------------------

bool CFormatIGF::IsFileOfType(const std::string& path)
{
    IO::FileStream file;
    if (!file.Open(path, IIOStream::OpenRead))
        return false;
    uint8_t version = 0;
    const uint32_t got = file.Read(&version, 1);
    file.Close();
    return got == 1 && (version == 1 || version == 5 || version == 6 || version == 7);
}

bool CFormatIGF::CanSaveSet(const ImageSet*)
{
    return true;
}

bool CFormatIGF::CanSave(const ImageData* image)
{
    return image && DepthForSave(image->format) != 0;
}

std::string CFormatIGF::GetName()
{
    return "IGF Image";
}

std::string CFormatIGF::GetFileMask()
{
    return "*.igf";
}

std::unique_ptr<ImageSet> CFormatIGF::LoadSet(const std::string& path)
{
    if (!PathEndsWithNoCase(path, "igf"))
        return nullptr;
    IO::FileStream file;
    if (!file.Open(path, IIOStream::OpenRead))
        return nullptr;
    const uint8_t version = file.ReadU8();
    if (file.IsEnd())
    {
        LogError("CFormatIGF::Load %s: empty file", path.c_str());
        file.Close();
        return nullptr;
    }
    if (version != 1 && version != 5 && version != 6 && version != 7)
    {
        // Not an error: an image of another version is read as empty.
        file.Close();
        return EmptyImageSet();
    }
    const int depth = file.ReadU8();
    file.ReadU32();
    const int width = file.ReadU16();
    const int height = file.ReadU16();
    file.ReadU32();
    // Missing pixel bytes are zero, but a file without its whole header is no image.
    if (file.IsEnd())
    {
        LogError("CFormatIGF::Load %s: file too short for its header", path.c_str());
        file.Close();
        return nullptr;
    }
    const ImageFormat format = FormatForDepth(depth);
    if (format == FormatNone)
    {
        LogWarning("CFormatIGF::Load %s: depth %d not supported", path.c_str(), depth);
        file.Close();
        return EmptyImageSet();
    }
    if (!CheckImageSize("CFormatIGF::Load", width, height, true))
    {
        file.Close();
        return nullptr;
    }
    auto image = std::make_unique<ImageData>();
    if (!image->CreateData(width, height, format, 0))
    {
        file.Close();
        return nullptr;
    }
    // Rows are stored at the natural line size, which is our pitch; a short file
    // leaves the missing bytes 0.
    if (image->data)
        file.Read(image->data, uint32_t(image->DataSize()));

    if (version == 5)
    {
        // A 32-bit length and that many bytes follow; nothing after them is read,
        // so the block is not even skipped.
        file.ReadU32();
    }
    if (version == 1 || version == 5)
        image->palette.Create(256);
    else
    {
        file.ReadU8();
        image->palette.LoadAt(file);
    }
    file.Close();
    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image));
    return set;
}

bool CFormatIGF::Save(const std::string& path, const ImageData* image, int)
{
    if (!image)
        return false;
    const int depth = DepthForSave(image->format);
    // Checked before the file is created, so a refused image leaves no file behind.
    if (depth == 0)
        return false;
    if (image->width < 0 || image->height < 0 || image->width > 0xFFFF || image->height > 0xFFFF ||
        (image->HasPixels() && image->pitch < image->LineSize()))
    {
        LogError("CFormatIGF::Save image %dx%d does not fit an IGF file", image->width, image->height);
        return false;
    }
    IO::FileStream file;
    if (!file.Open(path, IIOStream::OpenWrite))
        return false;
    const uint8_t version = image->palette.Count() > 0 ? 6 : 1;
    Writer out{file};
    out.U8(version);
    out.U8(uint8_t(depth));
    out.U32(1);
    out.U16(uint16_t(image->width));
    out.U16(uint16_t(image->height));
    out.U32(0);
    // Rows of the natural line size, as the reader expects them, whatever our pitch.
    if (image->HasPixels())
    {
        const uint32_t line = uint32_t(image->LineSize());
        for (int y = 0; y < image->height && out.ok; ++y)
            out.Bytes(image->Row(y), line);
    }
    if (version == 6)
    {
        out.U8(0);
        // Entries beyond the image's palette are 0 (the accessors log each of them).
        for (uint32_t i = 0; i < 256; ++i)
        {
            const uint8_t entry[3] = {image->palette.Red(i), image->palette.Green(i), image->palette.Blue(i)};
            out.Bytes(entry, 3);
        }
    }
    file.Close();
    if (!out.ok)
        LogError("CFormatIGF::Save could not write %s", path.c_str());
    return out.ok;
}

bool CFormatIGF::SaveSet(const std::string& path, const ImageSet* set)
{
    if (path.empty() || !set)
        return false;
    if (set->FrameCount() == 1)
    {
        const ImageData* first = set->FirstImage();
        return first ? Save(path, first, 0) : false;
    }
    if (set->Empty())
    {
        LogError("CFormatIGF::SaveSet %s: the set holds no frames", path.c_str());
        return false;
    }
    Animation animation;
    for (const tImageFrame& frame : set->frames)
    {
        const ImageData* image = frame.layers.empty() ? nullptr : frame.layers.front().image.get();
        animation.AddFrame(image ? Image(*image) : Image(), float(frame.timeMs * 0.001));
    }
    // The result of the write is reported, not assumed.
    return animation.Save(path);
}
} // namespace Brellik::Graphic
