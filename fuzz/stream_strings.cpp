// Runs the string readers of the stream interface over arbitrary bytes. The first
// byte picks a buffer size for the fixed-buffer readers; the rest is the stream.
#include "io/MemoryStream.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Treats the first byte mod 64 as a buffer size and the rest as a read-only MemoryStream. For up
// to 10000 steps it reads one byte choosing one of seven readers: string, wide string, narrow or
// wide line, C string or line into the fixed buffer, or a float plus a 64-bit read. The buffer
// holds one guard byte of 0x7F past that size. It traps if the guard changes, a returned count
// differs from the string's size, a line keeps a newline, a nonzero-size C-string read returns a
// count not matching its terminated text, or the position moves back or past the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    const uint32_t bufferSize = data[0] % 64;
    MemoryStream stream;
    stream.Open(data + 1, static_cast<uint32_t>(size - 1), IIOStream::OpenRead);
    std::vector<char> buffer(bufferSize + 1, '\x7F');

    std::string text;
    std::u16string wide;
    for (int step = 0; step < 10000 && !stream.IsEnd(); ++step)
    {
        const int64_t before = stream.GetPosition();
        const uint8_t op = stream.ReadU8() % 7;
        switch (op)
        {
        case 0:
            text.clear();
            if (stream.ReadString(text) != text.size())
                __builtin_trap();
            break;
        case 1:
            wide.clear();
            if (stream.ReadWString(wide) != wide.size())
                __builtin_trap();
            break;
        case 2:
            stream.ReadLine(text);
            if (text.find('\n') != std::string::npos)
                __builtin_trap();
            break;
        case 3:
            stream.ReadLineW(wide);
            break;
        case 4:
        {
            const uint32_t n = stream.ReadCString(buffer.data(), bufferSize);
            if (bufferSize && (n == 0 || n > bufferSize || buffer[n - 1] != 0 || std::strlen(buffer.data()) != n - 1))
                __builtin_trap();
            if (buffer[bufferSize] != '\x7F')
                __builtin_trap(); // wrote past the size it was given
            break;
        }
        case 5:
            stream.ReadLineBuffer(buffer.data(), bufferSize);
            if (buffer[bufferSize] != '\x7F')
                __builtin_trap();
            break;
        default:
            stream.ReadF32();
            stream.ReadU64();
            break;
        }
        if (stream.GetPosition() < before || stream.GetPosition() > static_cast<int64_t>(size - 1))
            __builtin_trap();
    }
    return 0;
}
