// A bicycle ridden straight onto each bridge of every shipped mission at its top speed crosses it
// without being turned or stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/bicycle/RideInput.h"
#include "game/content/BicycleCatalog.h"
#include "game/level/LevelScene.h"
#include "game/level/TrackPath.h"
#include "game/level/TrackProfile.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;

const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";
constexpr int kBicycle = 8;
// With a bridge at 60 the ride starts at 35, which leaves the rider room to settle on its line
// before anything is measured.
constexpr float kRunIn = 25;  // metres ridden before the bridge

// Pedals flat out and holds its line as a rider would: the bicycle drifts a few degrees a
// second off a straight line with the bars held still, so the rider steers against the heading
// error and the offset from its line.
class StraightRider : public game::RideInput {
public:
    StraightRider(const game::TrackPath& path, float side) : path_(path), side_(side) {}
    void StepStart(game::BicycleController& b) override {
        // Set again on every step, so the throttle never drops while the ride lasts.
        b.customAccelerationAxis = b.rawCustomAccelerationAxis = 1;
        const Vec3 at = b.transform().position();
        float across = 0;
        const auto f = path_.frameAt(path_.nearest(at, across));
        // The dot product with the track's right vector gives the offset a sign, which the
        // steering needs to know which way to go back. Subtracting the chosen side makes it zero
        // on the rider's own line rather than on the centre line.
        const float off = glm::dot(at - f.center, f.right) - side_;
        const float error = SignedAngle(HeadingOf(f.forward), HeadingOf(b.transform().forward()));
        // A heading error of 12.5 degrees alone gives full steer. One metre off to the right gives
        // -0.15, which an error of 1.875 degrees cancels, so the bicycle points slightly back
        // towards its line and straightens as the offset shrinks.
        b.customSteerAxis = std::clamp(error * 0.08f - off * 0.15f, -1.0f, 1.0f);
    }

private:
    static float HeadingOf(const Vec3& v) { return std::atan2(v.x, v.z) * 57.29578f; }
    // Brings the difference into -180 up to 180, so the rider turns the short way round. From 170
    // to -170: -340 + 540 = 200, less 180 gives 20, not -340. Adding 540 keeps the value given to
    // fmod positive for headings within 180 either way.
    static float SignedAngle(float to, float from) {
        float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
        return d;
    }
    // Held by reference, so the path must outlive the rider; the test's path lasts until every
    // bridge of its mission has been ridden.
    const game::TrackPath& path_;
    float side_;
};

// A line along the deck that no obstacle between `from` and `to` stands in.
float ClearSide(const game::LevelData& level, float from, float to) {
    // Tried in this order, so the centre wins when it is free. An obstacle at side 0 with a half
    // width of 0.5 blocks the centre, as 0 is less than 1.5, but leaves 1.5 clear.
    for (float side : {0.0f, 1.5f, -1.5f, 2.5f, -2.5f}) {
        bool clear = true;
        for (const game::LevelObstacle& o : level.obstacles)
            if (o.at > from && o.at < to &&
                std::fabs(o.side - side) < game::TrackProfile::ObstacleHalfWidth(o.kind) + 1.0f)
                clear = false;
        if (clear) return side;
    }
    // Also the answer when all five lines are blocked, so 0 alone does not tell that the centre is
    // free.
    return 0;
}

// Degrees from +z towards +x. Height is left out, so the slope of a bridge does not count as a
// turn.
float HeadingOf(const Vec3& forward) { return std::atan2(forward.x, forward.z) * 57.29578f; }

// Unsigned, from 0 to 180, across the wrap too: 170 and -170 differ by 340, which becomes 20.
float AngleBetween(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// The starting values are there for max and min to replace. A bicycle that never reaches the
// bridge keeps them and would pass both limits, so `crossed` has to be checked as well.
struct Crossing {
    float worstHeading = 0;  // degrees from the track's own heading
    float slowest = 1e9f;    // m/s
    bool crossed = false;
};

// Needs the mission already built in the current engine. It puts a new bicycle before the bridge,
// gives it top speed, samples it after each frame until it is past the far end or time runs out,
// then removes it.
Crossing RideOver(const game::LevelData& level, const game::TrackPath& path, const game::LevelBridge& bridge,
                  const game::BicycleTemplate& bicycle) {
    const float start = bridge.at - kRunIn;
    const auto f = path.frameAt(start);
    const float side = ClearSide(level, start - 2, bridge.at + bridge.length + 5);
    game::BicycleFactory::Options options;
    options.withModel = false;
    auto& bike = game::BicycleFactory::Build(bicycle, game::TrackProfile::Surface(level, path, start, side, 0.02f),
                                             engine::rotation::lookRotation(f.forward, f.up), options);
    bike.SetRideInput(std::make_shared<StraightRider>(path, side));
    const Vec3 along = glm::normalize(f.forward) * bike.topSpeed;
    engine::Engine& engine = engine::Engine::current();
    engine.runFrames(1, 0.02);
    // The frame and both wheels get the same velocity, so that no part has to drag the others up
    // to speed.
    for (engine::Rigidbody* body : {bike.rb.get(), bike.fWheelRb.get(), bike.rWheelRb.get()}) body->setVelocity(along);

    Crossing c;
    // At most 400 frames of 0.02 s, or 8 s, so a stuck bicycle ends the loop with `crossed` still
    // false. A 20 m bridge means just over 48 m of riding, about 6 m/s on average.
    for (int frame = 0; frame < 50 * 8; ++frame) {
        engine.runFrames(1, 0.02);
        float across = 0;
        const float at = path.nearest(bike.transform().position(), across);
        if (at >= bridge.at - 2) {
            // Compared with the track's heading at the bicycle's present place, so a bend in the
            // track itself is not taken for a turn.
            c.worstHeading = std::max(c.worstHeading, AngleBetween(HeadingOf(bike.transform().forward()),
                                                                   HeadingOf(path.frameAt(at).forward)));
            c.slowest = std::min(c.slowest, glm::length(bike.rb->velocity()));
        }
        if (at > bridge.at + bridge.length + 3) {
            c.crossed = true;
            break;
        }
    }
    // The next bridge is ridden in the same engine, so this bicycle must not be left on the track.
    engine::GameObject::destroy(&bike.gameObject());
    engine.runFrames(1, 0.02);
    return c;
}

class BridgeCrossing : public ::testing::TestWithParam<int> {};

// Prints each crossing.
TEST_P(BridgeCrossing, RiddenStraightAtTopSpeedKeepsItsHeadingAndPace) {
    engine::PreferencesStore::openInMemory();
    game::BicycleCatalog catalog;
    ASSERT_TRUE(catalog.Load(kContent / "bicycles")) << catalog.errorText();
    const game::BicycleTemplate& bicycle = *catalog.Find(kBicycle);
    const int map = GetParam();
    for (int mission = 0; mission < game::LevelScene::kMissions; ++mission) {
        game::ContentError error;
        const auto level = game::LevelScene::Load(kContent, map, mission, error);
        ASSERT_TRUE(level) << error.message();
        // Skipped before an engine is made and the level built, which a mission without bridges
        // does not need.
        if (level->bridges.empty()) continue;
        engine::Engine engine;
        ASSERT_EQ(game::LevelScene::Build(map, mission, kContent).error, "");
        const game::TrackPath path(level->track);
        for (size_t i = 0; i < level->bridges.size(); ++i) {
            const Crossing c = RideOver(*level, path, level->bridges[i], bicycle);
            const std::string name = std::string(game::LevelScene::MapStem(map)) + "_" + std::to_string(mission) +
                                     " bridge " + std::to_string(i) + " at " +
                                     std::to_string(int(level->bridges[i].at));
            std::printf("%s: heading %.1f deg, slowest %.1f m/s%s\n", name.c_str(), c.worstHeading, c.slowest,
                        c.crossed ? "" : ", not crossed");
            // These are expectations, not assertions, so one bad bridge does not keep the rest
            // from being ridden and printed.
            EXPECT_TRUE(c.crossed) << name;
            EXPECT_LT(c.worstHeading, 5.0f) << name;
            EXPECT_GT(c.slowest, 0.5f * bicycle.controller.topSpeed) << name;
        }
    }
    engine::PreferencesStore::close();
}

INSTANTIATE_TEST_SUITE_P(Maps, BridgeCrossing, ::testing::Range(0, game::LevelScene::kMaps),
                         [](const ::testing::TestParamInfo<int>& p) {
                             // GoogleTest needs a distinct name for each parameter, so the stems
                             // must differ between maps.
                             return std::string(game::LevelScene::MapStem(p.param));
                         });

}  // namespace
