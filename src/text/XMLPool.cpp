#include "text/XMLPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>

// AddressSanitizer cannot see blocks inside a chunk on its own: freed blocks and
// the unused tail are marked for it, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define XMLPOOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XMLPOOL_ASAN 1
#endif
#endif

#ifdef XMLPOOL_ASAN
#include <sanitizer/asan_interface.h>
#define XMLPOOL_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define XMLPOOL_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define XMLPOOL_POISON(at, size) ((void)(at), (void)(size))
#define XMLPOOL_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace Brellik::Strings::XMLPool
{

namespace
{
constexpr size_t kChunkSize = 16 * 1024;
constexpr size_t kLargest = kChunkSize / 4;

// In front of every block.
struct tHeader
{
    uint32_t offset; // of the block from its chunk's start; 0 for a block of its own
    uint32_t size;   // of the block, rounded up; chunk blocks only
};
static_assert(sizeof(tHeader) == kAlignment);

// While a chunk is the current one of its thread, `live` holds kBias minus the
// blocks freed so far, so no free can take it to zero; the thread counts what it
// hands out in `handedOut` alone. Retiring swaps the bias for the real count.
constexpr int64_t kBias = int64_t(1) << 40;

struct tChunk
{
    std::atomic<int64_t> live{kBias};
    int64_t handedOut = 0;
    char* next = nullptr;
    char* end = nullptr;
};

constexpr size_t RoundUp(size_t size)
{
    return (size + kAlignment - 1) & ~(kAlignment - 1);
}

constexpr size_t kFirstBlock = RoundUp(sizeof(tChunk));

// Chunks whose blocks are all freed are kept for the next ones, up to 64 MB: a
// document freed and another read (menus, reloads) would otherwise hand the pages
// back to the system and fault them in again, which costs more than the parse.
constexpr size_t kKeptChunks = 4096;

struct tKeptChunks
{
    std::mutex lock;
    void* first = nullptr; // each kept chunk starts with the address of the next
    size_t count = 0;
};

tKeptChunks& KeptChunks()
{
    static tKeptChunks* kept = new tKeptChunks; // never destroyed: frees may come late
    return *kept;
}

void ReleaseChunk(tChunk* chunk) noexcept
{
    chunk->~tChunk();
    XMLPOOL_UNPOISON(chunk, sizeof(void*));
    tKeptChunks& kept = KeptChunks();
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.count < kKeptChunks)
        {
            *static_cast<void**>(static_cast<void*>(chunk)) = kept.first;
            kept.first = chunk;
            ++kept.count;
            return;
        }
    }
    XMLPOOL_UNPOISON(chunk, kChunkSize);
    ::operator delete(chunk);
}

void* TakeChunkMemory()
{
    tKeptChunks& kept = KeptChunks();
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        if (void* memory = kept.first)
        {
            kept.first = *static_cast<void**>(memory);
            --kept.count;
            XMLPOOL_UNPOISON(memory, kChunkSize);
            return memory;
        }
    }
    return ::operator new(kChunkSize);
}

void Retire(tChunk* chunk) noexcept
{
    if (!chunk)
        return;
    const int64_t drop = kBias - chunk->handedOut;
    if (chunk->live.fetch_sub(drop, std::memory_order_acq_rel) == drop)
        ReleaseChunk(chunk);
}

thread_local tChunk* tCurrent = nullptr;
thread_local bool tThreadEnded = false;

// Retires the thread's chunk when the thread ends; blocks allocated after that
// (destructors of other thread-locals or statics) come from the heap.
struct tThreadChunk
{
    bool armed = false;
    ~tThreadChunk()
    {
        Retire(tCurrent);
        tCurrent = nullptr;
        tThreadEnded = true;
    }
};
thread_local tThreadChunk tThreadOwner;

void* AllocateAlone(size_t size)
{
    if (size > std::numeric_limits<size_t>::max() - sizeof(tHeader))
        throw std::bad_alloc();
    auto* header = static_cast<tHeader*>(::operator new(size + sizeof(tHeader)));
    header->offset = 0;
    header->size = 0;
    return header + 1;
}

void* Carve(tChunk* chunk, size_t need, size_t rounded)
{
    char* at = chunk->next;
    chunk->next += need;
    ++chunk->handedOut;
    XMLPOOL_UNPOISON(at, need);
    auto* header = reinterpret_cast<tHeader*>(at);
    header->offset = static_cast<uint32_t>(at + sizeof(tHeader) - reinterpret_cast<char*>(chunk));
    header->size = static_cast<uint32_t>(rounded);
    return header + 1;
}

tChunk* NewChunk()
{
    if (tThreadEnded)
        return nullptr;
    tChunk* chunk = new (TakeChunkMemory()) tChunk;
    chunk->next = reinterpret_cast<char*>(chunk) + kFirstBlock;
    chunk->end = reinterpret_cast<char*>(chunk) + kChunkSize;
    XMLPOOL_POISON(chunk->next, kChunkSize - kFirstBlock);
    Retire(tCurrent);
    tCurrent = chunk;
    tThreadOwner.armed = true;
    return chunk;
}
// A large block, a full chunk or the first block of a thread.
[[gnu::noinline]] void* AllocateSlowly(size_t size)
{
    if (size > kLargest)
        return AllocateAlone(size);
    tChunk* chunk = NewChunk();
    if (!chunk)
        return AllocateAlone(size);
    const size_t rounded = RoundUp(size == 0 ? 1 : size);
    return Carve(chunk, rounded + sizeof(tHeader), rounded);
}
} // namespace

void* Allocate(size_t size)
{
    const size_t rounded = RoundUp(size == 0 ? 1 : size);
    const size_t need = rounded + sizeof(tHeader);
    tChunk* chunk = tCurrent;
    if (chunk && size <= kLargest && static_cast<size_t>(chunk->end - chunk->next) >= need)
        return Carve(chunk, need, rounded);
    return AllocateSlowly(size);
}

void Free(void* block) noexcept
{
    if (!block)
        return;
    const tHeader* header = static_cast<const tHeader*>(block) - 1;
    if (header->offset == 0)
    {
        ::operator delete(const_cast<tHeader*>(header));
        return;
    }
    auto* chunk = reinterpret_cast<tChunk*>(static_cast<char*>(block) - header->offset);
    // The header too, so that a second free of the block is reported.
    XMLPOOL_POISON(const_cast<tHeader*>(header), sizeof(tHeader) + header->size);
    if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
        ReleaseChunk(chunk);
}

} // namespace Brellik::Strings::XMLPool
