// Reading a chunk container from a file: a 10 MB file of small chunks (the shape of
// level files and settings, only many more) read back through FileStream.
#include "io/FileStream.h"
#include "io/MemoryChunk.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unistd.h>

namespace
{
constexpr uint64_t FileBytes = 10u * 1024 * 1024;

// Writes the container once per process and removes it at exit.
class ContainerFile
{
public:
    explicit ContainerFile(uint32_t payloadSize)
    {
        path = Platform::GetTempFolder() + "/vantor-bench-chunks-" + std::to_string(::getpid()) + "-" +
               std::to_string(payloadSize) + ".dat";
        Brellik::IO::FileStream out(path, IIOStream::OpenWrite);
        MemoryChunk chunk;
        for (uint32_t i = 0; bytes + MemoryChunk::HeaderSize + payloadSize <= FileBytes; ++i)
        {
            chunk.Clear();
            chunk.SetID(static_cast<uint16_t>(i & 0xFF));
            for (uint32_t v = 0; v < payloadSize / 4; ++v)
                chunk.AppendU32(i + v);
            bytes += chunk.Write(out);
            ++chunks;
        }
    }
    ~ContainerFile() { Platform::DeleteFile(path.c_str()); }

    std::string path;
    uint64_t bytes = 0;
    uint64_t chunks = 0;
};

void BM_ReadChunkContainer(benchmark::State& state)
{
    static ContainerFile file28(28);
    static ContainerFile file100(100);
    const ContainerFile& file = state.range(0) == 28 ? file28 : file100;
    uint64_t checksum = 0;
    for (auto _ : state)
    {
        Brellik::IO::FileStream in(file.path, IIOStream::OpenRead);
        MemoryChunk chunk;
        uint64_t count = 0;
        while (chunk.Read(in))
        {
            // Touch the payload as a loader would: the first field of each record.
            MemoryStream fields = chunk.ToMemoryStream();
            checksum += fields.ReadU32() + chunk.GetID();
            ++count;
        }
        if (count != file.chunks)
            state.SkipWithError("chunk count differs");
    }
    benchmark::DoNotOptimize(checksum);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
    state.counters["chunks"] = static_cast<double>(file.chunks);
}
BENCHMARK(BM_ReadChunkContainer)->Arg(28)->Arg(100)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
