// Particle systems: emission, play and stop, and what they draw.
#include "engine/render/ParticleSystem.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSettings;
using engine::ParticleSystem;

// With no spread in lifetime the count can be predicted: 50 a second living 1 s settle at 50.
ParticleSettings steady() {
    ParticleSettings s;
    s.emissionRate = 50;
    s.lifetime = 1;
    s.lifetimeSpread = 0;
    return s;
}

TEST(Particles, EmitAtTheirRateAndDieAfterTheirLifetime) {
    engine::Engine e;
    auto& ps = GameObject::create("Dust").addComponent<ParticleSystem>(steady());
    e.runFrames(25, 0.02);  // 0.5 s
    EXPECT_NEAR(double(ps.particleCount()), 25, 1);
    // 1.5 s have now passed, so the particles of the first half second are gone.
    e.runFrames(50, 0.02);  // lifetime reached: births and deaths balance
    EXPECT_NEAR(double(ps.particleCount()), 50, 2);

    ps.setEmission(false);
    e.runFrames(10, 0.02);
    // 0.2 s without births takes about 10 of the 50 away, leaving some 40.
    EXPECT_LT(ps.particleCount(), 45u);
    EXPECT_GT(ps.particleCount(), 0u);
    e.runFrames(50, 0.02);
    EXPECT_EQ(ps.particleCount(), 0u);
    // Turning emission off is not stopping: the system still counts as playing when empty.
    EXPECT_TRUE(ps.isPlaying());
}

TEST(Particles, StopEndsEmissionAndPlayRestartsItWithTheBurst) {
    engine::Engine e;
    ParticleSettings s = steady();
    s.burst = 12;
    auto& ps = GameObject::create("Sparkles").addComponent<ParticleSystem>(s);
    e.runFrames(10, 0.02);
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    const size_t before = ps.particleCount();
    e.runFrames(5, 0.02);
    // A plain stop lets living particles finish; stop(true) removes them at once.
    EXPECT_LE(ps.particleCount(), before);
    ps.stop(true);
    EXPECT_EQ(ps.particleCount(), 0u);
    ps.play();
    // The burst appears inside play() itself, with no frame run in between.
    EXPECT_EQ(ps.particleCount(), 12u);
    EXPECT_TRUE(ps.isPlaying());
}

TEST(Particles, MaximumCountIsHonouredAndGravityPulls) {
    engine::Engine e;
    ParticleSettings s = steady();
    // 10000 a second is 200 births in a 0.02 s step, well past the limit of 40.
    s.emissionRate = 10000;
    s.maxParticles = 40;
    // Without a starting speed, any downward velocity must come from gravity.
    s.startSpeed = 0;
    s.gravity = {0, -10, 0};
    auto& ps = GameObject::create("Rain").addComponent<ParticleSystem>(s);
    e.runFrames(5, 0.02);
    EXPECT_EQ(ps.particleCount(), 40u);
    for (const auto& p : ps.particles()) EXPECT_LT(p.velocity.y, 0.0f);
}

using ParticleDraw = test::RenderFixture;

TEST_F(ParticleDraw, ParticlesInViewChangeThePictureAndHiddenLayersDoNot) {
    auto& cam = makeCamera();
    ParticleSettings s = ParticleSettings::sparkles({1, 1, 1, 1});
    s.startSpeed = 0.5f;
    // Equal start and end sizes keep the particles large whatever their age.
    s.startSize = 1.0f;
    s.endSize = 1.0f;
    GameObject& g = GameObject::create("Sparkles");
    g.transform().setPosition({0, 0, 5});
    auto& ps = g.addComponent<ParticleSystem>(s);
    ps.emit(30);
    auto bright = [](const engine::Image& image) {
        int n = 0;
        for (const auto& p : image.pixels()) n += p.r > 100;
        return n;
    };
    EXPECT_GT(bright(frame()), 100);
    // The particles are still alive here; an empty mask just hides their layer.
    cam.setCullingMask(0);
    EXPECT_EQ(bright(frame()), 0);
}

}  // namespace
