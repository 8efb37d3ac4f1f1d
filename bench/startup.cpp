// Start-up: the built game run headless to its first menu frame
// ("gloamrun /frametime:0.02 /frames:1"), as a player's start costs before the menu
// shows. The figure is the program's CPU time (all its threads, user and system)
// and its peak resident memory, taken from the operating system for each run.
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string GameProgram()
{
    // build/bench/bench_startup → build/game/gloamrun
    std::string path = Platform::GetProgramPath();
    path = path.substr(0, path.find_last_of('/'));
    path = path.substr(0, path.find_last_of('/'));
    return path + "/game/gloamrun";
}

struct tRun
{
    bool ok = false;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

tRun RunOnce(const std::string& program, const std::string& home)
{
    tRun run;
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0)
    {
        // Headless, and with a user folder of its own so no stored window size or
        // renderer choice of the machine's user changes the work.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(126);
        execl(program.c_str(), program.c_str(), "/frametime:0.02", "/frames:1", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return run;
}

void BM_StartToFirstMenuFrame(benchmark::State& state)
{
    const std::string program = GameProgram();
    if (access(program.c_str(), X_OK) != 0)
    {
        state.SkipWithError(("no game program at " + program).c_str());
        return;
    }
    char folder[] = "/tmp/vantor-bench-startup-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("cannot make a user folder");
        return;
    }
    // The first run makes the settings file, as a player's first start does; the
    // measured runs are the later starts.
    RunOnce(program, folder);
    std::vector<double> cpu;
    double peak = 0;
    for (auto _ : state)
    {
        const tRun run = RunOnce(program, folder);
        if (!run.ok)
        {
            state.SkipWithError("the game did not run to its first frame");
            break;
        }
        state.SetIterationTime(run.cpuSeconds);
        cpu.push_back(run.cpuSeconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (cpu.empty())
        return;
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_ms_median"] = cpu[cpu.size() / 2] * 1000.0;
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
