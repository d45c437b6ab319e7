// Riding over a kicker must not leave a bicycle in a turn that nobody steers.
#include <gtest/gtest.h>

#include <cmath>

#include "RideFixture.h"
#include "engine/core/Math.h"

using engine::Key;
using engine::Vec3;
using test::RideWorld;

namespace {

class KickerRide : public ::testing::TestWithParam<int> {};

// A 0.45 m ramp of 3 m run across the bicycle's line, reached at speed after about 4 s.
void Kicker() {
    const float a = std::atan2(0.45f, 3.0f);
    test::StaticBox("Kicker", {0, 0.225f - 0.3f, 26.5f}, {3, 0.6f, 3.05f / std::cos(a)},
                    engine::rotation::euler(-a * 180.0f / float(M_PI), 0, 0));
}

// Heading in degrees, taken from the axle line, which a wheel's spin leaves alone.
float Heading(const engine::Transform& t) {
    const Vec3 r = t.right();
    return std::atan2(-r.z, r.x) * 180.0f / float(M_PI);
}

TEST_P(KickerRide, HeadingSettlesAfterTheLanding) {
    RideWorld w;
    Kicker();
    auto& bike = w.Spawn(GetParam());
    w.Hold(Key::W);
    w.Run(6);
    ASSERT_GT(bike.transform().position().z, 40.0f) << "the bicycle never got over the kicker";
    const float landed = Heading(bike.transform());
    w.Run(2);
    // Nobody steers: after the landing the bicycle rides on in one direction, with both wheels
    // lined up with the frame instead of a degree behind it.
    EXPECT_NEAR(Heading(bike.transform()), landed, 1.0f);
    EXPECT_NEAR(Heading(bike.rWheelRb->transform()), Heading(bike.transform()), 0.3f);
    EXPECT_FALSE(bike.isAirborne);
}

INSTANTIATE_TEST_SUITE_P(Bicycles, KickerRide, ::testing::Values(0, 5, 10, 15));

}  // namespace
