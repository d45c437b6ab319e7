// Frame time of a race-sized scene headless at 1280×720 (1 km² of terrain, 3,000 instanced props,
// three bicycles, shadows and fog), and process start to the first presented frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/scenes/showcase/RenderShowcase.h"

// Times frames drawn to a headless surface, with glFinish before the clock is read so that the
// GPU's share counts. The scene and sky benchmarks open the surface, run three untimed frames,
// then hand their own clock readings to the library. The start-up benchmark instead runs this
// program again with a flag and the write end of a pipe. main sends that flag to firstFrameChild,
// which writes back the moment its frame finished, and the parent subtracts the moment it spawned
// the child.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

game::RenderShowcase::Options raceSized() {
    game::RenderShowcase::Options o;
    o.terrainSize = 1000;  // 1 km²
    o.terrainCells = 125;  // 8 m squares
    o.props = 3000;
    o.bicycles = 3;
    return o;
}

// Takes a copy, so sorting leaves the caller's order alone. The index is p times the size, cut
// down to a whole number: of ten values, 0.5 gives index 5 (the sixth smallest) and 0.9 gives
// index 9. The cap keeps p = 1 on the last value. v must hold at least one value, as size() - 1
// wraps round on an empty one.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_RaceSceneFrame(benchmark::State& state) {
    engine::Engine e;
    auto& r = e.service<engine::Renderer>();
    if (auto error = r.openHeadless(1280, 720); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Set ahead of the untimed frames, so what they prepare belongs to the level being measured.
    r.quality().setLevel(int(state.range(0)));
    auto& camera = game::RenderShowcase::build(raceSized());
    const engine::Vec3 start = camera.transform().position();
    r.setRenderEveryFrame(true);
    e.runFrames(3, 1.0 / 60.0);  // uploads
    // Waits for the warm-up's GPU work, which would otherwise run on into the first timed frame.
    glFinish();
    std::vector<double> frames, issue;
    // Drives the camera's offset: 0 to 99.5 along z in steps of 0.5, then back to the start at
    // frame 200.
    int frame = 0;
    for (auto _ : state) {
        // The camera rides along the track, so culling and the shadow fit change every frame.
        camera.transform().setPosition(start + engine::Vec3(0, 0, float(frame++ % 200) * 0.5f));
        const auto t0 = Clock::now();
        e.runFrame(1.0 / 60.0);
        // GL calls may return before the GPU has done the work; without this wait the clock would
        // stop too early.
        glFinish();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        frames.push_back(seconds * 1000);
        issue.push_back(r.stats().cpuMilliseconds);
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p90_ms"] = percentile(frames, 0.9);
    state.counters["issue_ms"] = percentile(issue, 0.5);
    // Read once after the loop, so these two describe the last frame and are not averages like a
    // rate over the run.
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["triangles"] = double(r.stats().triangles);
}
BENCHMARK(BM_RaceSceneFrame)
    ->Arg(3)
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("quality")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

// The floor under the figures above: a camera that draws only the sky.
void BM_SkyOnlyFrame(benchmark::State& state) {
    engine::Engine e;
    auto& r = e.service<engine::Renderer>();
    if (auto error = r.openHeadless(1280, 720); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& cam = engine::GameObject::create("Camera").addComponent<engine::Camera>();
    // With argument 1 a plain colour replaces the sky, so the gap between the two results is the
    // sky's own cost.
    if (state.range(0)) cam.setClearFlags(engine::ClearFlags::SolidColor);
    r.setRenderEveryFrame(true);
    e.runFrames(3, 1.0 / 60.0);
    glFinish();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        e.runFrame(1.0 / 60.0);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_SkyOnlyFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("solid")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// The child: everything a run does before its first frame is on screen, then the time it happened.
int firstFrameChild(int fd) {
    engine::Engine e;
    auto& r = e.service<engine::Renderer>();
    if (!r.openHeadless(1280, 720).empty()) return 1;
    game::RenderShowcase::build(raceSized());
    r.setRenderEveryFrame(true);
    // No warm-up here: uploads and other first-use work are part of what a player waits for.
    e.runFrame(1.0 / 60.0);
    glFinish();
    // The raw steady clock reading can be compared with the parent's because on Linux this clock
    // is shared by the processes of one machine.
    const double at = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    if (write(fd, &at, sizeof at) != sizeof at) return 1;
    close(fd);
    _exit(0);  // the measurement ends at the frame; teardown is not part of it
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        char self[] = "/proc/self/exe";
        char flag[] = "--first-frame-child";
        // argv wants writable, null-terminated text, so the descriptor number is copied into a
        // buffer that outlives the spawn call.
        std::vector<char> fdText(fd.begin(), fd.end());
        fdText.push_back(0);
        char* argv[] = {self, flag, fdText.data(), nullptr};
        // Read before the spawn, so creating the process and loading the program count too.
        const double started = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        pid_t pid = 0;
        // With no file actions the child inherits the pipe under the same descriptor numbers,
        // which is why passing the number as text is enough.
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("spawn");
            return;
        }
        // The parent's write end must be closed before the read. If the child exits without
        // writing, the read then returns 0; with this end still open it would block for good.
        close(fds[1]);
        double at = 0;
        const bool ok = read(fds[0], &at, sizeof at) == sizeof at;
        close(fds[0]);
        int status = 0;
        // Reaps the child before the result is judged, so a failed run leaves no zombie either.
        waitpid(pid, &status, 0);
        if (!ok) {
            state.SkipWithError("the child drew no frame");
            return;
        }
        runs.push_back((at - started) * 1000);
        state.SetIterationTime(at - started);
    }
    state.counters["median_ms"] = percentile(runs, 0.5);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    // Tested before the library is initialised, so the child's start-up time holds none of the
    // library's set-up. The count of 3 matches the argv built by the parent.
    if (argc == 3 && std::strcmp(argv[1], "--first-frame-child") == 0) return firstFrameChild(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
