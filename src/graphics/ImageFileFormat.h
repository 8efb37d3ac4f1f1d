// The interface every image file format implements, and the common base that holds
// the parameter map. Formats register with the ImageFormatManager under GetName().
#pragma once

#include "graphics/ImageData.h"
#include "graphics/ImageSet.h"

#include <map>
#include <memory>
#include <string>

namespace Brellik::Graphic
{
// Paths are UTF-8. Loads return owned objects or null; failures are logged by the
// format and never thrown.
class IAbstractFormat
{
public:
    // Whether the file looks like this format (by its bytes or its name).
    virtual bool IsFileOfType(const std::string& path) = 0;
    // Whether the format can write a whole set (animations, several layers).
    virtual bool CanSaveSet(const ImageSet* set) = 0;
    // Whether the format can write the image's pixel format.
    virtual bool CanSave(const ImageData* image) = 0;
    // The name the format is registered under ("PNG Image").
    virtual std::string GetName() = 0;
    // For instance "*.bmp" or "*.jpg;*.jpeg".
    virtual std::string GetFileMask() = 0;
    // The first image of the file; null when the file cannot be read (logged).
    virtual std::unique_ptr<ImageData> LoadImage(const std::string& path) = 0;
    // Every frame and layer of the file; null when the file cannot be read (logged).
    virtual std::unique_ptr<ImageSet> LoadSet(const std::string& path) = 0;
    // Writes a whole set; false when the format cannot or the write fails.
    virtual bool SaveSet(const std::string& path, const ImageSet* set) = 0;
    // reserved: a flag only TGA reads (write 24-bit images as 32-bit); the registry passes 0.
    // The image is usually a ContextDescriptor; writers must leave it unchanged.
    virtual bool Save(const std::string& path, const ImageData* image, int reserved) = 0;
    // A named setting of the format (quality, compression, ...); formats read the ones they know.
    virtual void SetParam(const std::string& key, const std::string& value) = 0;
    // The setting's value, or empty.
    virtual std::string GetParam(const std::string& key) = 0;
    virtual ~IAbstractFormat() = default;
};

// The defaults of an image file format: no sets, one image from LoadSet, parameters in a map.
class AbstractImageFileFormat : public IAbstractFormat
{
public:
    bool CanSaveSet(const ImageSet* set) override; // false: no set writing
    std::string GetName() override;                // a placeholder name; formats give their own
    // Loads the set and takes the first layer's image of its first frame out of it;
    // the rest of the set is deleted. Null for a failed load or an empty set.
    std::unique_ptr<ImageData> LoadImage(const std::string& path) override;
    bool SaveSet(const std::string& path, const ImageSet* set) override;      // false: no set writing
    void SetParam(const std::string& key, const std::string& value) override; // kept in the parameter map
    std::string GetParam(const std::string& key) override; // from the parameter map; empty when not set

protected:
    std::map<std::string, std::string> params;
};

// Helpers for the formats that recognise files by name.
// True when the path's last characters are the suffix, ASCII letters in any case.
bool PathEndsWithNoCase(const std::string& path, const char* suffix);

} // namespace Brellik::Graphic
