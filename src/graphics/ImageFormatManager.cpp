/*
 * Implements the format registry as a map from name to format pointer, filled by the constructor
 * and searched in name order by every load and save. Loads skip formats that do not recognise the
 * path and move on when a recognising format's loader returns null. Saves try each format that
 * accepts the image's pixel format until one writes it. The process-wide instance is a
 * function-local static created on the first call to Instance.
 */
#include "graphics/ImageFormatManager.h"

#include "core/Log.h"
#include "graphics/FormatBTN.h"
#include "graphics/FormatIGF.h"

namespace Brellik::Graphic
{
ImageFormatManager& ImageFormatManager::Instance()
{
    static ImageFormatManager manager;
    return manager;
}

ImageFormatManager::ImageFormatManager(bool registerFormats)
{
    if (!registerFormats)
        return;
    // Own formats go in first, so a standard format reporting the same name would replace one of
    // them, because AddFormat overwrites.
    RegisterOwnFormats(*this);
    RegisterStandardFormats(*this);
}

ImageFormatManager::~ImageFormatManager() = default;

void ImageFormatManager::AddFormat(const std::string& name, IAbstractFormat* format)
{
    // operator[] replaces any earlier pointer under the name; the replaced format is not freed,
    // since the manager owns none.
    formats[name] = format;
}

IAbstractFormat* ImageFormatManager::GetFormat(const std::string& name) const
{
    auto it = formats.find(name);
    return it == formats.end() ? nullptr : it->second;
}

std::string ImageFormatManager::GetFormatName(const std::string& path)
{
    // The first match in map order wins: when two formats accept a path, the one with the bytewise
    // smaller name is reported. Null entries are skipped.
    for (auto& [name, format] : formats)
        if (format && format->IsFileOfType(path))
            return name;
    return "Unknown";
}

std::unique_ptr<ImageData> ImageFormatManager::LoadImage(const std::string& path, IAbstractFormat** formatOut)
{
    for (auto& [name, format] : formats)
    {
        if (!format || !format->IsFileOfType(path))
            continue;
        // A format that accepts the file but cannot load it lets the search go on.
        std::unique_ptr<ImageData> image = format->LoadImage(path);
        if (image)
        {
            if (formatOut)
                *formatOut = format;
            return image;
        }
    }
    return nullptr;
}

std::unique_ptr<ImageSet> ImageFormatManager::LoadSet(const std::string& path, IAbstractFormat** formatOut)
{
    for (auto& [name, format] : formats)
    {
        if (!format || !format->IsFileOfType(path))
            continue;
        // As in LoadImage, a null set lets the next recognising format try.
        std::unique_ptr<ImageSet> set = format->LoadSet(path);
        if (set)
        {
            if (formatOut)
                *formatOut = format;
            return set;
        }
    }
    return nullptr;
}

bool ImageFormatManager::Save(const std::string& path, const ImageData* image)
{
    if (!image)
        return false;
    for (auto& [name, format] : formats)
    {
        // reserved is always passed as 0, so TGA's flag for writing 24-bit images as 32-bit is
        // never set through the manager.
        if (format && format->CanSave(image) && format->Save(path, image, 0))
            return true;
    }
    return false;
}

void RegisterOwnFormats(ImageFormatManager& manager)
{
    // Static objects: they outlive every use of the manager.
    static CFormatBTN btn;
    static CFormatIGF igf;
    // Each object is stored under the name it reports itself, so a manager already holding that
    // name loses the old entry.
    manager.AddFormat(btn.GetName(), &btn);
    manager.AddFormat(igf.GetName(), &igf);
}

} // namespace Brellik::Graphic
