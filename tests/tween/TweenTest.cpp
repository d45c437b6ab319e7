/*
 * Checks the tween engine by running it for a counted number of 0.02 s frames and comparing the
 * target with a value worked out by hand. The easing curves are tested directly as functions; the
 * other tests start tweens on one object's transform, or on a colour through accessors, and look
 * at them midway and after the end. They cover game and real time, delays, callbacks, loops,
 * killing and the rotation modes. Frame counts usually run a little past a tween's length, so that
 * small rounding in the summed time does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.02;

// The order of the members matters: they are initialised from top to bottom, and the tween engine,
// the object and its transform all need the engine to exist first.
struct TweenFixture : ::testing::Test {
    Engine engine;
    TweenEngine& tweens = engine.service<TweenEngine>();
    GameObject& object = GameObject::create("Target");
    Transform& t = object.transform();
};

float angleBetween(const Quat& a, const Quat& b) { return rotation::angle(a, b); }

}  // namespace

TEST(Easing, EndsAndMiddle) {
    struct Case {
        Ease ease;
        float half;
    };
    // Unset must give the same middle as OutQuad, 0.75, because it stands for the default ease.
    const Case cases[] = {
        {Ease::Linear, 0.5f},     {Ease::OutQuad, 0.75f},       {Ease::Unset, 0.75f},     {Ease::InQuad, 0.25f},
        {Ease::InOutCubic, 0.5f}, {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f}, {Ease::InOutQuad, 0.5f},
        {Ease::InOutSine, 0.5f},  {Ease::OutBounce, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(Easing::evaluate(c.ease, 0), 0, 1e-6);
        EXPECT_NEAR(Easing::evaluate(c.ease, 0.5f), c.half, 1e-5);
        EXPECT_NEAR(Easing::evaluate(c.ease, 1), 1, 1e-6);
    }
    // In-out cubic is the library's ease value 10; the default ease is out-quadratic.
    EXPECT_EQ(int(Ease::InOutCubic), 10);
    // The first half of the curve is 4 times t cubed, so 0.25 gives 4 * 0.015625 = 0.0625.
    EXPECT_NEAR(Easing::evaluate(Ease::InOutCubic, 0.25f), 0.0625f, 1e-6);
    // Walks the enum by number, so the eases that may overshoot on the way are also held to start
    // at 0 and end at 1.
    for (int e = 0; e <= int(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Easing::evaluate(Ease(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Easing::evaluate(Ease(e), 1), 1, 1e-5) << e;
    }
}

TEST_F(TweenFixture, GameTimeTweenStandsStillAtTimeScaleZero) {
    tweens.move(t, {10, 0, 0}, 1.0f).setEase(Ease::Linear);
    engine.time().setTimeScale(0);
    // One second of frames, the whole length of the tween, passes with no game time. The 25 frames
    // after it give 0.5 s and half of the 10 units.
    engine.runFrames(50, kFrame);
    EXPECT_NEAR(t.position().x, 0, 1e-5);
    engine.time().setTimeScale(1);
    engine.runFrames(25, kFrame);
    EXPECT_NEAR(t.position().x, 5, 1e-3);
    engine.runFrames(30, kFrame);
    EXPECT_NEAR(t.position().x, 10, 1e-5);
    // A finished tween is removed by itself unless auto-kill is turned off.
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenFixture, RealTimeTweenRunsAtTimeScaleZero) {
    bool done = false;
    tweens.scale(t, 3.0f, 0.5f).setIgnoreTimeScale().onComplete([&] { done = true; });
    engine.time().setTimeScale(0);
    // 24 frames make 0.48 s, just short of the 0.5 s tween; two more make 0.52 s.
    engine.runFrames(24, kFrame);
    EXPECT_FALSE(done);
    engine.runFrames(2, kFrame);
    EXPECT_TRUE(done);
    EXPECT_NEAR(t.localScale().y, 3, 1e-5);
}

TEST_F(TweenFixture, DelayCallbacksAndDefaultEase) {
    int starts = 0, completes = 0;
    // Starts at -1, so reading 0 later proves that onStart ran and that it ran before the target
    // moved.
    float xAtStart = -1;
    tweens.localMove(t, {4, 0, 0}, 1.0f)
        .setDelay(0.5f)
        .onStart([&] {
            ++starts;
            xAtStart = t.localPosition().x;
        })
        .onComplete([&] { ++completes; });
    engine.runFrames(20, kFrame);
    EXPECT_EQ(starts, 0);
    engine.runFrames(6, kFrame);  // 0.5 s delay over
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(xAtStart, 0);
    engine.runFrames(24, kFrame);  // halfway: out-quadratic gives 3/4 of the way
    EXPECT_NEAR(t.localPosition().x, 3, 0.1);
    // 80 frames make 1.6 s, past the 0.5 s delay and the 1 s move together.
    engine.runFrames(30, kFrame);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenFixture, DelayedCallAndKillById) {
    int calls = 0;
    tweens.delayedCall(0.3f, [&] { ++calls; });
    tweens.delayedCall(0.3f, [&] { calls += 10; }).setId("gone");
    tweens.move(t, {1, 0, 0}, 1).setId("gone");
    engine.runFrames(5, kFrame);
    // The id is shared by a delayed call and a move, and both are killed. The first call has no id
    // and still fires, so calls ends at 1 and not 11.
    EXPECT_EQ(tweens.kill("gone"), 2);
    engine.runFrames(20, kFrame);
    EXPECT_EQ(calls, 1);
    // The move was stopped after 0.1 s, at about 0.19 with the default ease.
    EXPECT_LT(t.position().x, 0.5f);
}

TEST_F(TweenFixture, DestroyedTargetEndsItsTween) {
    bool done = false;
    tweens.move(t, {1, 0, 0}, 0.2f).onComplete([&] { done = true; });
    engine.runFrames(2, kFrame);
    GameObject::destroy(&object);
    // Runs well past the 0.2 s length: a tween whose target is gone is dropped without calling
    // onComplete.
    engine.runFrames(20, kFrame);
    EXPECT_FALSE(done);
    EXPECT_EQ(tweens.activeCount(), 0);
}

// Two loops of a linear 0 -> 2 move of 0.2 s each: where each loop type is 0.1 s into the
// second loop and where it ends.
TEST_F(TweenFixture, LoopTypesRunTheirSecondLoop) {
    struct Case {
        LoopType type;
        float middleOfSecond, end;
    };
    // Halfway through the second loop, Restart is again going from 0 to 2 and Yoyo back from 2 to
    // 0, so both read 1 and only their ends tell them apart. Incremental goes on from 2 to 4 and
    // reads 3.
    for (Case c : {Case{LoopType::Restart, 1, 2}, Case{LoopType::Yoyo, 1, 0}, Case{LoopType::Incremental, 3, 4}}) {
        SCOPED_TRACE(int(c.type));
        t.setLocalPosition({0, 0, 0});
        bool done = false;
        tweens.localMove(t, {2, 0, 0}, 0.2f).setEase(Ease::Linear).setLoops(2, c.type).onComplete([&] { done = true; });
        // 15 frames make 0.3 s, and the 10 after them bring it to 0.5 s, past both loops.
        // onComplete must wait for the last loop.
        engine.runFrames(15, kFrame);
        EXPECT_NEAR(t.localPosition().x, c.middleOfSecond, 1e-3);
        EXPECT_FALSE(done);
        engine.runFrames(10, kFrame);
        EXPECT_NEAR(t.localPosition().x, c.end, 1e-5);
        EXPECT_TRUE(done);
    }
}

TEST_F(TweenFixture, PauseRestartAndCompleteOnKill) {
    // Without auto-kill the tween stays after its end, so it can still be found and asked whether
    // it is complete.
    Tween& tw = tweens.localMove(t, {1, 0, 0}, 1).setEase(Ease::Linear).setAutoKill(false);
    const TweenId id = tw.handle();
    engine.runFrames(25, kFrame);
    // The tween is looked up by its handle each time; find returns null once a tween is gone,
    // which a kept reference could not tell.
    tweens.find(id)->pause();
    engine.runFrames(25, kFrame);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-3);
    tweens.find(id)->restart();
    EXPECT_NEAR(t.localPosition().x, 0, 1e-5);
    engine.runFrames(60, kFrame);
    ASSERT_NE(tweens.find(id), nullptr);  // kept when complete
    EXPECT_TRUE(tweens.find(id)->isComplete());
    bool done = false;
    tweens.localMove(t, {5, 0, 0}, 1).onComplete([&] { done = true; }).setId("x");
    engine.runFrame(kFrame);
    // The second argument completes the tween before it is killed: the target jumps to 5 and
    // onComplete runs, though only one frame has passed.
    tweens.kill("x", true);
    EXPECT_TRUE(done);
    EXPECT_NEAR(t.localPosition().x, 5, 1e-5);
}

// A relative turn of 720 degrees about Y from a pitched start: the modes that may pass a whole
// turn really turn twice (the angle is summed frame by frame about the world vertical); the
// short way does not turn at all, since 720 degrees ends where it started.
TEST_F(TweenFixture, RelativeTurnOf720ByRotateMode) {
    struct Case {
        RotateMode mode;
        float turned;
    };
    for (Case c : {Case{RotateMode::WorldAxisAdd, 720}, Case{RotateMode::LocalAxisAdd, 720},
                   Case{RotateMode::FastBeyond360, 720}, Case{RotateMode::Fast, 0}}) {
        SCOPED_TRACE(int(c.mode));
        t.setRotation(rotation::euler(20, 0, 0));
        const Quat start = t.rotation();
        tweens.rotate(t, {0, 720, 0}, 1.5f, c.mode).setRelative().setEase(Ease::InOutCubic);
        float turned = 0;
        Vec3 lastForward = t.forward();
        // 80 frames make 1.6 s, enough for the 1.5 s turn.
        for (int i = 0; i < 80; ++i) {
            engine.runFrame(kFrame);
            const Vec3 f = t.forward();
            // Dropping the height leaves the heading in the ground plane. A signed angle cannot
            // tell more than half a turn, so the steps must stay small: at its fastest the ease
            // turns 720 * 3 / 1.5 * 0.02 = 28.8 degrees in a frame.
            turned += vec::signedAngle(Vec3(lastForward.x, 0, lastForward.z), Vec3(f.x, 0, f.z), Vec3(0, 1, 0));
            lastForward = f;
        }
        EXPECT_NEAR(turned, c.turned, 1.0);
        EXPECT_LT(angleBetween(t.rotation(), start), 0.05f);
    }
}

TEST_F(TweenFixture, SideFlipLevelsThePitchAndSpins) {
    // A right side flip from a pitch e: (360 - e, -360, 0) added about the world axes.
    const float e = 30;
    t.setRotation(rotation::euler(e, 0, 0));
    tweens.rotate(t, {360 - e, -360, 0}, 0.8f, RotateMode::WorldAxisAdd).setRelative();
    engine.runFrames(45, kFrame);
    const Vec3 euler = t.eulerAngles();
    // A pitch a hair below zero would read as nearly 360. Adding 0.01 before the wrap moves it
    // over the edge: 359.995 becomes 0.005, which is within the tolerance.
    EXPECT_NEAR(rotation::wrap360(euler.x + 0.01f), 0.01f, 0.05f);
}

TEST_F(TweenFixture, LocalAxisAddTurnsAboutOwnAxes) {
    t.setRotation(rotation::euler(0, 90, 0));  // own X now points along world -Z
    tweens.rotate(t, {90, 0, 0}, 0.2f, RotateMode::LocalAxisAdd).setEase(Ease::Linear);
    engine.runFrames(15, kFrame);
    // A turn about the object's own axes is multiplied on the right of the start rotation; on the
    // left it would be a turn about the world's axes.
    EXPECT_LT(angleBetween(t.rotation(), rotation::euler(0, 90, 0) * rotation::euler(90, 0, 0)), 0.05f);
}

TEST_F(TweenFixture, Beyond360TurnsThroughTheWholeAngle) {
    // A back flip from pitch 10: relative (-360 - (10 - 360)) = -10 about X; from 350 it is -350.
    struct Case {
        float pitch;
        float turn;
    };
    for (Case c : {Case{10, -10}, Case{350, -350}}) {
        t.setLocalRotation(rotation::euler(c.pitch, 0, 0));
        float minPitch = 1e9f, maxPitch = -1e9f;
        tweens.localRotate(t, {-360 - (c.pitch - 360), 0, 0}, 1.0f, RotateMode::FastBeyond360).setRelative();
        Vec3 lastUp = t.up();
        float turned = 0;
        for (int i = 0; i < 55; ++i) {
            engine.runFrame(kFrame);
            // The up vector stays at right angles to the X axis during this turn, so the signed
            // angle about X is exact. Summing it keeps -350 apart from +10, which end at the same
            // rotation.
            turned += vec::signedAngle(lastUp, t.up(), Vec3(1, 0, 0));
            lastUp = t.up();
            minPitch = std::min(minPitch, turned);
            maxPitch = std::max(maxPitch, turned);
        }
        EXPECT_NEAR(turned, c.turn, 0.5f) << c.pitch;
        // The lowest sum equals the final one, so the turn goes down to its end without passing
        // it.
        EXPECT_NEAR(minPitch, c.turn, 0.5f);
    }
}

TEST_F(TweenFixture, FastTakesTheShortWay) {
    // The steering button: local rotation (0, 0, -30), then back to 0 the short way.
    tweens.localRotate(t, {0, 0, -30}, 0.5f);
    engine.runFrames(30, kFrame);
    // Euler angles are read from 0 to 360, so -30 comes back as 330.
    EXPECT_NEAR(t.localEulerAngles().z, 330, 1e-2);
    tweens.localRotate(t, {0, 0, 0}, 0.5f).setEase(Ease::Linear);
    // 13 frames make 0.26 s, or 0.52 of the tween. The short way has then gone 15.6 of its 30
    // degrees, to about 345.6; the long way down would be near 158.
    engine.runFrames(13, kFrame);
    const float z = t.localEulerAngles().z;
    EXPECT_TRUE(z > 340 && z < 350) << z;  // never through 180
    engine.runFrames(20, kFrame);
    EXPECT_LT(angleBetween(t.localRotation(), rotation::identity()), 0.01f);
}

TEST_F(TweenFixture, ColourAndFadeThroughAccessors) {
    Color c{1, 0, 0, 1};
    auto get = [&] { return c; };
    auto set = [&](const Color& v) { c = v; };
    tweens.color(get, set, {0, 0, 1, 1}, 0.2f).setEase(Ease::Linear);
    tweens.fade(get, set, 0, 0.4f).setEase(Ease::Linear);
    // The colour tween ends at 0.2 s while the fade is halfway. Both write to the same colour, so
    // a full blue here shows that the fade leaves the other channels alone; the fade then goes on
    // alone to 0.4 s.
    engine.runFrames(10, kFrame);
    EXPECT_NEAR(c.b, 1, 1e-5);
    engine.runFrames(10, kFrame);
    EXPECT_NEAR(c.a, 0, 1e-5);
}
