// A computer rider set up on a built mission: its name, flags and top speed, the path it is handed,
// and the rescue that puts it back when it is stuck.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/content/BicycleCatalog.h"
#include "game/level/LevelScene.h"
#include "game/level/TrackPath.h"
#include "game/level/WaypointPath.h"
#include "game/race/ComputerRider.h"
#include "game/race/StuckRiderRescue.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;
namespace ComputerRider = game::ComputerRider;
using game::StuckRiderRescue;

// Built from the source folder given at compile time, so the tests do not depend on the directory
// they are run from.
const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";

// In the rows for missions 0 and 1 of map 0 the draw has no effect: the first rider gets 8 and the
// second 9, whether 14 or 15 was drawn. In the other rows the speed is the draw plus the mission
// index, so map 2, mission 7 with 14 drawn gives 14 + 7 = 21.
TEST(ComputerRiderTopSpeed, FixedOnTheFirstForestMissionsAndRisingWithTheMissionElsewhere) {
    const struct {
        int map, mission;
        bool first;
        int drawn;
        float expected;
    } cases[] = {
        {0, 0, true, 14, 8},   {0, 0, false, 15, 9}, {0, 1, true, 15, 8},   {0, 1, false, 14, 9}, {0, 2, true, 14, 16},
        {0, 2, false, 15, 17}, {1, 0, true, 14, 14}, {1, 1, false, 15, 16}, {2, 7, true, 14, 21}, {2, 7, false, 15, 22},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputerRider::TopSpeed(c.map, c.mission, c.first, c.drawn), c.expected)
            << "map " << c.map << " mission " << c.mission << (c.first ? " AI1" : " AI2") << " drew " << c.drawn;
}

// Mission 3 of the forest, built with its paths and respawn volumes, and a bicycle to spawn.
class OnAMission : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the preferences in memory, so the test leaves no save behind. The store comes
        // before the engine and is closed after it.
        engine::PreferencesStore::openInMemory();
        engine_.emplace();
        game::ContentError error;
        // Missions are counted from 0 here, so 2 is the third one. The same numbers must go to
        // Build below, or the level data and the built scene would not match.
        level_ = game::LevelScene::Load(kContent, 0, 2, error);
        // These must be ASSERTs, as level_ is dereferenced further down.
        ASSERT_TRUE(level_) << error.message();
        ASSERT_TRUE(catalog_.Load(kContent / "bicycles")) << catalog_.errorText();
        built_ = game::LevelScene::Build(0, 2, kContent);
        ASSERT_EQ(built_.error, "");
        path_ = game::TrackPath(level_->track);
    }
    void TearDown() override {
        // The engine goes first, while the store is still open.
        engine_.reset();
        engine::PreferencesStore::close();
    }

    // Both riders get the same bicycle and a top speed of 16; only the start mark and the first
    // flag differ.
    game::BicycleController& Spawn(bool first) {
        return ComputerRider::Spawn(*catalog_.Find(0), first ? built_.marks.ai1 : built_.marks.ai2, first, 16, false);
    }
    // The name has to be that of a path in the built mission, since the result is dereferenced at
    // once.
    static game::WaypointPath& Path(const char* name) {
        return *GameObject::find(name)->getComponent<game::WaypointPath>();
    }

    // Optional, so that SetUp can create the engine after the store and TearDown can end it before
    // the store closes.
    std::optional<engine::Engine> engine_;
    std::optional<game::LevelData> level_;
    game::BicycleCatalog catalog_;
    game::LevelScene::Built built_;
    game::TrackPath path_;
};

TEST_F(OnAMission, EachRiderIsNamedFlaggedAndRidesItsOwnPath) {
    // The second rider is spawned while the first is still there, so its flags and path must come
    // out right with both in the scene.
    for (bool first : {true, false}) {
        game::BicycleController& bike = Spawn(first);
        const char* name = first ? "AI1" : "AI2";
        EXPECT_EQ(bike.gameObject().name(), name);
        EXPECT_TRUE(bike.gameObject().compareTag(name));
        EXPECT_EQ(bike.wayPointSystem.recordingState, game::RecordingState::AI);
        EXPECT_TRUE(bike.isAI);
        EXPECT_EQ(bike.isAI1, first);
        EXPECT_EQ(bike.isAI2, !first);
        EXPECT_EQ(bike.topSpeed, 16);
        EXPECT_EQ(bike.waypointindex, 0);
        // The numbers are crossed: the first rider takes Waypoint2_ and the second Waypoint1_. The
        // points must match in number, order and exact position.
        const auto expected = Path(first ? "Waypoint2_" : "Waypoint1_").positions();
        ASSERT_EQ(bike.waypoint.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(bike.waypoint[i]->position(), expected[i]);
        EXPECT_TRUE(Path(first ? "Waypoint2_" : "Waypoint1_").enabled()) << name;
        const game::StartPose& mark = first ? built_.marks.ai1 : built_.marks.ai2;
        EXPECT_LT(glm::distance(bike.transform().position(), mark.position), 1e-4f);
    }
}

TEST_F(OnAMission, APathThatIsNotThereLeavesTheRiderWithoutWaypoints) {
    game::BicycleController& bike = Spawn(true);
    // Spawn has already handed out a path. Clearing it first means that an empty list afterwards
    // shows FollowPath added nothing.
    bike.waypoint.clear();
    EXPECT_FALSE(ComputerRider::FollowPath(bike, "Waypoint3_"));
    EXPECT_TRUE(bike.waypoint.empty());
    EXPECT_FALSE(Path("Waypoint1_").enabled()) << "only the path handed out is enabled";
}

// The rescue is asked with made-up times and a rider moved by hand, so each rule is seen alone.
TEST_F(OnAMission, ARiderMakingNoHeadwayIsPutBackAfterSixSeconds) {
    game::BicycleController& bike = Spawn(true);
    // check() takes the time as an argument and returns a value only when it has put the rider
    // back, so six seconds can pass without running a frame.
    StuckRiderRescue rescue(bike, path_, *level_);
    // The first check starts the count, here at 0.0.
    EXPECT_FALSE(rescue.check(0.0));
    EXPECT_FALSE(rescue.check(6.0)) << "exactly six seconds is not yet too long";
    const auto putBack = rescue.check(6.1);
    ASSERT_TRUE(putBack);
    EXPECT_STREQ(putBack->why, "made no headway");
    // Headway of a metre or more restarts the count.
    EXPECT_FALSE(rescue.check(10.0));
    // Moves the rider 5 m past its start mark. The check at 12.0 sees that headway and counts from
    // there: 18.0 is exactly six seconds later and passes, 18.5 is over. Had the count still run
    // from the rescue at 6.1, the check at 12.0 would pass but the one at 18.0 would not.
    bike.transform().setPosition(path_.pointAt(level_->ai1Start.at + 5, level_->ai1Start.side, 0.1f));
    EXPECT_FALSE(rescue.check(12.0));
    EXPECT_FALSE(rescue.check(18.0));
    EXPECT_TRUE(rescue.check(18.5));
}

TEST_F(OnAMission, ARiderOnItsSideIsPutBackAfterTwoSeconds) {
    game::BicycleController& bike = Spawn(true);
    StuckRiderRescue rescue(bike, path_, *level_);
    EXPECT_FALSE(rescue.check(0.0));
    const engine::Quat roll = glm::angleAxis(glm::radians(80.0f), Vec3(0, 0, 1));
    // Multiplying on the right turns the bicycle about its own z axis, whichever way it faces on
    // the track.
    bike.transform().setRotation(bike.transform().rotation() * roll);
    EXPECT_FALSE(rescue.check(1.0));
    // The count runs from the last check that saw the rider upright, at 0.0, and not from the
    // first that saw it tilted, at 1.0: 2.0 is not yet over two seconds, 2.1 is. The six-second
    // headway rule cannot have fired by then.
    EXPECT_FALSE(rescue.check(2.0));
    const auto putBack = rescue.check(2.1);
    ASSERT_TRUE(putBack);
    EXPECT_STREQ(putBack->why, "lay on its side");
}

TEST_F(OnAMission, AFallenRiderGoesBackToItsRespawnPointAndTakesUpThePathAheadOfIt) {
    game::BicycleController& bike = Spawn(true);
    GameObject* respawn = GameObject::find("Respawn_2");
    ASSERT_NE(respawn, nullptr);
    bike.RespawnPoint = respawn;
    StuckRiderRescue rescue(bike, path_, *level_);
    EXPECT_FALSE(rescue.check(0.0));
    // Far along and well below the deck, as after dropping off its edge.
    const float at = level_->respawns[2] + 60;
    bike.transform().setPosition(path_.pointAt(at, 0) - Vec3(0, 8, 0));
    // The last waypoint lies far beyond the respawn point, so the rescue has to set the index
    // back, not just keep it.
    bike.waypointindex = int(bike.waypoint.size()) - 1;
    // A fall needs no waiting time: the first check after it acts.
    const auto putBack = rescue.check(1.0);
    ASSERT_TRUE(putBack);
    EXPECT_STREQ(putBack->why, "fell off");
    // The result tells where the rider fell, not where it was put.
    EXPECT_NEAR(putBack->along, at, 1.0f);
    EXPECT_EQ(bike.transform().position(), respawn->transform().position());
    // Its next waypoint is the first one more than 2 m past the respawn point.
    float unused = 0;
    const float from = path_.nearest(respawn->transform().position(), unused);
    const int next = bike.waypointindex;
    // Must be above 0, because the waypoint before it is looked at too.
    ASSERT_GT(next, 0);
    // This waypoint lies beyond the 2 m and the one before it does not, which together make it the
    // first that qualifies.
    EXPECT_GT(path_.nearest(bike.waypoint[size_t(next)]->position(), unused), from + 2);
    EXPECT_LE(path_.nearest(bike.waypoint[size_t(next - 1)]->position(), unused), from + 2);
    // Put back, it is watched afresh: standing there is no fall.
    EXPECT_FALSE(rescue.check(1.1));
}

}  // namespace
