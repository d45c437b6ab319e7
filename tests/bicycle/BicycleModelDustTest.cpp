// The rear-tyre dust: made hidden for the controller to show, thicker the faster the bicycle goes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/bicycle/BicycleDust.h"
#include "game/content/BicycleCatalog.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::BicycleDust;

// Checks the tyre dust on a bare object instead of a whole bicycle: where the emitter sits and
// points, how its rate follows speed, and that standing still or jumping raises nothing. The
// fixture moves the object by hand and then runs a frame, so speed can come only from the change
// in position. The bicycle template is loaded from the content folder on first use and kept in a
// static catalogue, so the returned reference stays valid between tests.
const game::BicycleTemplate& Fatbike() {
    static game::BicycleCatalog catalog = [] {
        game::BicycleCatalog c;
        EXPECT_TRUE(c.Load(std::string(BIKESTUNT_SOURCE_DIR) + "/content/bicycles")) << c.errorText();
        return c;
    }();
    return *catalog.Find(5);
}

class Dust : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;
    // Rides the bicycle straight ahead at `speed` for `frames` frames.
    void Ride(float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The move comes before the frame, so that frame already sees it: 12 m/s is a step of
            // 0.24 m.
            bicycle.transform().setPosition(bicycle.transform().position() + Vec3(0, 0, speed * float(kFrame)));
            engine_.runFrame(kFrame);
        }
    }

    // Declared before the bicycle because members are initialised in order, so the engine exists
    // when the object is created.
    engine::Engine engine_;
    GameObject& bicycle = GameObject::create("Bicycle");
};

TEST_F(Dust, IsMadeHiddenBehindTheRearTyre) {
    for (auto kind : {BicycleDust::Kind::Soil, BicycleDust::Kind::Snow}) {
        engine::ParticleSystem& dust = BicycleDust::Create(bicycle.transform(), Fatbike(), kind);
        EXPECT_FALSE(dust.gameObject().activeSelf());
        EXPECT_EQ(dust.transform().parent(), &bicycle.transform());
        const Vec3 at = dust.transform().localPosition();
        EXPECT_LT(at.z, Fatbike().geometry.rearWheel.centre.z);
        EXPECT_LT(at.y, 0.1f);
        // It blows up and back.
        EXPECT_GT(dust.transform().up().y, 0.3f);
        EXPECT_LT(dust.transform().up().z, -0.5f);
    }
    const auto soil = BicycleDust::SettingsFor(BicycleDust::Kind::Soil, Fatbike());
    const auto snow = BicycleDust::SettingsFor(BicycleDust::Kind::Snow, Fatbike());
    EXPECT_GT(snow.startColor.b, soil.startColor.b + 0.3f);  // white against brown
    EXPECT_LT(snow.gravity.y, 0.0f);                         // powder falls back down
}

TEST(DustRate, GrowsWithSpeedFromAWalkingPace) {
    BicycleDust dust;
    struct Case {
        float speed, share;
    };
    // The share rises in a straight line from 1.5 to 10 m/s and is held at 0 and 1 outside: 5.75
    // gives 4.25 / 8.5 = 0.5.
    for (const Case c : {Case{0, 0}, Case{1.4f, 0}, Case{1.5f, 0}, Case{5.75f, 0.5f}, Case{10, 1}, Case{30, 1}})
        EXPECT_FLOAT_EQ(dust.RateAt(c.speed), c.share) << c.speed << " m/s";
}

TEST_F(Dust, OnlyAMovingBicycleRaisesDust) {
    engine::ParticleSystem& dust = BicycleDust::Create(bicycle.transform(), Fatbike(), BicycleDust::Kind::Soil);
    dust.gameObject().setActive(true);
    dust.play();
    Ride(0, 50);
    EXPECT_EQ(dust.particleCount(), 0u);
    // Moving, but still below the 1.5 m/s at which dust begins.
    Ride(1, 50);
    EXPECT_EQ(dust.particleCount(), 0u);
    Ride(12, 50);
    EXPECT_GT(dust.particleCount(), 15u);
    EXPECT_NEAR(dust.gameObject().getComponent<BicycleDust>()->speed, 12, 0.01f);

    // Hidden, carried far away (a respawn) and shown again: no burst from the jump.
    dust.gameObject().setActive(false);
    // Taken as one frame's ride, this jump of 500 m would read as about 25000 m/s, so the position
    // from before hiding must not be used.
    bicycle.transform().setPosition(Vec3(500, 0, 0));
    dust.gameObject().setActive(true);
    Ride(0, 1);
    EXPECT_EQ(dust.gameObject().getComponent<BicycleDust>()->speed, 0);
}

}  // namespace
