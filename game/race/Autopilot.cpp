/*
 * Plans waypoints from the player's start mark, builds one object for each under the level root,
 * and gives the bicycle that list together with guidance as its ride input.
 */
#include "game/race/Autopilot.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/GuidanceRideInput.h"
#include "game/level/LevelData.h"
#include "game/level/TrackPath.h"
#include "game/level/WaypointPath.h"
#include "game/level/WaypointPlanner.h"

namespace game {

bool Autopilot::Engage(BicycleController& bike, const LevelData& level, engine::GameObject& levelRoot) {
    const TrackPath track(level.track);
    const WaypointPlanner planner(level, track);
    // The lane the level keeps clear of obstacles for the riders; the player's own start mark.
    const float lane = level.waypointLanes.empty() ? 0.0f : level.waypointLanes.front();
    const std::vector<engine::Vec3> points = planner.Plan(level.playerStart, lane);
    // Tested before any object is made or the bicycle's list is cleared, so an empty plan leaves
    // both as they were.
    if (points.empty()) return false;

    engine::GameObject& pathObject = engine::GameObject::create(kPathName);
    pathObject.transform().setParent(&levelRoot.transform(), false);
    auto& path = pathObject.addComponent<WaypointPath>();
    bike.waypoint.clear();
    int n = 0;
    for (const engine::Vec3& at : points) {
        engine::GameObject& wp = engine::GameObject::create("AP_" + std::to_string(n++));
        wp.transform().setParent(&pathObject.transform(), false);
        wp.transform().setPosition(at);
        path.waypoints.emplace_back(&wp);
        bike.waypoint.emplace_back(&wp.transform());
    }
    // The list has just been replaced, so an index into the old one no longer fits; riding begins
    // at the first new waypoint.
    bike.waypointindex = 0;
    bike.SetRideInput(std::make_shared<GuidanceRideInput>());
    return true;
}

}  // namespace game
