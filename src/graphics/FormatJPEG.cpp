#include "graphics/FormatJPEG.h"

#include "core/Log.h"
#include "graphics/FormatCommon.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace Brellik::Graphic
{
namespace
{
struct tJpegError
{
    jpeg_error_mgr manager; // first, so the library's pointer is ours too
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    LogError("CFormatJPG::Load  %s", text);
    std::longjmp(reinterpret_cast<tJpegError*>(info->err)->jump, 1);
}

// Warnings (corrupt data, a file that ends early) go to the log instead of stderr.
void JpegOutputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    LogWarning("CFormatJPG::Load  %s", text);
}

// Decodes into image (R8G8B8). Objects with destructors live outside, since a
// libjpeg error comes back by longjmp; the image's pixels are freed by its owner.
bool DecodeJpeg(const uint8_t* data, size_t size, ImageData& image)
{
    jpeg_decompress_struct info;
    tJpegError error;
    uint8_t* volatile line = nullptr;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegOutputMessage;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        delete[] line;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<uint8_t*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 1 && info.num_components != 3)
    {
        LogError("CFormatJPG::Load  %d colour components not supported", info.num_components);
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!CheckImageSize("CFormatJPG::Load", info.image_width, info.image_height) ||
        (!FormatDetail::CheckExpansion("CFormatJPG::Load",
                                                static_cast<uint64_t>(info.image_width) * info.image_height * 3,
                                                size, 2048)))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
#ifdef JCS_EXTENSIONS
    // Colour scanlines come out as blue, green, red, so they go straight into the rows.
    const bool direct = info.num_components == 3;
    if (direct)
        info.out_color_space = JCS_EXT_BGR;
#else
    const bool direct = false;
#endif
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    const int components = info.output_components;
    if ((components != 1 && components != 3) || !CheckImageSize("CFormatJPG::Load", width, height) ||
        !image.CreateData(width, height, R8G8B8))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (direct)
    {
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW rows[4];
            const int first = static_cast<int>(info.output_scanline);
            const int count = std::min(4, height - first);
            for (int i = 0; i < count; ++i)
                rows[i] = image.Row(first + i);
            if (jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count)) == 0)
                break;
        }
    }
    else
    {
        // One scanline at a time through a row buffer: red and blue exchanged, grey widened.
        line = new uint8_t[static_cast<size_t>(width) * components];
        while (info.output_scanline < info.output_height)
        {
            const int y = static_cast<int>(info.output_scanline);
            JSAMPROW row = line;
            if (jpeg_read_scanlines(&info, &row, 1) != 1)
                break;
            uint8_t* out = image.Row(y);
            const uint8_t* in = line;
            if (components == 3)
                for (int x = 0; x < width; ++x, in += 3, out += 3)
                {
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                }
            else
                for (int x = 0; x < width; ++x, out += 3)
                    out[0] = out[1] = out[2] = in[x];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    delete[] line;
    return true;
}

std::unique_ptr<ImageSet> WrapImage(std::unique_ptr<ImageData> image)
{
    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image));
    return set;
}
} // namespace

bool CFormatJPG::IsFileOfType(const std::string& path)
{
    return path.size() >= 4 && (PathEndsWithNoCase(path, "jpg") || PathEndsWithNoCase(path, "jpeg"));
}

bool CFormatJPG::CanSave(const ImageData* image) { return image && image->format == R8G8B8; }

bool CFormatJPG::Save(const std::string&, const ImageData*, int)
{
    LogError("CFormatJPG::Save JPEG files are not written");
    return false;
}

// Read whole through FileStream, so the path rules are those of every other reader;
// the file size also bounds the pixels the file may ask for.
std::unique_ptr<ImageSet> CFormatJPG::LoadSet(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FormatDetail::ReadWholeFile("CFormatJPG::Load", path, bytes))
        return nullptr;
    if (bytes.empty())
    {
        LogError("CFormatJPG::Load  %s is empty", path.c_str());
        return nullptr;
    }
    return LoadFromMemory(bytes.data(), bytes.size());
}

std::unique_ptr<ImageSet> CFormatJPG::LoadFromMemory(const uint8_t* data, size_t size)
{
    if (!data || size == 0)
        return nullptr;
    auto image = std::make_unique<ImageData>();
    return DecodeJpeg(data, size, *image) ? WrapImage(std::move(image)) : nullptr;
}
} // namespace Brellik::Graphic
