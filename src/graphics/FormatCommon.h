// Shared pieces of the standard image file readers: a bounded little-endian
// byte reader over a file held in memory, the whole-file read through FileStream,
// and the size guard every reader applies before it allocates pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Brellik::Graphic
{
class ImageData;
}

namespace Brellik::Graphic::FormatDetail
{
// Reads from a byte span and never past its end. Reads beyond the end deliver
// zero bytes and set the short flag, so a truncated file decodes with its missing
// bytes as zero and the caller can tell.
class ByteReader
{
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    size_t Size() const { return size; }
    size_t Position() const { return position; }
    size_t Remaining() const { return size - position; }
    bool AtEnd() const { return position >= size; }
    bool Short() const { return shortRead; }
    const uint8_t* Data() const { return data; }
    const uint8_t* Here() const { return data + position; }

    // Moves to an absolute offset; an offset past the end is refused.
    bool Seek(size_t offset)
    {
        if (offset > size)
        {
            shortRead = true;
            return false;
        }
        position = offset;
        return true;
    }
    // Skips count bytes, stopping at the end.
    bool Skip(size_t count)
    {
        if (count > Remaining())
        {
            position = size;
            shortRead = true;
            return false;
        }
        position += count;
        return true;
    }
    // Copies count bytes; what lies past the end is delivered as zero.
    bool Read(void* destination, size_t count)
    {
        const size_t available = count < Remaining() ? count : Remaining();
        if (available)
            std::memcpy(destination, data + position, available);
        if (available < count)
        {
            std::memset(static_cast<uint8_t*>(destination) + available, 0, count - available);
            shortRead = true;
        }
        position += available;
        return available == count;
    }
    uint8_t U8()
    {
        if (position < size)
            return data[position++];
        shortRead = true;
        return 0;
    }
    uint16_t U16()
    {
        uint8_t b[2];
        Read(b, 2);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    uint32_t U32()
    {
        uint8_t b[4];
        Read(b, 4);
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
               (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    // Reads a packed on-disk record; a short read leaves the missing tail zero.
    template <typename T> bool ReadRecord(T& record) { return Read(&record, sizeof(T)); }

private:
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    bool shortRead = false;
};

// Largest file the readers take into memory.
constexpr uint64_t kMaxImageFileBytes = 512ull * 1024 * 1024;

// Reads the whole file through FileStream. Logs "<who> cannot open <path>" or
// a size complaint and returns false.
bool ReadWholeFile(const char* who, const std::string& path, std::vector<uint8_t>& out);

// Guards readers against tiny files that claim huge images: the pixels a file
// asks for may exceed what its bytes could plausibly encode only by the format's
// largest expansion. Logs "<who> <what> ..." and returns false when they do.
bool CheckExpansion(const char* who, uint64_t outputBytes, uint64_t inputBytes, uint64_t maxRatio);

// The first (or last) count bytes of a file, fewer when it is shorter; false when
// it cannot be opened. Used by the recognisers, which must not log.
bool ReadFileHead(const std::string& path, size_t count, std::vector<uint8_t>& out);
bool ReadFileTail(const std::string& path, size_t count, std::vector<uint8_t>& out);

// Writes the bytes as the whole file through FileStream. Logs and returns false
// when the file cannot be created or not every byte was written.
bool WriteWholeFile(const char* who, const std::string& path, const std::vector<uint8_t>& bytes);

// Expands any image to 8-bit RGBA rows (width × height × 4 bytes, top row first):
// palettes applied, 5- and 4-bit channels widened. Alpha comes from the mask when
// one is given (its pixel values), else from A8R8G8B8 pixels, else 255; with
// useKey, palette pixels equal to the colour key index of a transparent image get
// alpha 0. False for images without pixels or of an unknown format.
bool ImageToRGBA(const ImageData& image, const ImageData* mask, bool useKey, std::vector<uint8_t>& out);

// Builds a file in memory, little-endian; writers patch sizes in place afterwards.
class ByteWriter
{
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Bytes(const void* source, size_t count)
    {
        const uint8_t* p = static_cast<const uint8_t*>(source);
        bytes.insert(bytes.end(), p, p + count);
    }
    void Zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }
    void PatchU32(size_t offset, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    size_t Size() const { return bytes.size(); }

    std::vector<uint8_t> bytes;
};
} // namespace Brellik::Graphic::FormatDetail
