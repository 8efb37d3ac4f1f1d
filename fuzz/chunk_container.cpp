// Reads a chunk container from arbitrary bytes, walking nested payloads as the level
// loader does, with an explicit work list so depth never becomes recursion.
#include "io/MemoryChunk.h"
#include "io/MemoryStream.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    MemoryStream top;
    top.Open(data, static_cast<uint32_t>(size), IIOStream::OpenRead);

    // Each short payload may gain a zero-filled tail, so nesting is cut at a depth
    // that keeps the sum of tails small.
    constexpr int MaxDepth = 16;
    std::vector<std::pair<MemoryChunk, int>> pending;
    MemoryChunk chunk;
    int reads = 0;
    while (chunk.Read(top) && ++reads < 512)
        pending.emplace_back(chunk, 0);

    size_t touched = 0;
    while (!pending.empty() && reads < 2048)
    {
        const MemoryChunk current = std::move(pending.back().first);
        const int depth = pending.back().second;
        pending.pop_back();
        MemoryStream payload = current.ToMemoryStream();
        // Typed reads over the payload, as the file formats do.
        touched += payload.ReadU16() + payload.ReadU32();
        payload.Seek(0, IIOStream::SeekBegin);
        MemoryChunk child;
        while (depth < MaxDepth && child.Read(payload) && ++reads < 2048)
        {
            if (child.Size() > current.Size() + MemoryChunk::ShortPayloadSlack)
                __builtin_trap(); // a child larger than its parent allows
            pending.emplace_back(child, depth + 1);
        }
    }

    // Write what we read back out and read it again: the layout must round-trip.
    MemoryStream out;
    out.Open(nullptr, 0, IIOStream::OpenWrite);
    MemoryStream again;
    again.Open(data, static_cast<uint32_t>(size), IIOStream::OpenRead);
    std::vector<MemoryChunk> firstPass;
    reads = 0;
    while (chunk.Read(again) && ++reads < 512)
    {
        chunk.Write(out);
        firstPass.push_back(chunk);
    }
    MemoryStream back;
    back.Open(out.OwnBuffer(), IIOStream::OpenRead);
    for (const MemoryChunk& expected : firstPass)
    {
        if (!chunk.Read(back) || chunk.GetID() != expected.GetID() || chunk.Size() != expected.Size() ||
            (chunk.Size() && std::memcmp(chunk.Data(), expected.Data(), chunk.Size()) != 0))
            __builtin_trap();
    }
    (void)touched;
    return 0;
}
