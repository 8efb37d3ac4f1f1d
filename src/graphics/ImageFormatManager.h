// The single registry of image file formats, offered as the service "ImageLoader".
// Loading asks every format in name order whether it recognises the file; saving
// picks the first format, in name order, that can write the image's pixel format.
#pragma once

#include "graphics/ImageData.h"
#include "graphics/ImageFileFormat.h"
#include "graphics/ImageSet.h"

#include "core/Service.h"

#include <map>
#include <memory>
#include <string>

namespace Brellik::Graphic
{
// What the renderer plug-in and the asset loader see of the "ImageLoader" service.
class IImageFormatManager : public Brellik::IService
{
public:
    // Name of the first format (in name order) that accepts the file; "Unknown" if none.
    virtual std::string GetFormatName(const std::string& path) = 0;
    // The first accepting format whose load yields an image; it is written to
    // *format when format is not null. Null when no format loads the file.
    virtual std::unique_ptr<ImageData> LoadImage(const std::string& path, IAbstractFormat** format = nullptr) = 0;
    // The same for every frame and layer of the file.
    virtual std::unique_ptr<ImageSet> LoadSet(const std::string& path, IAbstractFormat** format = nullptr) = 0;
    // The first format whose CanSave accepts the image and whose Save succeeds.
    // The path's extension is not looked at. False for a null image.
    virtual bool Save(const std::string& path, const ImageData* image) = 0;
};

// The service defaults come first in the table, the manager's own operations after them.
class ImageFormatManager : public Brellik::Service::ServiceImpl<IImageFormatManager>
{
public:
    // The process-wide instance, created on first use with all formats registered.
    static ImageFormatManager& Instance();

    // registerFormats false: an empty registry (for tests and tools that bring their own).
    explicit ImageFormatManager(bool registerFormats = true);
    ImageFormatManager(const ImageFormatManager&) = delete;
    ImageFormatManager& operator=(const ImageFormatManager&) = delete;
    ~ImageFormatManager() override;

    // The name of the registered format that recognises the file, or empty.
    std::string GetFormatName(const std::string& path) override;
    std::unique_ptr<ImageData> LoadImage(const std::string& path, IAbstractFormat** format = nullptr) override;
    std::unique_ptr<ImageSet> LoadSet(const std::string& path, IAbstractFormat** format = nullptr) override;
    bool Save(const std::string& path, const ImageData* image) override;

    // Stores the format under the name, replacing one of the same name. Not owned:
    // formats are static objects that outlive the manager's use.
    void AddFormat(const std::string& name, IAbstractFormat* format);
    // The format registered under the name, or null.
    IAbstractFormat* GetFormat(const std::string& name) const;
    // All formats in the name order every search uses (bytewise comparison).
    const std::map<std::string, IAbstractFormat*>& Formats() const { return formats; }

private:
    std::map<std::string, IAbstractFormat*> formats;
};

// Registers BMP, DDS, GIF, ICO, JPEG, PCX, PNG and TGA (StandardFormats.cpp).
// Called once by the manager's constructor; the format objects are statics there.
void RegisterStandardFormats(ImageFormatManager& manager);
// Registers BTN and IGF (FormatBTN.cpp / FormatIGF.cpp), called the same way.
void RegisterOwnFormats(ImageFormatManager& manager);

} // namespace Brellik::Graphic
