/*
 * Checks when routines resume within a frame, what ends them, how delayed calls follow game time,
 * and how Ref handles behave across destruction and scene loads. Most tests start from a fixture
 * with one runner that has already lived through a frame, start routines or calls on it, and
 * advance frames of 0.02 s, each holding one fixed step at normal speed. Results are read from
 * counters or from a log that the runner's phase callbacks share with its routines.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

// Runs routines on demand and notes frame phases, so a resume can be placed in the frame.
struct Runner : Component {
    // The fixture must set this before the first frame, because every phase callback writes
    // through it.
    Log* log = nullptr;
    void update() override { log->push_back("update"); }
    void lateUpdate() override { log->push_back("lateUpdate"); }
    void fixedUpdate() override { log->push_back("fixedUpdate"); }

    template <class Wait>
    Routine waitOnce(Wait wait) {
        log->push_back("before");
        co_await wait;
        log->push_back("after");
    }
    // Counts before it waits, so starting it gives 1 at once and each later frame adds one until
    // something stops it.
    Routine count(int* n) {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    }
    Routine child() {
        log->push_back("child");
        co_await NextFrame{};
        log->push_back("child done");
    }
    Routine parent() {
        co_await child();
        log->push_back("parent resumed");
    }
    // Notes in `ended` when its frame goes, however the routine ends.
    struct EndNote {
        int* ended;
        ~EndNote() { ++*ended; }
    };
    // A depth of 3 nests four routine frames, 3 down to 0. The innermost waits 10 s, longer than
    // its test runs, so the chain ends only by being stopped.
    Routine noted(int* ended, int depth) {
        const EndNote note{ended};
        if (depth > 0) co_await noted(ended, depth - 1);
        else co_await WaitForSeconds{10};
    }
};

struct Fixture {
    // Declared before the engine so that it is destroyed after it.
    Log log;
    Engine engine;
    Runner* runner;
    Fixture() {
        engine.time().setFixedDeltaTime(0.02f);
        runner = &GameObject::create("runner").addComponent<Runner>();
        runner->log = &log;
        // Gets the runner's first frame out of the way; the clear then lets each test see only its
        // own entries.
        engine.runFrame(0.02);
        log.clear();
    }
};

// Frames of 0.02 s until a routine resumes, or -1 when it does not within 100 frames.
template <class Wait>
int framesUntilResume(Wait wait, float timeScale) {
    // A new engine per call keeps time and log of one measurement out of the next.
    Fixture f;
    f.engine.time().setTimeScale(timeScale);
    f.runner->startRoutine(f.runner->waitOnce(wait));
    for (int frame = 1; frame <= 100; ++frame) {
        f.engine.runFrame(0.02);
        for (const auto& l : f.log)
            if (l == "after") return frame;
    }
    return -1;
}

TEST(Routines, EachWaitUnderTimeScaleZeroAndOne) {
    // 0.1 s takes five frames of 0.02 s. At scale zero the game-time wait never ends, while the
    // realtime wait still takes five frames.
    EXPECT_EQ(framesUntilResume(WaitForSeconds{0.1f}, 1), 5);
    EXPECT_EQ(framesUntilResume(WaitForSeconds{0.1f}, 0), -1);
    EXPECT_EQ(framesUntilResume(WaitForSecondsRealtime{0.1f}, 1), 5);
    EXPECT_EQ(framesUntilResume(WaitForSecondsRealtime{0.1f}, 0), 5);
    EXPECT_EQ(framesUntilResume(NextFrame{}, 1), 1);
    EXPECT_EQ(framesUntilResume(NextFrame{}, 0), 1);
    EXPECT_EQ(framesUntilResume(WaitForEndOfFrame{}, 0), 1);
    EXPECT_EQ(framesUntilResume(WaitForFixedUpdate{}, 1), 1);
    // No fixed step runs at scale zero, so nothing resumes this wait.
    EXPECT_EQ(framesUntilResume(WaitForFixedUpdate{}, 0), -1);
    EXPECT_EQ(framesUntilResume(WaitForSeconds{0.0f}, 1), 1);
}

TEST(Routines, ResumeAtTheirPlaceInTheFrame) {
    struct Case {
        // Takes the runner as an argument because each case gets its own fixture, which does not
        // exist yet when the table is built.
        std::function<Routine(Runner&)> make;
        Log expected;
    };
    // The place of "after" is what counts: NextFrame resumes between update and lateUpdate,
    // WaitForFixedUpdate right after fixedUpdate, and WaitForEndOfFrame after lateUpdate.
    const Case cases[] = {
        {[](Runner& r) { return r.waitOnce(NextFrame{}); }, {"before", "fixedUpdate", "update", "after", "lateUpdate"}},
        {[](Runner& r) { return r.waitOnce(WaitForFixedUpdate{}); },
         {"before", "fixedUpdate", "after", "update", "lateUpdate"}},
        {[](Runner& r) { return r.waitOnce(WaitForEndOfFrame{}); },
         {"before", "fixedUpdate", "update", "lateUpdate", "after"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.runner->startRoutine(c.make(*f.runner));
        f.engine.runFrame(0.02);
        EXPECT_EQ(f.log, c.expected);
    }
}

TEST(Routines, SeveralRunAtOnceAndStopOneByOneOrAll) {
    Fixture f;
    int a = 0, b = 0;
    RoutineId first = f.runner->startRoutine(f.runner->count(&a));
    f.runner->startRoutine(f.runner->count(&b));
    EXPECT_EQ(a, 1);  // runs at once until the first wait
    f.engine.runFrames(3, 0.02);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    f.runner->stopRoutine(first);
    f.engine.runFrames(2, 0.02);
    // The stopped counter stays at 4 while the other goes on from 4 to 6.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 6);
    f.runner->stopAllRoutines();
    f.engine.runFrames(2, 0.02);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(f.engine.scheduler().runningRoutines(), 0u);
}

TEST(Routines, EndWithTheirOwner) {
    for (bool destroy : {false, true}) {
        Fixture f;
        int n = 0;
        f.runner->startRoutine(f.runner->count(&n));
        f.engine.runFrame(0.02);
        if (destroy) GameObject::destroy(&f.runner->gameObject());
        else f.runner->gameObject().setActive(false);
        f.engine.runFrames(3, 0.02);
        // Both counts reach 2 after the first frame. Deactivating ends the routine at once, but
        // destruction waits for the end of the next frame, so the routine resumes once more and
        // reaches 3.
        EXPECT_EQ(n, destroy ? 3 : 2) << (destroy ? "destroyed" : "deactivated");
        EXPECT_EQ(f.engine.scheduler().runningRoutines(), 0u);
    }
}

TEST(Routines, DisabledComponentKeepsRunningButInactiveObjectCannotStartOne) {
    Fixture f;
    int n = 0;
    f.runner->startRoutine(f.runner->count(&n));
    // Disabling the component leaves its routine running: 1 at the start plus two frames gives 3.
    f.runner->setEnabled(false);
    f.engine.runFrames(2, 0.02);
    EXPECT_EQ(n, 3);
    f.runner->gameObject().setActive(false);
    // On an inactive object the start is refused and the returned id tests false.
    EXPECT_FALSE(f.runner->startRoutine(f.runner->count(&n)));
}

TEST(Routines, AwaitingARoutineResumesTheCallerWhenItEnds) {
    Fixture f;
    f.runner->startRoutine(f.runner->parent());
    // The awaited child runs up to its own first wait inside startRoutine, without costing a
    // frame.
    EXPECT_EQ(f.log, (Log{"child"}));
    f.engine.runFrame(0.02);
    // The parent resumes in the same frame as the child ends, before lateUpdate, not a frame
    // later.
    EXPECT_EQ(f.log, (Log{"child", "fixedUpdate", "update", "child done", "parent resumed", "lateUpdate"}));
}

TEST(Routines, AnEndedRoutinesIdStopsNothingOnceItsPlaceIsReused) {
    Fixture f;
    int a = 0, b = 0;
    const RoutineId ended = f.runner->startRoutine(f.runner->count(&a));
    f.runner->stopRoutine(ended);
    f.runner->startRoutine(f.runner->count(&b));
    // The old id must not match the routine started since, even if that one took over its place;
    // it therefore counts on to 3.
    f.runner->stopRoutine(ended);
    f.engine.runFrames(2, 0.02);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

TEST(Routines, StoppingOneEndsEveryRoutineItAwaits) {
    Fixture f;
    int ended = 0;
    const RoutineId chain = f.runner->startRoutine(f.runner->noted(&ended, 3));
    f.engine.runFrames(2, 0.02);
    EXPECT_EQ(ended, 0);
    f.runner->stopRoutine(chain);
    // Stopping acts at once: all four nested frames are gone before stopRoutine returns, with no
    // further frame run.
    EXPECT_EQ(ended, 4);
    EXPECT_EQ(f.engine.scheduler().runningRoutines(), 0u);
}

TEST(ScheduledCalls, DelayRepeatCancelAndDestroy) {
    Fixture f;
    int once = 0, repeated = 0;
    f.runner->invoke("Once", 0.1f, [&] { ++once; });
    f.runner->invokeRepeating("Tick", 0.0f, 0.1f, [&] { ++repeated; });
    EXPECT_TRUE(f.runner->isInvoking("Once"));
    EXPECT_TRUE(f.runner->isInvoking());
    // Four frames make 0.08 s, just short of the 0.1 s delay; the fifth frame makes it due.
    f.engine.runFrames(4, 0.02);
    EXPECT_EQ(once, 0);
    f.engine.runFrame(0.02);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(f.runner->isInvoking("Once"));
    EXPECT_EQ(repeated, 2);  // at 0 and at 0.1 s
    f.runner->cancelInvoke("Tick");
    EXPECT_FALSE(f.runner->isInvoking());
    f.engine.runFrames(10, 0.02);
    EXPECT_EQ(repeated, 2);

    f.runner->invoke("Late", 0.5f, [&] { ++once; });
    GameObject::destroy(&f.runner->gameObject());
    // Runs 0.8 s, well past the 0.5 s delay, to show that the pending call went away with its
    // object.
    f.engine.runFrames(40, 0.02);
    EXPECT_EQ(once, 1);
}

TEST(ScheduledCalls, StopWhileTimeIsPaused) {
    Fixture f;
    int calls = 0;
    f.runner->invoke("Later", 0.05f, [&] { ++calls; });
    f.engine.time().setTimeScale(0);
    // Paused frames do not count towards the delay. After resuming, three frames give 0.06 s,
    // enough for the 0.05 s call.
    f.engine.runFrames(20, 0.02);
    EXPECT_EQ(calls, 0);
    f.engine.time().setTimeScale(1);
    f.engine.runFrames(3, 0.02);
    EXPECT_EQ(calls, 1);
}

TEST(Refs, LiveUntilDestroyedAndAcrossSceneLoads) {
    Engine e;
    int built = 0;
    // The callback fills the scene each time it is loaded, so `built` counts the loads of scene 0.
    e.scenes().registerScene(0, "Menu", [&](Scene&) {
        ++built;
        GameObject::create("MenuThing");
    });
    e.scenes().registerScene(1, "Game", [](Scene&) { GameObject::create("GameThing"); });
    e.scenes().loadScene(0);
    e.runFrame(0.02);
    Ref<GameObject> thing = GameObject::find("MenuThing");
    GameObject& keeper = GameObject::create("Keeper");
    // Exempts the keeper from scene loads, so its Ref must still hold after both scenes have been
    // replaced.
    GameObject::dontDestroyOnLoad(keeper);
    Ref<GameObject> kept = &keeper;
    ASSERT_TRUE(thing);

    GameObject::destroy(thing.get());
    EXPECT_TRUE(thing) << "destruction waits for the end of the frame";
    e.runFrame(0.02);
    EXPECT_FALSE(thing);

    // Loading the scene that is already active builds it anew, with a new MenuThing.
    e.scenes().loadScene(0);
    e.runFrame(0.02);
    Ref<GameObject> second = GameObject::find("MenuThing");
    EXPECT_TRUE(second);
    e.scenes().loadScene(1);
    EXPECT_TRUE(second) << "a load is applied at the start of the next frame";
    e.runFrame(0.02);
    EXPECT_FALSE(second);
    EXPECT_TRUE(kept);
    EXPECT_EQ(e.scenes().activeScene()->name(), "Game");
    EXPECT_EQ(built, 2);

    // An additive load leaves the current scene and its objects in place, and that scene stays the
    // active one.
    e.scenes().loadScene(0, LoadMode::Additive);
    e.runFrame(0.02);
    EXPECT_NE(GameObject::find("GameThing"), nullptr);
    EXPECT_NE(GameObject::find("MenuThing"), nullptr);
    EXPECT_EQ(e.scenes().activeScene()->name(), "Game");
    EXPECT_EQ(e.scenes().sceneCount(), 2);
    // An index that was never registered is refused with false.
    EXPECT_FALSE(e.scenes().loadScene(7));
}

}  // namespace
