// What filling a tree control costs: a few thousand nodes, flat and as a tree of
// expanded parents with children. The complexity figure shows whether insertion
// stays linear in the number of nodes (BigO should read N, not N^2).
#include "gui/GUITreeCtrl.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
void BM_TreeInsertFlat(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
    {
        GUITreeCtrl tree(0, 0, 200, 400, 1);
        for (int32_t i = 0; i < count; ++i)
            benchmark::DoNotOptimize(tree.InsertNode(nullptr, "node", i));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TreeInsertFlat)->RangeMultiplier(2)->Range(1000, 8000)->Complexity();

// Parents of 20 children each, every parent expanded as it is made.
void BM_TreeInsertExpandedParents(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
    {
        GUITreeCtrl tree(0, 0, 200, 400, 1);
        GUI::tTreeNode* parent = nullptr;
        for (int32_t i = 0; i < count; ++i)
        {
            if (i % 21 == 0)
            {
                parent = tree.InsertNode(nullptr, "parent", i);
                tree.Expand(parent);
            }
            else
                benchmark::DoNotOptimize(tree.InsertNode(parent, "child", i));
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TreeInsertExpandedParents)->RangeMultiplier(2)->Range(1000, 8000)->Complexity();
} // namespace

BENCHMARK_MAIN();
