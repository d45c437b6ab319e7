// The riding ground with three bicycles ridden by the keyboard: the cost of a whole frame and the
// heap allocations a frame makes once the ride has settled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/scenes/RideTestScene.h"

namespace {

constexpr double kFrame = 0.02;

// The riding ground with its own bicycle and two more beside it, warmed up with the throttle held.
class Ride {
public:
    // `drawn`: every frame is also drawn, offscreen; `error()` says when that cannot be.
    Ride(int warmUpFrames, bool drawn) {
        engine::PreferencesStore::openInMemory();
        if (drawn) {
            auto& renderer = engine_.service<engine::Renderer>();
            error_ = renderer.openHeadless(480, 270);
            if (!error_.empty()) return;
            renderer.setRenderEveryFrame(true);
        }
        const std::string content = std::string(BIKESTUNT_SOURCE_DIR) + "/content";
        game::RideTestScene::Options options;
        options.sound = false;
        options.contentFolder = content;
        game::RideTestScene::build(options);
        player_ = engine::GameObject::findObjectOfType<game::BicycleController>();

        catalog_.Load(content + "/bicycles");
        game::BicycleFactory::Options other;
        other.tag = "Untagged";
        other.withStatus = false;
        game::BicycleFactory::Build(*catalog_.Find(6), {-3, 0, 0}, engine::Quat(1, 0, 0, 0), other);
        game::BicycleFactory::Build(*catalog_.Find(11), {3, 0, 0}, engine::Quat(1, 0, 0, 0), other);

        engine_.service<engine::Input>().simulateKeyDown(engine::Key::UpArrow);
        engine_.runFrames(warmUpFrames, kFrame);
    }
    ~Ride() { engine::PreferencesStore::close(); }

    // Steers now and then so the bicycles lean and turn, as a rider would. Returns the frame's
    // allocations, leaving out the scripted key presses (the test input queues them).
    uint64_t frame(int index) {
        engine::Input& input = engine_.service<engine::Input>();
        if (index % 100 == 0) input.simulateKeyDown(engine::Key::LeftArrow);
        if (index % 100 == 20) input.simulateKeyUp(engine::Key::LeftArrow);
        const bench::AllocationWindow window;
        engine_.runFrame(kFrame);
        return window.allocations();
    }

    const std::string& error() const { return error_; }
    float playerSpeed() const { return player_ ? glm::length(player_->rb->velocity()) : 0; }

private:
    engine::Engine engine_;
    game::BicycleCatalog catalog_;
    game::BicycleController* player_ = nullptr;
    std::string error_;
};

// Riding after a warm-up of `range(0)` frames: time per frame and heap allocations per
// frame. After the first second the landing routines are still adding up (each lasts 2.1 s) and
// the working lists are still growing to their largest; after five seconds they have.
void RideThreeBicycles(benchmark::State& state, bool drawn) {
    Ride ride(int(state.range(0)), drawn);
    if (!ride.error().empty()) {
        state.SkipWithError(ride.error().c_str());
        return;
    }
    int frame = 0;
    uint64_t allocations = 0;
    float fastest = 0;
    bench::AllocationCounter::beginTrace();
    for (auto _ : state) {
        allocations += ride.frame(frame++);
        fastest = std::max(fastest, ride.playerSpeed());
    }
    bench::AllocationCounter::endTrace();
    if (fastest < 2) state.SkipWithError("the bicycle did not ride");
    state.counters["allocs_per_frame"] = double(allocations) / double(frame);
    state.counters["top_speed"] = fastest;
}
void BM_RideThreeBicycles(benchmark::State& state) { RideThreeBicycles(state, false); }
BENCHMARK(BM_RideThreeBicycles)->Arg(50)->Arg(250)->Iterations(500)->Unit(benchmark::kMicrosecond);

// The same, drawn offscreen at 480 x 270 as well: the renderer's share of the allocations.
void BM_RideThreeBicyclesDrawn(benchmark::State& state) { RideThreeBicycles(state, true); }
BENCHMARK(BM_RideThreeBicyclesDrawn)->Arg(250)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
