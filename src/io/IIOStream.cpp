/*
 * Typed values, lines and length-prefixed strings, all built on the two virtual primitives Read
 * and Write, so a concrete stream only has to supply those (and the position and size for
 * Remaining). After each read, IsEnd tells whether it came up short, since a short typed read
 * yields 0 and looks like real data. String readers size their buffers from Remaining rather than
 * from the length they read, and take the bytes in bounded pieces.
 */
#include "io/IIOStream.h"

#include <algorithm>
#include <cstring>

namespace
{
// Read in pieces so that a claimed length never sizes a buffer by itself.
constexpr uint32_t StringPiece = 4096;

// A short read discards the partly filled bytes and returns T{}, so a truncated value reads as 0;
// the stream's end flag records the shortfall.
template <class T> T ReadValue(IIOStream& stream)
{
    T value;
    if (stream.Read(&value, sizeof(T)) != sizeof(T))
        return T{};
    return value;
}

// The value's bytes are written as they lie in memory; the result is what Write accepted, which
// may be less than sizeof(T).
template <class T> uint32_t WriteValue(IIOStream& stream, T value)
{
    return stream.Write(&value, sizeof(T));
}
} // namespace

bool IIOStream::Open(const char* /*path*/, int /*mode*/)
{
    return false;
}

void IIOStream::Close()
{
    openFlag = false;
}

uint8_t IIOStream::ReadU8()
{
    return ReadValue<uint8_t>(*this);
}

uint16_t IIOStream::ReadU16()
{
    return ReadValue<uint16_t>(*this);
}

uint32_t IIOStream::ReadU32()
{
    return ReadValue<uint32_t>(*this);
}

uint64_t IIOStream::ReadU64()
{
    return ReadValue<uint64_t>(*this);
}

int32_t IIOStream::ReadI32()
{
    return ReadValue<int32_t>(*this);
}

int32_t IIOStream::ReadLong()
{
    return ReadValue<int32_t>(*this);
}

float IIOStream::ReadF32()
{
    return ReadValue<float>(*this);
}

bool IIOStream::ReadLineW(std::u16string& line)
{
    line.clear();
    for (;;)
    {
        const char16_t c = ReadU16();
        // IsEnd is checked after the read because a zero character and a failed read both give 0.
        // For "a\r\n" in 16-bit characters: 'a' is kept, 13 is skipped, 10 returns true with "a".
        if (IsEnd())
            break;
        if (c == 10)
            return true;
        if (c != 13)
            line.push_back(c);
    }
    return !line.empty();
}

bool IIOStream::ReadLine(std::string& line)
{
    line.clear();
    // A carriage return is held back until the next byte: before '\n' it is dropped, otherwise it
    // is put back first. "a\rb\n" gives "a\rb"; "a\r\n" gives "a"; a return held at the end of the
    // stream is dropped.
    bool heldReturn = false;
    for (;;)
    {
        const char c = static_cast<char>(ReadU8());
        if (IsEnd())
            break;
        if (c == '\n')
            return true;
        if (heldReturn)
        {
            line.push_back('\r');
            heldReturn = false;
        }
        if (c == '\r')
            heldReturn = true;
        else
            line.push_back(c);
    }
    return !line.empty();
}

bool IIOStream::ReadLineBuffer(char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return true;
    uint32_t stored = 0;
    for (;;)
    {
        const char c = static_cast<char>(ReadU8());
        // size - 1 leaves room for the terminator; with size 1 nothing is stored, but one byte is
        // still consumed.
        if (IsEnd() || c == '\n' || stored >= size - 1)
            break;
        if (c != '\r')
            buffer[stored++] = c;
    }
    buffer[stored] = 0;
    return true;
}

uint32_t IIOStream::ReadString(std::string& text)
{
    const uint32_t length = ReadU32();
    if (IsEnd())
        return 0;
    // The reservation is capped by Remaining, so a claimed length of 4 GiB on a 10-byte stream
    // reserves 10 bytes; a stream that cannot tell its size reserves nothing extra.
    text.reserve(text.size() + static_cast<size_t>(std::min<uint64_t>(length, Remaining())));
    uint32_t total = 0;
    char piece[StringPiece];
    while (total < length)
    {
        // A length of 10000 is read as 4096, 4096 and 1808 bytes; the first short piece ends the
        // loop.
        const uint32_t want = std::min(length - total, StringPiece);
        const uint32_t got = Read(piece, want);
        text.append(piece, got);
        total += got;
        if (got < want || IsEnd())
            break;
    }
    return total;
}

std::string IIOStream::ReadString()
{
    std::string text;
    ReadString(text);
    return text;
}

uint32_t IIOStream::ReadCString(char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    uint32_t stored = 0;
    for (;;)
    {
        const char c = static_cast<char>(ReadU8());
        if (IsEnd() || c == 0 || stored >= size - 1)
            break;
        buffer[stored++] = c;
    }
    buffer[stored] = 0;
    return stored + 1;
}

uint32_t IIOStream::ReadWString(std::u16string& text)
{
    const uint32_t count = ReadU32();
    if (IsEnd())
        return 0;
    // Remaining is halved because each character takes two bytes.
    text.reserve(text.size() + static_cast<size_t>(std::min<uint64_t>(count, Remaining() / 2)));
    uint32_t total = 0;
    while (total < count)
    {
        const char16_t c = ReadU16();
        // A missing or partial character ends the loop, so the result can be below count.
        if (IsEnd())
            break;
        text.push_back(c);
        ++total;
    }
    return total;
}

std::u16string IIOStream::ReadWString()
{
    std::u16string text;
    ReadWString(text);
    return text;
}

uint32_t IIOStream::WriteU8(uint8_t value)
{
    return WriteValue(*this, value);
}

uint32_t IIOStream::WriteU16(uint16_t value)
{
    return WriteValue(*this, value);
}

uint32_t IIOStream::WriteU32(uint32_t value)
{
    return WriteValue(*this, value);
}

uint32_t IIOStream::WriteU64(uint64_t value)
{
    return WriteValue(*this, value);
}

uint32_t IIOStream::WriteI32(int32_t value)
{
    return WriteValue(*this, value);
}

uint32_t IIOStream::WriteLong(int32_t value)
{
    return WriteValue(*this, value);
}

uint32_t IIOStream::WriteF32(float value)
{
    return WriteValue(*this, value);
}

uint32_t IIOStream::WriteLine(const std::string& text)
{
    const uint32_t written = text.empty() ? 0 : Write(text.data(), static_cast<uint32_t>(text.size()));
    // 0x0A0D, written in little-endian order, puts carriage return (0x0D) before line feed (0x0A).
    return written + WriteU16(0x0A0D);
}

uint32_t IIOStream::WriteLine(const char* text)
{
    return WriteLine(std::string(text ? text : ""));
}

uint32_t IIOStream::WriteString(const std::string& text)
{
    const uint32_t length = static_cast<uint32_t>(text.size());
    uint32_t written = WriteU32(length);
    if (length)
        written += Write(text.data(), length);
    return written;
}

uint32_t IIOStream::WriteCString(const char* text)
{
    const uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    // An empty or null text skips Write, so only the terminator goes out.
    const uint32_t written = length ? Write(text, length) : 0;
    return written + WriteU8(0);
}

uint32_t IIOStream::WriteWString(const std::u16string& text)
{
    const uint32_t count = static_cast<uint32_t>(text.size());
    uint32_t written = WriteU32(count);
    // The characters go out as they lie in memory, two bytes each.
    if (count)
        written += Write(text.data(), count * 2);
    return written;
}

uint64_t IIOStream::Remaining() const
{
    // A negative position (a stream without a file gives -1) or one at or past the size leaves
    // nothing: 0.
    const int64_t position = GetPosition();
    const uint64_t size = GetSize();
    if (position < 0 || static_cast<uint64_t>(position) >= size)
        return 0;
    return size - static_cast<uint64_t>(position);
}
