/*
 * Reads and writes BTN files: two 16-bit size fields followed by unpadded 8-bit rows, which are
 * always paired on load with the fixed BuiltInPalette. Loading checks the name, reads and
 * validates the size, creates a Palette8 image sized from the header, reads the pixels in one call
 * and then fills the palette from the table scaled by 4. Saving writes only the size and the rows,
 * row by row. Whole image sets are refused both ways.
 */
#include "graphics/FormatBTN.h"

#include "core/Log.h"
#include "io/FileStream.h"

namespace Brellik::Graphic
{
// clang-format off
const uint8_t CFormatBTN::BuiltInPalette[256 * 3] = {
    0,0,0, 0,0,42, 0,42,0, 0,42,42, 42,0,0, 42,0,42, 42,21,0, 42,42,42,
    21,21,21, 21,21,63, 21,63,21, 21,63,63, 63,21,21, 63,21,63, 63,63,21, 63,63,63,
    59,59,59, 55,55,55, 52,52,52, 48,48,48, 45,45,45, 42,42,42, 38,38,38, 35,35,35,
    31,31,31, 28,28,28, 25,25,25, 21,21,21, 18,18,18, 14,14,14, 11,11,11, 8,8,8,
    63,0,0, 59,0,0, 56,0,0, 53,0,0, 50,0,0, 47,0,0, 44,0,0, 41,0,0,
    38,0,0, 34,0,0, 31,0,0, 28,0,0, 25,0,0, 22,0,0, 19,0,0, 16,0,0,
    63,54,54, 63,46,46, 63,39,39, 63,31,31, 63,23,23, 63,16,16, 63,8,8, 63,0,0,
    63,42,23, 63,38,16, 63,34,8, 63,30,0, 57,27,0, 51,24,0, 45,21,0, 39,19,0,
    63,63,54, 63,63,46, 63,63,39, 63,63,31, 63,62,23, 63,61,16, 63,61,8, 63,61,0,
    57,54,0, 51,49,0, 45,43,0, 39,39,0, 33,33,0, 28,27,0, 22,21,0, 16,16,0,
    52,63,23, 49,63,16, 45,63,8, 40,63,0, 36,57,0, 32,51,0, 29,45,0, 24,39,0,
    54,63,54, 47,63,46, 39,63,39, 32,63,31, 24,63,23, 16,63,16, 8,63,8, 0,63,0,
    0,63,0, 0,59,0, 0,56,0, 0,53,0, 1,50,0, 1,47,0, 1,44,0, 1,41,0,
    1,38,0, 1,34,0, 1,31,0, 1,28,0, 1,25,0, 1,22,0, 1,19,0, 1,16,0,
    54,63,63, 46,63,63, 39,63,63, 31,63,62, 23,63,63, 16,63,63, 8,63,63, 0,63,63,
    0,57,57, 0,51,51, 0,45,45, 0,39,39, 0,33,33, 0,28,28, 0,22,22, 0,16,16,
    23,47,63, 16,44,63, 8,42,63, 0,39,63, 0,35,57, 0,31,51, 0,27,45, 0,23,39,
    54,54,63, 46,47,63, 39,39,63, 31,32,63, 23,24,63, 16,16,63, 8,9,63, 0,1,63,
    0,0,63, 0,0,59, 0,0,56, 0,0,53, 0,0,50, 0,0,47, 0,0,44, 0,0,41,
    0,0,38, 0,0,34, 0,0,31, 0,0,28, 0,0,25, 0,0,22, 0,0,19, 0,0,16,
    60,54,63, 57,46,63, 54,39,63, 52,31,63, 50,23,63, 47,16,63, 45,8,63, 42,0,63,
    38,0,57, 32,0,51, 29,0,45, 24,0,39, 20,0,33, 17,0,28, 13,0,22, 10,0,16,
    63,54,63, 63,46,63, 63,39,63, 63,31,63, 63,23,63, 63,16,63, 63,8,63, 63,0,63,
    56,0,57, 50,0,51, 45,0,45, 39,0,39, 33,0,33, 27,0,28, 22,0,22, 16,0,16,
    63,58,55, 63,56,52, 63,54,49, 63,53,47, 63,51,44, 63,49,41, 63,47,39, 63,46,36,
    63,44,32, 63,41,28, 63,39,24, 60,37,23, 58,35,22, 55,34,21, 52,32,20, 50,31,19,
    47,30,18, 45,28,17, 42,26,16, 40,25,15, 39,24,14, 36,23,13, 34,22,12, 32,20,11,
    29,19,10, 27,18,9, 23,16,8, 21,15,7, 18,14,6, 16,12,6, 14,11,5, 10,8,3,
    38,38,47, 33,33,41, 28,28,36, 23,23,31, 19,19,25, 14,14,20, 9,9,15, 5,5,10,
    63,59,9, 63,55,7, 63,52,6, 63,48,5, 63,45,3, 63,41,2, 63,38,1, 63,35,0,
    57,31,0, 52,27,0, 46,23,0, 41,20,0, 36,16,0, 30,12,0, 25,8,0, 20,5,0,
    63,35,0, 63,29,0, 63,23,0, 63,17,0, 63,11,0, 63,5,0, 63,0,0, 0,0,0,
};
// clang-format on

bool CFormatBTN::IsFileOfType(const std::string& path)
{
    // Only the name is looked at, so a file with another layout but this ending still passes.
    return PathEndsWithNoCase(path, "btn");
}

bool CFormatBTN::CanSaveSet(const ImageSet*)
{
    return false;
}

bool CFormatBTN::CanSave(const ImageData* image)
{
    return image && image->format == Palette8;
}

std::string CFormatBTN::GetName()
{
    return "BTN Image";
}

std::string CFormatBTN::GetFileMask()
{
    return "*.btn";
}

std::unique_ptr<ImageSet> CFormatBTN::LoadSet(const std::string& path)
{
    // LoadSet rejects any path IsFileOfType turns down, so content alone never makes a file load.
    if (!IsFileOfType(path))
        return nullptr;
    IO::FileStream file;
    if (!file.Open(path, IIOStream::OpenRead))
        return nullptr;
    const int width = file.ReadU16();
    const int height = file.ReadU16();
    // Missing pixel bytes are zero, but a file without its whole size header is no image.
    if (file.IsEnd())
    {
        LogError("CFormatBTN::Load %s: file too short for its header", path.c_str());
        file.Close();
        return nullptr;
    }
    if (!CheckImageSize("CFormatBTN::Load", width, height, true))
    {
        file.Close();
        return nullptr;
    }
    auto image = std::make_unique<ImageData>();
    // The last argument matches the row length to the file's unpadded rows, so the single Read
    // below can fill every row in order.
    if (!image->CreateData(width, height, Palette8, width))
    {
        file.Close();
        return nullptr;
    }
    // A short file leaves the rest of the pixels 0.
    if (image->data)
        file.Read(image->data, uint32_t(image->DataSize()));
    file.Close();
    // Every table component is multiplied by 4, so a stored 63 becomes 252 and the largest value
    // stays within a byte.
    for (uint32_t i = 0; i < 256; ++i)
        image->palette.SetColor(i, uint8_t(BuiltInPalette[i * 3] * 4), uint8_t(BuiltInPalette[i * 3 + 1] * 4),
                                uint8_t(BuiltInPalette[i * 3 + 2] * 4));
    auto set = std::make_unique<ImageSet>();
    set->AddFrame(std::move(image));
    return set;
}

bool CFormatBTN::SaveSet(const std::string&, const ImageSet*)
{
    return false;
}

bool CFormatBTN::Save(const std::string& path, const ImageData* image, int)
{
    if (!CanSave(image))
        return false;
    // The size must fit the 16-bit header fields. A pitch below the width could not supply width
    // bytes per row.
    if (image->width < 0 || image->height < 0 || image->width > 0xFFFF || image->height > 0xFFFF ||
        (image->HasPixels() && image->pitch < image->width))
    {
        LogError("CFormatBTN::Save image %dx%d does not fit a BTN file", image->width, image->height);
        return false;
    }
    IO::FileStream file;
    if (!file.Open(path, IIOStream::OpenWrite))
        return false;
    // written tracks every write. The second size write still runs after the first fails, but the
    // row loop stops at the first short write.
    bool written = file.WriteU16(uint16_t(image->width)) == 2;
    written = file.WriteU16(uint16_t(image->height)) == 2 && written;
    // Rows of exactly width bytes: the reader takes them unpadded, whatever our pitch.
    if (image->HasPixels())
        for (int y = 0; y < image->height && written; ++y)
            written = file.Write(image->Row(y), uint32_t(image->width)) == uint32_t(image->width);
    // The file is closed even after a failed write, so a partial file may remain and is only
    // reported.
    file.Close();
    if (!written)
        LogError("CFormatBTN::Save could not write %s", path.c_str());
    return written;
}
} // namespace Brellik::Graphic
