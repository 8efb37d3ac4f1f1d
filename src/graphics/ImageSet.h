// What an image file format loads and what the multi-image save takes: frames of
// layers, each layer an image and an optional mask. The set owns all of them.
#pragma once

#include "graphics/ImageData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brellik::Graphic
{
// One picture of a frame with its transparency mask.
struct tImageLayer
{
    std::unique_ptr<ImageData> image; // the picture; null once taken
    std::unique_ptr<ImageData> mask; // null when absent
};

// One frame of an image file: most files have one frame of one layer.
struct tImageFrame
{
    std::vector<tImageLayer> layers; // in drawing order
    int32_t timeMs = 0; // display time in milliseconds (animations)
    int32_t left = 0;   // position of the picture on its screen (GIF)
    int32_t top = 0;    // position of the picture on its screen (GIF)
};

// Deleting the set deletes every image and mask in it. Sets are created and freed
// inside the engine library, so a set handed to a plug-in can be deleted there too.
class ImageSet
{
public:
    ImageSet() = default;
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;
    virtual ~ImageSet() = default;

    // Appends a frame of one layer and returns it.
    tImageFrame& AddFrame(std::unique_ptr<ImageData> image, std::unique_ptr<ImageData> mask = nullptr,
                          int32_t timeMs = 0)
    {
        tImageFrame& frame = frames.emplace_back();
        frame.timeMs = timeMs;
        frame.layers.push_back(tImageLayer{std::move(image), std::move(mask)});
        return frame;
    }

    size_t FrameCount() const { return frames.size(); } // the number of frames
    bool Empty() const { return frames.empty(); }       // true without frames

    // The image of the first layer of the first frame, or null.
    ImageData* FirstImage() const
    {
        if (frames.empty() || frames.front().layers.empty())
            return nullptr;
        return frames.front().layers.front().image.get();
    }
    // Takes that image out of the set (the set keeps the rest).
    std::unique_ptr<ImageData> TakeFirstImage()
    {
        if (frames.empty() || frames.front().layers.empty())
            return nullptr;
        return std::move(frames.front().layers.front().image);
    }

    std::vector<tImageFrame> frames; // the frames in file order
};

} // namespace Brellik::Graphic
