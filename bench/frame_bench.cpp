// Milliseconds per frame of the whole display path, drawing every shape of every
// marker with GLUT (plain) against the cached, culled path the viewer ships.
#include "scene.h"
#include "viewer_state.h"
#include "support/gl_window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <benchmark/benchmark.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <string>
#include <tuple>

namespace {

// A frame is done when the X server has taken the swapped image; without the round
// trip, fast frames queue work in the server that slows down whatever runs next.
void presentAndWait()
{
    glFinish();
    XSync(glXGetCurrentDisplay(), False);
}

// Seconds for one whole frame by one path, presented.
double timedFrame(ScenePath path)
{
    setScenePath(path);
    const auto start = std::chrono::steady_clock::now();
    display();
    presentAndWait();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Plain and cached frames take turns, so both see the same machine load; the
// iteration time is the pair.
void frames(benchmark::State& state)
{
    resetViewerState();
    AmountSphere = static_cast<int>(state.range(0));
    functionFlag = static_cast<int>(state.range(1));
    timedFrame(ScenePath::Plain);
    timedFrame(ScenePath::Cached); // builds the cache
    double plain = 0, cached = 0;
    for (auto _ : state) {
        const double p = timedFrame(ScenePath::Plain);
        const double c = timedFrame(ScenePath::Cached);
        plain += p;
        cached += c;
        state.SetIterationTime(p + c);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain * 1000 / n;
    state.counters["cached_ms"] = cached * 1000 / n;
    state.counters["speedup"] = plain / cached;
    state.SetLabel(functionFlag ? "wire" : "solid");
}

BENCHMARK(frames)
    ->ArgNames({"size", "wire"})
    ->ArgsProduct({{1, 5, 9, 11}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Keeps each run's time per frame so the two paths can be set side by side.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the table takes their median.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            int size = 0, wire = 0;
            std::sscanf(run.benchmark_name().c_str(), "frames/size:%d/wire:%d", &size, &wire);
            rows[{size, wire}] = {run.counters.at("plain_ms"), run.counters.at("cached_ms"),
                                  run.counters.at("speedup")};
        }
    }
    void printTable() const
    {
        std::printf("\n| lattice | spheres | plain ms/frame | shipped ms/frame | speed-up |\n");
        std::printf("|---|---|---:|---:|---:|\n");
        for (const auto& [key, row] : rows) {
            const auto [size, wire] = key;
            std::printf("| %dx%dx%d | %s | %.1f | %.1f | %.2fx |\n", size, size, size,
                        wire ? "wire" : "solid", row[0], row[1], row[2]);
        }
    }

private:
    std::map<std::tuple<int, int>, std::array<double, 3>> rows;
};

} // namespace

int main(int argc, char** argv)
{
    // Mesa allocates and frees vertex buffers on every draw. Left alone, glibc may
    // start handing that memory back to the kernel after one benchmark, and every
    // later one then pays page faults on each draw: up to four times the frame time,
    // depending only on the order the benchmarks ran in. Keep freed memory instead.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);

    openTestWindow(640, 480);
    benchmark::AddCustomContext("GL_RENDERER",
                                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    benchmark::AddCustomContext("GL_VERSION",
                                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return 0;
}
