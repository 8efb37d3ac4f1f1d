// What diagnostics and events cost in a frame: log calls without a viewer (the
// usual case: one file-status look-up, no formatting), the same with a capture
// hook (formatting included), and one frame's worth of queued named events.
#include "core/EventQueue.h"
#include "core/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// An empty private runtime folder, so that no viewer a developer runs takes part.
struct EmptyRuntimeFolder
{
    EmptyRuntimeFolder()
    {
        char pattern[] = "/tmp/vantor-bench-run-XXXXXX";
        if (mkdtemp(pattern))
        {
            folder = pattern;
            setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        }
    }
    ~EmptyRuntimeFolder()
    {
        if (!folder.empty())
            rmdir(folder.c_str());
    }
    std::string folder;
};

void BM_LogErrorWithoutViewer(benchmark::State& state)
{
    EmptyRuntimeFolder runtime;
    for (auto _ : state)
        benchmark::DoNotOptimize(LogError("XFrameApp::Font Font %s not found", "GUI"));
}
BENCHMARK(BM_LogErrorWithoutViewer);

void BM_LogInfoWithCapture(benchmark::State& state)
{
    EmptyRuntimeFolder runtime;
    size_t bytes = 0;
    Brellik::Debug::SetLogCapture(
        [](void* context, const char* text) { *static_cast<size_t*>(context) += 1 + text[0]; }, &bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(LogInfo("Event %s not found (%d Events registered)", "App.ChangeState", 12));
    Brellik::Debug::SetLogCapture(nullptr, nullptr);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_LogInfoWithCapture);

class CountingListener : public IGlobalEventListener
{
public:
    void ProcessEvent(const tGlobalEvent& event) override { sum += event.Param1; }
    intptr_t sum = 0;
};

// Posting state.Range(0) events to 8 listeners and delivering them.
void BM_EventQueueFrame(benchmark::State& state)
{
    EventQueue queue;
    int id = queue.RegisterEvent("App.ChangeState");
    CountingListener listeners[8];
    for (CountingListener& l : listeners)
        queue.AddListener(&l);
    for (auto _ : state)
    {
        for (int64_t i = 0; i < state.range(0); ++i)
            queue.PostEvent("App.ChangeState", i, 0, 0, 0);
        queue.ProcessEvents();
    }
    queue.UnregisterEvent(id);
    benchmark::DoNotOptimize(listeners[7].sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventQueueFrame)->Arg(4)->Arg(64);
} // namespace

BENCHMARK_MAIN();
