/*
 * Turns a bicycle template into a computer opponent: the factory builds the bicycle at its start
 * pose, then the AI state, the rider flags and the top speed are set, and last the waypoints of a
 * path object found by name are handed over.
 */
#include "game/race/ComputerRider.h"

#include "engine/core/GameObject.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/level/WaypointPath.h"

namespace game {

const char* ComputerRider::PathName(bool first) { return first ? "Waypoint2_" : "Waypoint1_"; }

float ComputerRider::TopSpeed(int map, int mission, bool first, int drawn) {
    // Here `drawn` has no effect. Elsewhere a draw of 14 on mission index 3 gives 17.
    if (map == 0 && mission <= 1) return first ? 8.0f : 9.0f;
    return float(drawn) + float(mission);
}

BicycleController& ComputerRider::Spawn(const BicycleTemplate& bicycle, const StartPose& at, bool first, float topSpeed,
                                        bool withModel) {
    BicycleFactory::Options options;
    options.name = first ? "AI1" : "AI2";
    options.tag = options.name;
    options.withModel = withModel;
    options.withStatus = false;
    BicycleController& bike = BicycleFactory::Build(bicycle, at.position, at.rotation, options);
    bike.wayPointSystem.recordingState = RecordingState::AI;
    bike.isAI = true;
    bike.isAI1 = first;
    bike.isAI2 = !first;
    bike.topSpeed = topSpeed;
    FollowPath(bike, PathName(first));
    return bike;
}

bool ComputerRider::FollowPath(BicycleController& bike, const char* pathName) {
    engine::GameObject* pathObject = engine::GameObject::find(pathName);
    auto* path = pathObject ? pathObject->getComponent<WaypointPath>() : nullptr;
    // Without the object or its `WaypointPath` the bicycle's list stays as it was.
    if (!path) return false;
    // Waypoints are appended, so a second call adds to the path the bicycle already has. Empty
    // entries are skipped.
    for (const auto& waypoint : path->waypoints)
        if (waypoint) bike.waypoint.emplace_back(&waypoint->transform());
    path->setEnabled(true);
    return true;
}

}  // namespace game
