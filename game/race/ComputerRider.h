#pragma once
// The set-up of a computer rider as a race makes it: a bicycle on its start mark, named and
// tagged "AI1" or "AI2", in the AI recording state with its flags and top speed, riding the
// waypoints of its path. The first rider follows "Waypoint2_", the second "Waypoint1_".
#include "game/bicycle/BicycleController.h"
#include "game/content/BicycleTemplate.h"
#include "game/level/LevelGenerator.h"

namespace game {

namespace ComputerRider {

// The name of the path object a rider follows.
const char* PathName(bool first);
// A rider's top speed: 8 for the first and 9 for the second on the forest's first two
// missions; elsewhere `drawn` (14 or 15, drawn for each rider on its own) plus the mission index.
float TopSpeed(int map, int mission, bool first, int drawn);
// Creates the rider at `at` and hands it its path. A computer rider carries no crash check;
// `withModel` leaves out the visual parts for a ride that draws nothing.
BicycleController& Spawn(const BicycleTemplate& bicycle, const StartPose& at, bool first, float topSpeed,
                         bool withModel = true);
// Gives the rider the waypoints of the path object named `pathName` and enables that path;
// false when no such path is in the scene.
bool FollowPath(BicycleController& bike, const char* pathName);

}  // namespace ComputerRider

}  // namespace game
