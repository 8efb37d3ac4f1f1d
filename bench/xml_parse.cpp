// XML reader throughput on two generated 10 MB documents: an asset project (many
// <Asset .../> elements with attributes, grouped as the real project is) and one
// chain of nested elements (the worst case for depth handling).
#include "io/MemoryStream.h"
#include "text/XML.h"

#include <benchmark/benchmark.h>

#include <string>

using Brellik::Strings::XML;

namespace
{
// Generates two XML documents of about 10 MiB and times loading each from memory: an asset project
// of many attribute-laden elements in groups, and one long chain of nested elements. Each
// benchmark builds its document once, then Parse reloads it every iteration and reports throughput
// in bytes.
constexpr size_t kTargetSize = 10u << 20;

std::string MakeAssetProject()
{
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- generated -->\r\n<AssetProject>\r\n";
    // The size is checked only between groups, so the document overshoots the target by up to one
    // group of 200 assets.
    for (int group = 0; doc.size() < kTargetSize; ++group)
    {
        doc += "  <AssetGroup Type=\"ImageSection\" Name=\"Group" + std::to_string(group) + "\">\r\n";
        for (int i = 0; i < 200; ++i)
        {
            // Assets form a 20-column grid of 40-pixel cells, so asset 45 gets X 200 and Y 80.
            doc += "    <Asset Name=\"Tile.Floor.G" + std::to_string(group) + "_" + std::to_string(i) +
                   "\" Image=\"Tiles\" X=\"" + std::to_string(i % 20 * 40) + "\" Y=\"" + std::to_string(i / 20 * 40) +
                   "\" W=\"40\" H=\"40\" Flags=\"0\" Caption=\"Gravel &amp; stone\"/>\r\n";
        }
        doc += "  </AssetGroup>\r\n";
    }
    doc += "</AssetProject>\r\n";
    return doc;
}

std::string MakeDeepNesting()
{
    const std::string open = "<node depth=\"1\">";
    const std::string close = "</node>";
    // The open tag is 16 characters and the close tag 7, so 10485760 / 23 gives 455902 levels.
    const size_t levels = kTargetSize / (open.size() + close.size());
    std::string doc;
    doc.reserve(levels * (open.size() + close.size()) + 16);
    for (size_t i = 0; i < levels; ++i)
        doc += open;
    doc += "leaf";
    for (size_t i = 0; i < levels; ++i)
        doc += close;
    return doc;
}

void Parse(benchmark::State& state, const std::string& doc)
{
    for (auto _ : state)
    {
        // Each iteration builds a fresh stream and XML object, so no tree carries over and setup
        // cost is part of the timing.
        MemoryStream stream;
        stream.Open(doc.data(), static_cast<uint32_t>(doc.size()), IIOStream::OpenRead);
        XML xml;
        if (!xml.Load(stream))
            state.SkipWithError("document did not parse");
        benchmark::DoNotOptimize(xml.Root().FirstChild());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}

void BM_XmlAssetProject(benchmark::State& state)
{
    static const std::string doc = MakeAssetProject();
    Parse(state, doc);
}

void BM_XmlDeepNesting(benchmark::State& state)
{
    static const std::string doc = MakeDeepNesting();
    Parse(state, doc);
}
} // namespace

BENCHMARK(BM_XmlAssetProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlDeepNesting)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
