// The asset loader with projects of growing size: reading the project into the
// registry, then reaching every entry by name and by index. Both must grow about
// linearly (n log n) with the number of entries, never quadratically.
#include "assets/XAssetLoader.h"
#include "text/XML.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// Builds one image-section group of count entries named Tile.(i*7919 % count), so names are
// written out of order while X keeps the write order. For count 500, entry 1 is named Tile.419.
// Every size in the range registered below has only the factors 2 and 5, which 7919 lacks, so each
// name Tile.0 ... Tile.(count-1) appears exactly once, as the look-up benchmark needs.
std::string Project(int count)
{
    std::string text = "<AssetProject><AssetGroup Type=\"ImageSection\">";
    for (int i = 0; i < count; ++i)
        text += "<Section Name=\"Tile." + std::to_string(i * 7919 % count) + "\" Image=\"Tiles\" X=\"" +
                std::to_string(i) + "\"/>";
    return text + "</AssetGroup></AssetProject>";
}

void BM_LoadProjectElement(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Parsing happens before the timed loop, so each iteration measures only LoadProjectElement
    // into a fresh loader.
    const std::string text = Project(count);
    Brellik::Strings::XML document;
    document.LoadFromMemory(text.data(), text.size());
    const Brellik::Strings::XMLElement* project = document.FindElement("AssetProject");
    for (auto _ : state)
    {
        Vantor::Asset::XAssetLoader loader;
        loader.LoadProjectElement(*project);
        // Asking for the count keeps the loaded result live, so the work is not dropped.
        benchmark::DoNotOptimize(loader.AssetCount(Vantor::Asset::AssetImageSection));
    }
    // SetComplexityN together with Complexity() lets the library fit the growth curve across the
    // sizes.
    state.SetComplexityN(count);
}
BENCHMARK(BM_LoadProjectElement)->RangeMultiplier(4)->Range(500, 32000)->Complexity();

void BM_LookUpEveryEntry(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string text = Project(count);
    Brellik::Strings::XML document;
    document.LoadFromMemory(text.data(), text.size());
    Vantor::Asset::XAssetLoader loader;
    loader.LoadProjectElement(*document.FindElement("AssetProject"));
    std::vector<std::string> names;
    // Names are requested in numeric order, unlike the scattered order in which they were loaded.
    for (int i = 0; i < count; ++i)
        names.push_back("Tile." + std::to_string(i));
    for (auto _ : state)
    {
        int found = 0;
        for (const std::string& name : names)
        {
            // Each entry is reached twice: through the index from FindIndex, and by name through
            // GetAsset. found counts the indices that resolve to an element.
            const int index = loader.FindIndex(Vantor::Asset::AssetImageSection, name);
            found += loader.GetElement(Vantor::Asset::AssetImageSection, index) != nullptr;
            benchmark::DoNotOptimize(loader.GetAsset(Vantor::Asset::AssetImageSection, name));
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_LookUpEveryEntry)->RangeMultiplier(4)->Range(500, 32000)->Complexity();
} // namespace

BENCHMARK_MAIN();
