// Bicycle figures: the whole fixed step (every component's fixed step and the physics step) with
// three bicycles riding over ground with kickers and ramps, and building one bicycle from its
// template with its model.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Loaded on first use and then shared; both benchmarks first call it before their timed loops, so
// reading the files is not measured.
const game::BicycleCatalog& Catalog() {
    static const game::BicycleCatalog catalog = [] {
        game::BicycleCatalog c;
        c.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles");
        return c;
    }();
    return catalog;
}

// Adds a collider but no rigid body, so the box is fixed ground.
void Box(const Vec3& centre, const Vec3& size, const Quat& rotation = Quat(1, 0, 0, 0)) {
    GameObject& g = GameObject::create("Ground");
    g.transform().setPositionAndRotation(centre, rotation);
    g.addComponent<BoxCollider>().setSize(size);
}

// Ground with a kicker and a ramp in each lane every 40 m.
void BuildGround() {
    // Centred half a metre down with a height of 1, so its top lies at y = 0; it spans z from -100
    // to 1100.
    Box(Vec3(0, -0.5f, 500), Vec3(1200, 1, 1200));
    // Rows at z = 30, 70 and so on up to 990 make 25 rows of three boxes, 75 in all.
    for (float z = 30; z < 1000; z += 40)
        for (float x : {-4.0f, 0.0f, 4.0f}) Box(Vec3(x, 0, z), Vec3(2.5f, 1.2f, 4), rotation::euler(-12, 0, 0));
}

// Marks the start of each fixed step: created before the bicycles, so it runs first.
class StepClock : public Component {
public:
    // Read by the benchmark's PhysicsStep hook to get the time since the step began.
    Clock::time_point started;
    void fixedUpdate() override { started = Clock::now(); }
};

void BM_FixedStepThreeBicycles(benchmark::State& state) {
    // Keeps the stored values in memory for the benchmark. The inner block makes the engine go
    // away before the store is closed.
    PreferencesStore::openInMemory();
    {
        Engine engine;
        auto& clock = GameObject::create("Clock").addComponent<StepClock>();
        BuildGround();
        for (int i = 0; i < 3; ++i) {
            game::BicycleFactory::Options options;
            options.name = "Bicycle" + std::to_string(i);
            // Takes catalogue entries 0, 6 and 12 and places them at x = -4, 0 and 4, in line with
            // the ramps.
            game::BicycleFactory::Build(*Catalog().Find(i * 6), Vec3(float(i - 1) * 4, 0, 0), Quat(1, 0, 0, 0),
                                        options);
        }
        double stepSeconds = 0;
        engine.loop().addHook(FramePhase::PhysicsStep, [&] {
            // Overwrites instead of adding, so the loop below reads the latest step's time.
            stepSeconds = std::chrono::duration<double>(Clock::now() - clock.started).count();
        });
        // Never released, so the key stays held through the warm-up and the measured frames.
        engine.service<Input>().simulateKeyDown(Key::UpArrow);
        // 100 frames of 0.02 s give two simulated seconds of riding before timing starts.
        engine.runFrames(100, 0.02);  // up to speed first
        for (auto _ : state) {
            const auto frameStart = Clock::now();
            engine.runFrame(0.02);
            const double frame = std::chrono::duration<double>(Clock::now() - frameStart).count();
            // The reported time is the fixed step alone; the whole frame goes into the frame_us
            // counter.
            state.SetIterationTime(stepSeconds);
            state.counters["frame_us"] += frame * 1e6;
        }
        // Turns the sum gathered in the loop into a mean per frame.
        state.counters["frame_us"] /= double(state.iterations());
        const auto* lead = GameObject::find("Bicycle1")->getComponent<game::BicycleController>();
        state.counters["speed"] = glm::length(lead->rb->velocity());
    }
    PreferencesStore::close();
}
// A fixed count makes each repetition ride the same 2000 × 0.02 = 40 simulated seconds, whatever
// the machine's speed.
BENCHMARK(BM_FixedStepThreeBicycles)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BuildOneBicycle(benchmark::State& state) {
    PreferencesStore::openInMemory();
    {
        Engine engine;
        Box(Vec3(0, -0.5f, 0), Vec3(60, 1, 60));
        const game::BicycleTemplate& bicycle = *Catalog().Find(int(state.range(0)));
        // Without this untimed build, the first iteration would also pay for making the meshes.
        game::BicycleFactory::Build(bicycle, Vec3(0), Quat(1, 0, 0, 0));  // the template's meshes, made once
        for (auto _ : state) {
            auto& c = game::BicycleFactory::Build(bicycle, Vec3(0), Quat(1, 0, 0, 0));
            state.PauseTiming();
            GameObject::destroy(&c.gameObject());
            // A frame of zero length completes the removal without advancing time, so bicycles do
            // not pile up at the same spot; the pause keeps this out of the figure.
            engine.runFrame(0.0);
            state.ResumeTiming();
        }
    }
    PreferencesStore::close();
}
// The arguments are catalogue indices, so two different bicycles are measured separately.
BENCHMARK(BM_BuildOneBicycle)->Arg(0)->Arg(15)->Unit(benchmark::kMicrosecond);

}  // namespace
