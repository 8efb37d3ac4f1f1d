/*
 * Supplies the defaults that AbstractImageFileFormat gives each format: no set saving, a
 * single-image load built on the derived format's LoadSet, and settings kept in a string map. It
 * also holds a case-insensitive suffix test for formats that recognise files by name.
 */
#include "graphics/ImageFileFormat.h"

namespace Brellik::Graphic
{
bool AbstractImageFileFormat::CanSaveSet(const ImageSet*)
{
    return false;
}

std::string AbstractImageFileFormat::GetName()
{
    return "Abstract Image File Format Base";
}

std::unique_ptr<ImageData> AbstractImageFileFormat::LoadImage(const std::string& path)
{
    // LoadSet comes from the derived format; a null set means that format could not read the file.
    std::unique_ptr<ImageSet> set = LoadSet(path);
    if (!set)
        return nullptr;
    // The rest of the set goes with it.
    return set->TakeFirstImage();
}

bool AbstractImageFileFormat::SaveSet(const std::string&, const ImageSet*)
{
    return false;
}

void AbstractImageFileFormat::SetParam(const std::string& key, const std::string& value)
{
    // A second call with the same key overwrites the earlier value.
    params[key] = value;
}

std::string AbstractImageFileFormat::GetParam(const std::string& key)
{
    auto it = params.find(key);
    // find is used rather than operator[], so asking for an unknown key adds nothing to the map.
    return it == params.end() ? std::string() : it->second;
}

bool PathEndsWithNoCase(const std::string& path, const char* suffix)
{
    // A null suffix matches no path.
    if (!suffix)
        return false;
    const std::string tail(suffix);
    // A path shorter than the suffix cannot end with it, and this check keeps start from wrapping
    // below zero.
    if (path.size() < tail.size())
        return false;
    const size_t start = path.size() - tail.size();
    for (size_t i = 0; i < tail.size(); ++i)
    {
        char a = path[start + i];
        char b = tail[i];
        // Only ASCII A to Z are folded, so bytes of UTF-8 sequences must match exactly; "IMG.PNG"
        // with ".png" folds ".PNG" and matches.
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}
} // namespace Brellik::Graphic
