/*
 * Checks in which order components receive their lifecycle calls and how the frame loop turns
 * frame time into fixed steps, hooks and updates. A table of scenarios each drives a new engine
 * and compares the log its recorder filled with the expected list; the later tests count calls per
 * phase, log from hooks, or look objects up by name, tag and type. Recorders and hooks write to a
 * log they hold by reference, so tests declare that log before the engine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/core/Recorder.h"

using engine::Engine;
using engine::GameObject;
using Log = std::vector<std::string>;

namespace {

// One scenario: `act` drives the engine and `expected` must equal the entire log, so a scenario
// that wants its setup calls left out clears the log part way. The name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct LifecycleCase {
    const char* name;
    std::function<void(Engine&, Log&)> act;
    Log expected;
};

// GoogleTest finds this through argument-dependent lookup and prints the name in messages; without
// it a failing case would show as raw bytes.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class Lifecycle : public testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallsArriveInOrder) {
    Log log;  // outlives the engine, which still calls onDestroy at shutdown
    Engine e;
    // Set before the scenario acts, so that each kFrame it runs holds one fixed step at normal
    // time scale.
    e.time().setFixedDeltaTime(0.02f);
    GetParam().act(e, log);
    EXPECT_EQ(log, GetParam().expected);
}

// One frame of 0.02 s runs exactly one fixed step.
constexpr double kFrame = 0.02;

INSTANTIATE_TEST_SUITE_P(
    Engine, Lifecycle,
    testing::Values(LifecycleCase{"AddedToActiveObject",
                                  [](Engine& e, Log& log) {
                                      // awake and onEnable are called inside addComponent, while
                                      // start waits for the next frame and comes before the first
                                      // fixedUpdate.
                                      GameObject::create("a").addComponent<test::Recorder>(log);
                                      e.runFrame(kFrame);
                                  },
                                  {"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate"}},
                    LifecycleCase{"InactiveObjectWaitsForActivation",
                                  [](Engine& e, Log& log) {
                                      GameObject& g = GameObject::create("a");
                                      g.setActive(false);
                                      // Nothing is called while the object is inactive, not even
                                      // awake; the "--" mark proves that the frame before
                                      // activation left the log empty.
                                      g.addComponent<test::Recorder>(log);
                                      e.runFrame(kFrame);
                                      log.push_back("--");
                                      g.setActive(true);
                                      e.runFrame(kFrame);
                                  },
                                  {"--", "awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate"}},
                    LifecycleCase{"DisabledComponentStartsWhenEnabled",
                                  [](Engine& e, Log& log) {
                                      auto& r = GameObject::create("a").addComponent<test::Recorder>(log);
                                      // Disabling before any frame holds start back although awake
                                      // has run. Enabling later repeats onEnable but not awake,
                                      // and start follows in the next frame.
                                      r.setEnabled(false);
                                      e.runFrame(kFrame);
                                      log.push_back("--");
                                      r.setEnabled(true);
                                      e.runFrame(kFrame);
                                  },
                                  {"awake", "onEnable", "onDisable", "--", "onEnable", "start", "fixedUpdate", "update",
                                   "lateUpdate"}},
                    LifecycleCase{"ParentDeactivationReachesChildren",
                                  [](Engine& e, Log& log) {
                                      GameObject& parent = GameObject::create("p");
                                      GameObject& child = GameObject::create("c", &parent.transform());
                                      child.addComponent<test::Recorder>(log, "child");
                                      e.runFrame(kFrame);
                                      // Drops the child's startup calls, so that the log shows
                                      // just what switching the parent causes.
                                      log.clear();
                                      parent.setActive(false);
                                      e.runFrame(kFrame);
                                      // Coming back gives onEnable at once and no second awake.
                                      // The frame run while the parent was off adds no update
                                      // between the two entries.
                                      parent.setActive(true);
                                  },
                                  {"child.onDisable", "child.onEnable"}},
                    LifecycleCase{"DestroyWaitsForTheEndOfTheFrame",
                                  [](Engine& e, Log& log) {
                                      GameObject& g = GameObject::create("a");
                                      g.addComponent<test::Recorder>(log);
                                      e.runFrame(kFrame);
                                      log.clear();
                                      GameObject::destroy(&g);
                                      log.push_back("queued");
                                      // The object still gets a full round of updates in the frame
                                      // after destroy, and onDisable and onDestroy close that
                                      // frame. The second frame shows that nothing arrives
                                      // afterwards.
                                      e.runFrame(kFrame);
                                      e.runFrame(kFrame);
                                  },
                                  {"queued", "fixedUpdate", "update", "lateUpdate", "onDisable", "onDestroy"}},
                    LifecycleCase{"NeverActivatedGetsNoDestroyCall",
                                  [](Engine& e, Log& log) {
                                      GameObject& g = GameObject::create("a");
                                      g.setActive(false);
                                      g.addComponent<test::Recorder>(log);
                                      // A component that never got awake is removed silently:
                                      // neither onDisable nor onDestroy is called.
                                      GameObject::destroy(&g);
                                      e.runFrame(kFrame);
                                  },
                                  {}},
                    LifecycleCase{"DestroyedComponentAlone",
                                  [](Engine& e, Log& log) {
                                      GameObject& g = GameObject::create("a");
                                      auto& r = g.addComponent<test::Recorder>(log);
                                      e.runFrame(kFrame);
                                      log.clear();
                                      // Destroying a component is deferred like destroying an
                                      // object, but its object lives on, so `g` can still be asked
                                      // for it afterwards.
                                      GameObject::destroy(&r);
                                      e.runFrame(kFrame);
                                      log.push_back(g.getComponent<test::Recorder>() ? "still there" : "gone");
                                  },
                                  {"fixedUpdate", "update", "lateUpdate", "onDisable", "onDestroy", "gone"}},
                    LifecycleCase{"PausedTimeSkipsFixedStepsOnly",
                                  [](Engine& e, Log& log) {
                                      // At scale zero no game time builds up for a fixed step, yet
                                      // start, update and lateUpdate still run each frame.
                                      e.time().setTimeScale(0);
                                      GameObject::create("a").addComponent<test::Recorder>(log);
                                      e.runFrame(kFrame);
                                  },
                                  {"awake", "onEnable", "start", "update", "lateUpdate"}}),
    [](const testing::TestParamInfo<LifecycleCase>& param) { return std::string(param.param.name); });

// Counts calls per phase to check the fixed-step accumulator against frame lengths.
struct Counter : engine::Component {
    int fixed = 0, frames = 0, late = 0;
    void fixedUpdate() override { ++fixed; }
    void update() override { ++frames; }
    void lateUpdate() override { ++late; }
};

TEST(FrameLoop, FixedStepsFollowGameTime) {
    struct Case {
        double frame;
        float scale;
        int frames;
        int fixedSteps;
    };
    // The first four cases all make one second of game time, so 50 steps of 0.02 s. Frames of 0.05
    // s hold 2.5 steps each, so the remainder must carry over to reach 20 * 2.5 = 50; at half
    // speed 100 frames of 0.02 s count as 0.01 s each.
    for (const Case& c : {Case{0.02, 1, 50, 50}, Case{0.05, 1, 20, 50}, Case{0.01, 1, 100, 50},
                          Case{0.02, 0.5f, 100, 50}, Case{0.02, 0, 100, 0}}) {
        Engine e;
        e.time().setFixedDeltaTime(0.02f);
        e.time().setTimeScale(c.scale);
        auto& counter = GameObject::create("c").addComponent<Counter>();
        e.runFrames(c.frames, c.frame);
        EXPECT_EQ(counter.fixed, c.fixedSteps) << "frame " << c.frame << " scale " << c.scale;
        // update and lateUpdate run once per frame whatever the time scale, even at zero.
        EXPECT_EQ(counter.frames, c.frames);
        EXPECT_EQ(counter.late, c.frames);
    }
}

TEST(FrameLoop, LongStallIsCappedByTheMaximumFrameTime) {
    Engine e;
    e.time().setFixedDeltaTime(0.02f);
    auto& counter = GameObject::create("c").addComponent<Counter>();
    // The ten seconds count as a third of a second, which holds 16.67 steps; the unfinished step
    // is not run in this frame.
    e.runFrame(10.0);
    EXPECT_NEAR(e.time().deltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_EQ(counter.fixed, 16);  // 0.333 s of 0.02 s steps
}

TEST(FrameLoop, HooksRunInTheirPhase) {
    Log log;
    Engine e;
    e.time().setFixedDeltaTime(0.02f);
    using engine::FramePhase;
    // Each hook keeps its own copy of the label and shares the log by reference.
    for (auto [phase, label] :
         {std::pair{FramePhase::BeginFrame, "begin"}, std::pair{FramePhase::PhysicsStep, "physics"},
          std::pair{FramePhase::AfterUpdate, "afterUpdate"}, std::pair{FramePhase::Render, "render"},
          std::pair{FramePhase::EndFrame, "end"}})
        e.loop().addHook(phase, [&log, l = std::string(label)] { log.push_back(l); });
    GameObject::create("a").addComponent<test::Recorder>(log);
    e.runFrame(0.02);
    // The first two entries come from addComponent, before the frame begins. start runs after the
    // BeginFrame hooks, the physics hook follows fixedUpdate, and the AfterUpdate hook sits
    // between update and lateUpdate.
    EXPECT_EQ(log, (Log{"awake", "onEnable", "begin", "start", "fixedUpdate", "physics", "update", "afterUpdate",
                        "lateUpdate", "render", "end"}));
}

// Hooks change while a phase runs: one added then waits for the phase's next run, and one
// removed by an earlier hook of the phase does not run.
TEST(FrameLoop, HooksAddedOrRemovedDuringTheirPhase) {
    Log log;
    Engine e;
    using engine::FramePhase;
    // Declared ahead of the first hook, which captures it by reference and so sees the id that is
    // assigned only after that hook was added.
    engine::HookId second{};
    bool added = false;
    e.loop().addHook(FramePhase::AfterUpdate, [&] {
        log.push_back("first");
        // Later runs stop here, so just one extra hook is ever added.
        if (added) return;
        added = true;
        e.loop().removeHook(second);
        e.loop().addHook(FramePhase::AfterUpdate, [&] { log.push_back("added"); });
    });
    second = e.loop().addHook(FramePhase::AfterUpdate, [&] { log.push_back("second"); });
    e.runFrame(0.02);
    // In this frame the second hook is removed before its turn and the added one has to wait,
    // which leaves a single entry.
    EXPECT_EQ(log, (Log{"first"}));
    e.runFrame(0.02);
    EXPECT_EQ(log, (Log{"first", "first", "added"}));
}

TEST(Lookups, FindSeesActiveObjectsOnlyButTypeSearchMayIncludeInactive) {
    Log log;
    Engine e;
    GameObject& parent = GameObject::create("Track");
    GameObject& hidden = GameObject::create("Waypoint1_", &parent.transform());
    hidden.setTag("Respawn");
    hidden.addComponent<test::Recorder>(log);
    hidden.setActive(false);
    // Lookups by name and tag skip inactive objects; the type searches do so too unless they are
    // passed true.
    EXPECT_EQ(GameObject::find("Waypoint1_"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("Respawn"), nullptr);
    EXPECT_EQ(GameObject::findObjectOfType<test::Recorder>(), nullptr);
    EXPECT_NE(GameObject::findObjectOfType<test::Recorder>(true), nullptr);
    EXPECT_EQ(parent.getComponentInChildren<test::Recorder>(), nullptr);
    EXPECT_NE(parent.getComponentInChildren<test::Recorder>(true), nullptr);
    hidden.setActive(true);
    EXPECT_EQ(GameObject::find("Waypoint1_"), &hidden);
    // A slash in the name walks from parent to child, while a leading slash accepts root objects
    // only, so "/Waypoint1_" finds nothing because the waypoint has a parent.
    EXPECT_EQ(GameObject::find("Track/Waypoint1_"), &hidden);
    EXPECT_EQ(GameObject::find("/Waypoint1_"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("Respawn"), &hidden);
    // The upward search starts at the object itself, so it returns the object's own component
    // before looking at any parent.
    EXPECT_EQ(hidden.getComponentInParent<test::Recorder>(), hidden.getComponent<test::Recorder>());
    EXPECT_EQ(&hidden.transform().root(), &parent.transform());
}

}  // namespace
