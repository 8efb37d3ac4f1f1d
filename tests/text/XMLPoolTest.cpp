#include "text/XMLPool.h"
#include "text/XML.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Brellik::Strings::XML;
using Brellik::Strings::XMLElement;
namespace XMLPool = Brellik::Strings::XMLPool;

namespace
{
struct tBlock
{
    unsigned char* at;
    size_t size;
    unsigned char fill;
};

// Every block still holds its own fill pattern.
void ExpectIntact(const std::vector<tBlock>& blocks)
{
    for (const tBlock& block : blocks)
    {
        for (size_t i = 0; i < block.size; ++i)
        {
            ASSERT_EQ(block.at[i], block.fill) << "block of " << block.size << " bytes, byte " << i;
        }
    }
}

// Allocates blocks of every size, keeps every keepEvery-th, frees the rest and
// allocates again.
void ExerciseBlocks(size_t keepEvery)
{
    const size_t sizes[] = {0, 1, 7, 8, 9, 144, 1000, 4095, 4096, 4097, 16384, 100000};
    std::vector<tBlock> blocks;
    for (int round = 0; round < 300; ++round)
    {
        for (size_t size : sizes)
        {
            auto* at = static_cast<unsigned char*>(XMLPool::Allocate(size));
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % XMLPool::kAlignment, 0u) << size;
            const auto fill = static_cast<unsigned char>(blocks.size() * 7 + 1);
            std::memset(at, fill, size);
            blocks.push_back({at, size, fill});
        }
    }
    ExpectIntact(blocks);
    std::vector<tBlock> kept;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        if (i % keepEvery == 0)
            kept.push_back(blocks[i]);
        else
            XMLPool::Free(blocks[i].at);
    }
    // New blocks may reuse emptied chunks; they must not land on a kept block.
    std::vector<tBlock> fresh;
    for (int i = 0; i < 2000; ++i)
    {
        auto* at = static_cast<unsigned char*>(XMLPool::Allocate(200));
        std::memset(at, 0xEE, 200);
        fresh.push_back({at, 200, 0xEE});
    }
    ExpectIntact(kept);
    ExpectIntact(fresh);
    for (const tBlock& block : kept)
        XMLPool::Free(block.at);
    for (const tBlock& block : fresh)
        XMLPool::Free(block.at);
    XMLPool::Free(nullptr);
}
} // namespace

// Sizes around the chunk's edges and the quarter-chunk limit. Some blocks are kept
// and the rest freed, which empties chunks (reused at once) while others hold a
// few or a single survivor each.
TEST(XMLPool, BlocksAreAlignedSeparateAndKeepTheirContent)
{
    for (size_t keepEvery : {3, 250})
    {
        SCOPED_TRACE(keepEvery);
        ExerciseBlocks(keepEvery);
    }
}

// A tree read on one thread is freed on another after the first has ended, and
// one of its elements outlives the document it came from.
TEST(XMLPool, ElementsOutliveTheirThreadAndDocument)
{
    std::unique_ptr<XML> document;
    std::unique_ptr<XMLElement> detached;
    std::thread reader(
        [&]
        {
            std::string text = "<r>";
            for (int i = 0; i < 3000; ++i)
                text += "<e n=\"value number " + std::to_string(i) + " &amp; more\"/>";
            text += "</r>";
            document = std::make_unique<XML>();
            ASSERT_TRUE(document->LoadFromMemory(text.data(), text.size()));
            detached = document->Root().FirstChild()->Children()[2999]->Clone();
        });
    reader.join();
    ASSERT_TRUE(document && detached);
    const XMLElement* top = document->Root().FirstChild();
    ASSERT_EQ(top->Children().size(), 3000u);
    EXPECT_EQ(top->Children()[1234]->GetAttribute("n"), "value number 1234 & more");
    document.reset();
    // Another document takes the chunks the first one left.
    XML other;
    const std::string filler(200, 'x');
    std::string text = "<r>";
    for (int i = 0; i < 3000; ++i)
        text += "<f v=\"" + filler + "\"/>";
    text += "</r>";
    ASSERT_TRUE(other.LoadFromMemory(text.data(), text.size()));
    EXPECT_EQ(detached->GetName(), "e");
    EXPECT_EQ(detached->GetAttribute("n"), "value number 2999 & more");
}
