// Milliseconds per frame of the whole display path: drawing every shape of every
// marker with GLUT (plain) against the cached, culled path the viewer ships; and the
// shipped path on a screen of scale 2 against scale 1.
#include "scene.h"
#include "screen.h"
#include "viewer_state.h"
#include "window.h"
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

// Two frames drawn in turn, so that both see the same machine load: their times a
// frame in counters first and second, and the first's over the second's in ratio; the
// iteration time is the pair.
template <typename First, typename Second>
void inTurn(benchmark::State& state, First first, Second second,
            const std::array<const char*, 3>& counters)
{
    double a = 0, b = 0;
    for (auto _ : state) {
        const double x = first();
        const double y = second();
        a += x;
        b += y;
        state.SetIterationTime(x + y);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[counters[0]] = a * 1000 / n;
    state.counters[counters[1]] = b * 1000 / n;
    state.counters[counters[2]] = a / b;
    state.SetLabel(functionFlag ? "wire" : "solid");
}

// Plain and cached frames.
void frames(benchmark::State& state)
{
    resetViewerState();
    AmountSphere = static_cast<int>(state.range(0));
    functionFlag = static_cast<int>(state.range(1));
    timedFrame(ScenePath::Plain);
    timedFrame(ScenePath::Cached); // builds the cache
    inTurn(
        state, [] { return timedFrame(ScenePath::Plain); },
        [] { return timedFrame(ScenePath::Cached); }, {"plain_ms", "cached_ms", "speedup"});
}

BENCHMARK(frames)
    ->ArgNames({"size", "wire"})
    ->ArgsProduct({{1, 5, 9, 11}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The shipped path on a screen of scale 2 (its window 1280 by 960, the credits line's
// font pixels 2 by 2) and of scale 1, each the second frame at its size.
void scales(benchmark::State& state)
{
    resetViewerState();
    AmountSphere = static_cast<int>(state.range(0));
    functionFlag = static_cast<int>(state.range(1));
    const auto frameAt = [](double scale) {
        openTestWindow(windowPixels(windowWidth, scale), windowPixels(windowHeight, scale));
        setScreenScale(scale);
        timedFrame(ScenePath::Cached); // the first at a new size pays for its buffers
        return timedFrame(ScenePath::Cached);
    };
    frameAt(2);
    frameAt(1);
    inTurn(
        state, [&] { return frameAt(2); }, [&] { return frameAt(1); },
        {"scale2_ms", "scale1_ms", "ratio"});
    setScreenScale(1);
    openTestWindow(windowWidth, windowHeight);
}

BENCHMARK(scales)
    ->ArgNames({"size", "wire"})
    ->ArgsProduct({{1, 5, 11}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same frame with its credits line as GLUT's bitmaps (the viewer's own at scale 1)
// and as its font's lit bits drawn as squares (the viewer's own at any other scale, here
// at a scale a hair over 1, whose squares stand on the very pixels of scale 1's): in
// one process, each frame's time from the start of its drawing to its presentation.
double creditsFrame(bool bitmap)
{
    setScreenScale(bitmap ? 1 : 1 + 1e-9);
    const auto start = std::chrono::steady_clock::now();
    display();
    presentAndWait();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void credits(benchmark::State& state)
{
    resetViewerState();
    AmountSphere = static_cast<int>(state.range(0));
    functionFlag = static_cast<int>(state.range(1));
    setScenePath(ScenePath::Cached);
    creditsFrame(true);
    creditsFrame(false);
    inTurn(
        state, [] { return creditsFrame(true); }, [] { return creditsFrame(false); },
        {"bitmap_ms", "squares_ms", "ratio"});
    setScreenScale(1);
}

BENCHMARK(credits)
    ->ArgNames({"size", "wire"})
    ->ArgsProduct({{1, 5}, {0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Keeps each run's times per frame so that the two ways can be set side by side, a
// table a benchmark.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the table takes their median.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            char family[16] = {};
            int size = 0, wire = 0;
            std::sscanf(run.benchmark_name().c_str(), "%15[a-z]/size:%d/wire:%d", family, &size, &wire);
            // Each family's two ways and their ratio, by its counters' names.
            static const std::map<std::string, std::array<const char*, 3>> counters = {
                {"frames", {"plain_ms", "cached_ms", "speedup"}},
                {"scales", {"scale1_ms", "scale2_ms", "ratio"}},
                {"credits", {"bitmap_ms", "squares_ms", "ratio"}},
            };
            const auto& names = counters.at(family);
            rows[family][{size, wire}] = {run.counters.at(names[0]), run.counters.at(names[1]),
                                          run.counters.at(names[2])};
        }
    }
    void printTable(const std::string& family, const char* heading) const
    {
        if (!rows.count(family))
            return;
        std::printf("\n%s\n|---|---|---:|---:|---:|\n", heading);
        for (const auto& [key, row] : rows.at(family)) {
            const auto [size, wire] = key;
            std::printf("| %dx%dx%d | %s | %.1f | %.1f | %.2fx |\n", size, size, size,
                        wire ? "wire" : "solid", row[0], row[1], row[2]);
        }
    }

private:
    std::map<std::string, std::map<std::tuple<int, int>, std::array<double, 3>>> rows;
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
    reporter.printTable("frames",
                        "| lattice | spheres | plain ms/frame | shipped ms/frame | speed-up |");
    reporter.printTable("scales", "| lattice | spheres | scale 1 ms/frame | scale 2 ms/frame | scale 2 / 1 |");
    reporter.printTable("credits", "| lattice | spheres | bitmap line ms/frame | squares ms/frame | "
                                   "bitmap / squares |");
    benchmark::Shutdown();
    return 0;
}
