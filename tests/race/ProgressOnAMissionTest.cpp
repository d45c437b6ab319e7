// Race progress with real bicycles on a shipped mission: the two computer riders ride forest
// mission 3 with the race's progress on their bicycles and its waypoints on the level's path.
// Wheels and frame enter each waypoint's volume one after another; each waypoint still counts
// once, the bars climb steadily and end full at the destination plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/level/LevelDetail.h"
#include "game/race/ComputerRider.h"
#include "game/race/DistanceTravelled.h"
#include "game/race/DistanceWP.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/MissionRide.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using game::DistanceTravelled;
namespace MissionRide = game::MissionRide;

const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";

TEST(ProgressOnAMission, BothComputerRidersCountEveryWaypointOnceAndFinishWithFullBars) {
    const std::string error = MissionRide::InMission(kContent, 0, 2, 1, [](const MissionRide::Setting& at) {
        GameObject& hudObject = GameObject::create("GameplayUI");
        hudObject.setActive(false);
        auto& hud = hudObject.addComponent<game::GameplayUIManager>();
        game::GameplayUIManager::Agent = &hud;
        for (auto* slot : {&hud.DistanceSlider, &hud.AI1_Slider, &hud.AI2_Slider})
            *slot = &GameObject::create("Bar").addComponent<engine::ui::Slider>();
        game::LevelDetail* level = game::LevelDetail::Agent.get();
        if (!level) return std::string("the mission has no progress path");
        const int waypoints = game::DistanceWP::AttachTo(*level);

        const game::BicycleTemplate& bicycle = *at.bicycles.Find(0);
        DistanceTravelled* riders[] = {&game::ComputerRider::Spawn(bicycle, at.built.marks.ai1, true, 14, false)
                                            .gameObject()
                                            .addComponent<DistanceTravelled>(),
                                       &game::ComputerRider::Spawn(bicycle, at.built.marks.ai2, false, 15, false)
                                            .gameObject()
                                            .addComponent<DistanceTravelled>()};
        float lowest[2] = {0, 0}, best[2] = {0, 0}, biggestDrop[2] = {0, 0};
        for (double now = 0; now < 200 && !(riders[0]->StopDistanceCalc && riders[1]->StopDistanceCalc);
             now += MissionRide::kStep) {
            at.engine.runFrame(MissionRide::kStep);
            for (int i = 0; i < 2; ++i) {
                const float p = riders[i]->progress();
                best[i] = std::max(best[i], p);
                biggestDrop[i] = std::max(biggestDrop[i], best[i] - p);
                lowest[i] = std::min(lowest[i], p);
            }
        }
        for (int i = 0; i < 2; ++i) {
            const DistanceTravelled& r = *riders[i];
            const std::string name = i == 0 ? "AI1" : "AI2";
            EXPECT_TRUE(r.StopDistanceCalc) << name << " did not reach the destination plane";
            EXPECT_EQ(i == 0 ? r.tempwaypoint01 : r.tempwaypoint02, waypoints) << name;
            EXPECT_EQ(r.tempwaypoint, 0) << name << " counted as the player";
            EXPECT_FLOAT_EQ(r.progress(), r.pathDistance) << name;
            EXPECT_GT(r.pathDistance, 100) << name;
            // Riding on, the bar never fell back by more than a wheelbase or two.
            EXPECT_LT(biggestDrop[i], 3) << name;
            EXPECT_GE(lowest[i], 0) << name;
        }
        return std::string();
    });
    EXPECT_EQ(error, "");
}

}  // namespace
