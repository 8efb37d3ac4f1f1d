// imgtool: looks into image files and converts between the formats the engine reads
// and writes.
//   imgtool info FILE            formats, frames, sizes, pixel formats, palettes, keys, masks
//   imgtool decode FILE OUT.pam  first frame as 8-bit RGBA netpbm PAM
//   imgtool convert IN OUT       writes IN in the format named by OUT's extension
#include "core/Log.h"
#include "graphics/FormatCommon.h"
#include "graphics/ImageFormatManager.h"
#include "io/FileStream.h"
#include "platform/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Brellik::Graphic;

namespace
{
// Engine messages explain most failures: show them.
void PrintLog(void*, const char* text) { std::fprintf(stderr, "  %s", text); }

// Any value not listed here, including the four-bit alpha and palette formats' neighbours the
// engine may add, prints as "none"; Info also prints the numeric value so an unnamed format can
// still be told apart.
const char* FormatName(ImageFormat format)
{
    switch (format)
    {
    case Palette8: return "Palette8";
    case A1R5G5B5: return "A1R5G5B5";
    case X1R5G5B5: return "X1R5G5B5";
    case R5G6B5: return "R5G6B5";
    case R8G8B8: return "R8G8B8";
    case X8R8G8B8: return "X8R8G8B8";
    case A8R8G8B8: return "A8R8G8B8";
    case A8: return "A8";
    case A4R4G4B4: return "A4R4G4B4";
    case Palette4: return "Palette4";
    case Palette1: return "Palette1";
    case Palette2: return "Palette2";
    default: return "none";
    }
}

// Returns 2 so that main can hand back a usage error with a code distinct from the 1 used for
// read, write and conversion failures.
int Usage()
{
    std::fprintf(stderr, "usage: imgtool info FILE\n"
                         "       imgtool decode FILE OUT.pam\n"
                         "       imgtool convert IN OUT   (format from OUT's extension)\n");
    return 2;
}

// Loads the whole set and reports in formatName which reader handled it, so every caller can name
// the format in its messages.
std::unique_ptr<ImageSet> Load(const std::string& path, std::string& formatName)
{
    ImageFormatManager& manager = ImageFormatManager::Instance();
    IAbstractFormat* format = nullptr;
    std::unique_ptr<ImageSet> set = manager.LoadSet(path, &format);
    // When LoadSet gives back no reader, the manager's guess from the path alone still gives the
    // error message a format name.
    formatName = format ? format->GetName() : manager.GetFormatName(path);
    // A set without a first image counts as a failure, so callers of Load never get a set whose
    // FirstImage is null.
    if (!set || !set->FirstImage())
    {
        std::fprintf(stderr, "imgtool: cannot read %s (recognised as: %s)\n", path.c_str(), formatName.c_str());
        return nullptr;
    }
    return set;
}

// Prints one header and then one line per layer that holds an image; layers with a null image are
// skipped without a line.
int Info(const std::string& path)
{
    std::string formatName;
    auto set = Load(path, formatName);
    if (!set)
        return 1;
    std::printf("file: %s\nformat: %s\nframes: %zu\n", path.c_str(), formatName.c_str(), set->FrameCount());
    for (size_t f = 0; f < set->frames.size(); ++f)
    {
        const tImageFrame& frame = set->frames[f];
        for (size_t l = 0; l < frame.layers.size(); ++l)
        {
            const ImageData* image = frame.layers[l].image.get();
            if (!image)
                continue;
            std::printf("frame %zu", f);
            // The layer index is printed only for frames with more than one layer, so a plain
            // still image reads "frame 0: ...".
            if (frame.layers.size() > 1)
                std::printf(" layer %zu", l);
            std::printf(": %dx%d %s (%d), palette %u", image->width, image->height, FormatName(image->format),
                        static_cast<int>(image->format), image->palette.Count());
            if (image->transparent)
                std::printf(", colour key %u", image->colorKey);
            else
                std::printf(", no colour key");
            std::printf(", mask %s", frame.layers[l].mask ? "yes" : "no");
            // Placement and timing are left out when all three are zero, as for a single image.
            if (frame.timeMs || frame.left || frame.top)
                std::printf(", at %d,%d, %d ms", frame.left, frame.top, frame.timeMs);
            std::printf("\n");
        }
    }
    return 0;
}

// Writes the first layer of the first frame as a PAM file: a text header followed directly by the
// expanded pixel bytes.
int Decode(const std::string& path, const std::string& outPath)
{
    std::string formatName;
    auto set = Load(path, formatName);
    if (!set)
        return 1;
    const tImageLayer& layer = set->frames.front().layers.front();
    std::vector<uint8_t> rgba;
    // The layer's mask, when it has one, goes into the expansion; formats the helper cannot expand
    // are reported by their numeric value.
    if (!FormatDetail::ImageToRGBA(*layer.image, layer.mask.get(), false, rgba))
    {
        std::fprintf(stderr, "imgtool: %s: pixel format %d cannot be expanded\n", path.c_str(),
                     static_cast<int>(layer.image->format));
        return 1;
    }
    // DEPTH 4 with MAXVAL 255 declares four one-byte channels per pixel, matching the RGBA bytes
    // appended next; a 3x2 image gives 24 bytes after ENDHDR.
    std::string pam = "P7\nWIDTH " + std::to_string(layer.image->width) + "\nHEIGHT " +
                      std::to_string(layer.image->height) + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    pam.append(rgba.begin(), rgba.end());
    if (!Brellik::IO::WriteFileBytes(outPath, pam.data(), pam.size()))
    {
        std::fprintf(stderr, "imgtool: writing %s failed\n", outPath.c_str());
        return 1;
    }
    return 0;
}

// The registry name of the format an extension stands for, or empty.
std::string FormatForExtension(const std::string& path)
{
    // The dot must come after the last slash or backslash, so "dir.v2/file" has no extension
    // rather than "v2/file".
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    // Only ASCII letters are lowered, so "Title.PNG" finds "png" and maps to "PNG Image".
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    static const struct
    {
        const char* ext;
        const char* name;
    } kMap[] = {{"bmp", "BMP Image"}, {"btn", "BTN Image"}, {"dds", "DDS Image"},  {"gif", "GIF Image"},
                {"igf", "IGF Image"}, {"ico", "Icon Image"}, {"jpg", "JPEG Image"}, {"jpeg", "JPEG Image"},
                {"pcx", "PCX Image"}, {"png", "PNG Image"}, {"tga", "TGA Image"}};
    for (const auto& m : kMap)
        if (ext == m.ext)
            return m.name;
    return {};
}

// Asks the writer about a default ImageData whose only set field is the pixel format, so the
// answer depends on that format and on whatever CanSave reads from an otherwise empty image.
bool WriterAccepts(IAbstractFormat* format, ImageFormat pixelFormat)
{
    ImageData probe;
    probe.format = pixelFormat;
    return format->CanSave(&probe);
}

// The target is resolved from OUT's extension before IN is loaded, so a bad extension fails
// without reading the input.
int Convert(const std::string& inPath, const std::string& outPath)
{
    const std::string targetName = FormatForExtension(outPath);
    IAbstractFormat* target = targetName.empty() ? nullptr : ImageFormatManager::Instance().GetFormat(targetName);
    if (!target)
    {
        std::fprintf(stderr, "imgtool: no image format for the extension of %s\n", outPath.c_str());
        return 1;
    }
    std::string formatName;
    auto set = Load(inPath, formatName);
    if (!set)
        return 1;

    // Animations go through the multi-frame writer when there is one.
    if (set->FrameCount() > 1 && target->CanSaveSet(set.get()))
    {
        if (target->SaveSet(outPath, set.get()))
            return 0;
        std::fprintf(stderr, "imgtool: %s could not write %s\n", targetName.c_str(), outPath.c_str());
        return 1;
    }

    ImageData* image = set->FirstImage();
    if (target->CanSave(image))
    {
        if (target->Save(outPath, image, 0))
            return 0;
        std::fprintf(stderr, "imgtool: %s could not write %s\n", targetName.c_str(), outPath.c_str());
        return 1;
    }

    // Convert to the first pixel format the writer takes that the image converts to.
    // A transparent palette image keeps its key as alpha 0 where the target has alpha.
    const ImageFormat candidates[] = {A8R8G8B8, X8R8G8B8, R8G8B8, X1R5G5B5, A1R5G5B5, R5G6B5, Palette8};
    // The key is the palette colour at the colour-key index; it is only handed to the conversion
    // when the target candidate is A8R8G8B8.
    const bool useKey = image->transparent && BytesPerPixel(image->format) == 1 && image->format == Palette8;
    const uint32_t key = useKey ? image->palette.ColorAt(image->colorKey) : 0;
    for (ImageFormat candidate : candidates)
    {
        if (!WriterAccepts(target, candidate))
            continue;
        // Each attempt converts a fresh copy, so a refused conversion leaves the loaded image
        // unchanged for the next candidate.
        ImageData converted(*image);
        // Logging is off during the attempt and then set back to PrintLog, the capture main
        // installs.
        Brellik::Debug::SetLogCapture(nullptr, nullptr); // a refused pair is expected here
        const bool ok = converted.ConvertSelfTo(candidate, 0, useKey && candidate == A8R8G8B8, key);
        Brellik::Debug::SetLogCapture(PrintLog, nullptr);
        if (!ok)
            continue;
        std::printf("imgtool: converted %s to %s for %s\n", FormatName(image->format), FormatName(candidate),
                    targetName.c_str());
        // Once a conversion has succeeded, a failed save ends the command; later candidates are
        // not tried.
        if (target->Save(outPath, &converted, 0))
            return 0;
        std::fprintf(stderr, "imgtool: %s could not write %s\n", targetName.c_str(), outPath.c_str());
        return 1;
    }
    std::fprintf(stderr, "imgtool: %s cannot write a %s image (%dx%d), and no conversion the engine knows makes one it can\n",
                 targetName.c_str(), FormatName(image->format), image->width, image->height);
    return 1;
}
} // namespace

// The log capture is installed first, so engine messages from loading reach stderr indented under
// imgtool's own lines.
int main(int argc, char** argv)
{
    Brellik::Debug::SetLogCapture(PrintLog, nullptr);
    const std::vector<std::string> a = Platform::CommandLineArguments(argc, argv);
    if (a.size() < 2)
        return Usage();
    const std::string& command = a[1];
    // Each command must come with exactly its argument count; anything else prints usage and exits
    // 2.
    if (command == "info" && a.size() == 3)
        return Info(a[2]);
    if (command == "decode" && a.size() == 4)
        return Decode(a[2], a[3]);
    if (command == "convert" && a.size() == 4)
        return Convert(a[2], a[3]);
    return Usage();
}
