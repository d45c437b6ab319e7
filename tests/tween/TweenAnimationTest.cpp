/*
 * Checks that a TweenAnimation component starts by itself or on request, can be addressed by its
 * id, and gives up its tween when killed or when its object is destroyed. The helper puts the same
 * scale animation on an object, the engine runs a fixed number of frames, and the object's scale
 * then shows how far the animation got. The static calls reach all animations that share an id and
 * return how many they found.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenEngine.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.02;

// Scales linearly from 1 to 2 in one second, so the expected scale is 1 plus the seconds played.
TweenAnimation& addScaleAnimation(GameObject& g, const std::string& id, bool autoplay) {
    auto& a = g.addComponent<TweenAnimation>();
    a.id = id;
    a.kind = TweenAnimationKind::Scale;
    a.endValue = Vec3(2);
    a.duration = 1;
    a.ease = Ease::Linear;
    a.autoplay = autoplay;
    return a;
}

}  // namespace

TEST(TweenAnimation, AutoplayAndPlayPauseById) {
    Engine e;
    GameObject& a = GameObject::create("A");
    GameObject& b = GameObject::create("B");
    GameObject& c = GameObject::create("C");
    addScaleAnimation(a, "One", true);
    addScaleAnimation(b, "Two", false);
    addScaleAnimation(c, "Two", false);
    c.setActive(false);  // found even when inactive
    e.runFrames(26, kFrame);
    EXPECT_NEAR(a.transform().localScale().x, 1.5f, 0.03f);
    EXPECT_NEAR(b.transform().localScale().x, 1.0f, 1e-6);

    // Counts both B and the inactive C; C's scale below shows that its tween also runs while the
    // object is inactive.
    EXPECT_EQ(TweenAnimation::playAll("Two"), 2);
    EXPECT_EQ(TweenAnimation::pauseAll("One"), 1);
    e.runFrames(25, kFrame);
    EXPECT_NEAR(a.transform().localScale().x, 1.5f, 0.03f);
    EXPECT_NEAR(b.transform().localScale().x, 1.5f, 0.03f);
    EXPECT_NEAR(c.transform().localScale().x, 1.5f, 0.03f);
    EXPECT_EQ(TweenAnimation::playAll("nobody"), 0);
}

TEST(TweenAnimation, KillStopsAndRestartReplays) {
    Engine e;
    GameObject& g = GameObject::create("Button");
    TweenAnimation& anim = addScaleAnimation(g, "Scale", true);
    e.runFrames(60, kFrame);
    EXPECT_NEAR(g.transform().localScale().x, 2, 1e-5);
    anim.restart();
    // Checked before another frame runs: restart itself puts the start value back.
    EXPECT_NEAR(g.transform().localScale().x, 1, 1e-5);
    e.runFrames(25, kFrame);
    EXPECT_EQ(TweenAnimation::killAll("Scale"), 1);
    // Set by hand after the kill, so a tween still alive would move the scale away from 1 in the
    // next frames.
    g.transform().setLocalScale(Vec3(1));
    e.runFrames(30, kFrame);
    EXPECT_NEAR(g.transform().localScale().x, 1, 1e-6);
    EXPECT_FALSE(anim.isPlaying());
    anim.play();  // a killed animation plays again from where its target is now
    e.runFrames(60, kFrame);
    EXPECT_NEAR(g.transform().localScale().x, 2, 1e-5);
}

TEST(TweenAnimation, PausedBeforeStartDoesNotAutoplay) {
    Engine e;
    GameObject& g = GameObject::create("Banner");
    TweenAnimation& anim = addScaleAnimation(g, "Hold", true);
    // The pause comes before the first frame, when autoplay has not yet acted, and it must hold
    // until play is called.
    anim.pause();
    e.runFrames(30, kFrame);
    EXPECT_NEAR(g.transform().localScale().x, 1, 1e-6);
    anim.play();
    e.runFrames(60, kFrame);
    EXPECT_NEAR(g.transform().localScale().x, 2, 1e-5);
}

TEST(TweenAnimation, DestroyedObjectTakesItsTween) {
    Engine e;
    GameObject& g = GameObject::create("Coin");
    // Endless loops mean that the tween cannot finish by itself, so the count can drop to 0 only
    // through the destroyed object.
    addScaleAnimation(g, "Collect", true).loops = -1;
    e.runFrames(5, kFrame);
    EXPECT_EQ(e.service<TweenEngine>().activeCount(), 1);
    GameObject::destroy(&g);
    e.runFrames(2, kFrame);
    EXPECT_EQ(e.service<TweenEngine>().activeCount(), 0);
}
