// What a mission costs: the time to build its scene, the triangles drawn per frame after culling
// along the whole track at the environment's view distance, and the peak memory of a process
// that has one mission loaded and drawn. Each is measured per environment on its longest mission.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/level/LevelReader.h"
#include "game/level/LevelScene.h"
#include "game/level/TrackPath.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";
// Mission index used for all three environments, so the memory, build and triangle figures
// describe the same missions.
constexpr int kHeaviest = 7;

// Builds the mission and rides a camera along it, drawing a frame every 25 m; the worst frame.
uint64_t MostTrianglesAlongTrack(int map, int mission, int& frames) {
    // An Engine must be alive before this is called. A return of 0 stands for failure to open a
    // surface, build the scene or load the level, and the callers report it as an error.
    auto& renderer = engine::Engine::current().service<engine::Renderer>();
    // openHeadless returns an error text, so an empty string means success; a surface that is
    // already open is reused.
    if (!renderer.hasSurface() && !renderer.openHeadless(1280, 720).empty()) return 0;
    renderer.quality().setLevel(3);
    const auto built = game::LevelScene::Build(map, mission, kContent);
    game::ContentError error;
    // Build fills the scene, while this second load supplies the track description that the camera
    // path is made from.
    const auto level = game::LevelScene::Load(kContent, map, mission, error);
    if (!built.error.empty() || !level) return 0;
    const game::TrackPath path(level->track);
    engine::GameObject& eye = engine::GameObject::create("Main Camera");
    eye.setTag("MainCamera");
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setFieldOfView(60);
    // The far plane is the environment's own view distance, so the triangle count reflects what
    // culling leaves in play.
    camera.setClipPlanes(0.2f, game::LevelGenerator::ViewDistance(map));
    uint64_t most = 0;
    frames = 0;
    // A 1000 m track gives 40 frames, at 0, 25 and so on to 975 m; the end point itself is not
    // drawn.
    for (float d = 0; d < path.length(); d += 25) {
        const auto f = path.frameAt(d);
        // A chase view: 3 m behind the track point and 2.6 m above it, looking at a point 14 m
        // further on.
        eye.transform().setPosition(f.center + engine::Vec3(0, 2.6f, 0) - f.forward * 3.0f);
        eye.transform().lookAt(path.frameAt(d + 14).center + engine::Vec3(0, 0.8f, 0));
        renderer.renderToImage();
        most = std::max<uint64_t>(most, renderer.stats().triangles);
        ++frames;
    }
    return most;
}

void BM_PeakMemoryWithMission(benchmark::State& state) {
    const int map = int(state.range(0));
    long peakKb = 0;
    for (auto _ : state) {
        // A fresh process per environment, so one environment's peak does not hide another's.
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        // This process creates no Engine of its own in this benchmark; the child builds one,
        // measures itself and sends a single long back through the pipe.
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            long kb = 0;
            {
                engine::Engine engine;
                int frames = 0;
                // On failure kb stays 0 and is still sent, which the parent turns into the error
                // below.
                if (MostTrianglesAlongTrack(map, kHeaviest, frames) > 0) {
                    // Read while the engine and its mission are still alive. The value is the
                    // process's high-water mark, so it covers building as well as drawing.
                    rusage usage{};
                    getrusage(RUSAGE_SELF, &usage);
                    kb = usage.ru_maxrss;
                }
            }
            if (write(pipeEnds[1], &kb, sizeof kb) != sizeof kb) _exit(1);
            // _exit skips the exit handlers and stream flushing inherited from the parent, which
            // could otherwise print buffered benchmark output twice.
            _exit(0);
        }
        // The parent must drop its write end first: if the child dies without writing, the read
        // then returns 0 instead of waiting for ever.
        close(pipeEnds[1]);
        if (read(pipeEnds[0], &peakKb, sizeof peakKb) != sizeof peakKb) peakKb = 0;
        close(pipeEnds[0]);
        // Reaps the child, so that no zombie process is left behind.
        waitpid(child, nullptr, 0);
    }
    if (peakKb == 0) state.SkipWithError("the mission could not be built and drawn");
    // Linux reports ru_maxrss in kilobytes, so 512000 becomes 500 MB.
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.SetLabel(game::LevelScene::MapStem(map));
}
BENCHMARK(BM_PeakMemoryWithMission)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BuildMissionScene(benchmark::State& state) {
    const int map = int(state.range(0));
    for (auto _ : state) {
        // Creating and destroying the engine happens with the clock stopped; the clock runs just
        // across Build.
        state.PauseTiming();
        {
            engine::Engine engine;
            state.ResumeTiming();
            const auto built = game::LevelScene::Build(map, kHeaviest, kContent);
            benchmark::DoNotOptimize(built.marks);
            state.PauseTiming();
            if (!built.error.empty()) state.SkipWithError(built.error.c_str());
        }
        // The clock has to be running again when the iteration ends, to balance the pause above.
        state.ResumeTiming();
    }
    state.SetLabel(game::LevelScene::MapStem(map));
}
BENCHMARK(BM_BuildMissionScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_TrianglesDrawnAlongTrack(benchmark::State& state) {
    const int map = int(state.range(0));
    uint64_t most = 0;
    int frames = 0;
    for (auto _ : state) {
        engine::Engine engine;
        // Overwritten, not summed, by each iteration; the registration asks for one.
        most = MostTrianglesAlongTrack(map, kHeaviest, frames);
    }
    if (most == 0) state.SkipWithError("nothing was drawn");
    state.counters["triangles_max"] = double(most);
    state.counters["frames"] = frames;
    state.SetLabel(game::LevelScene::MapStem(map));
}
BENCHMARK(BM_TrianglesDrawnAlongTrack)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
