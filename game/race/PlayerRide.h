#pragma once
// Rides a mission with the player's bicycle, headless and in simulated time: the bicycle is built
// on the player's start mark as the riding ground builds it, with the follow camera behind it,
// and the computer rider's waypoint guidance drives it along "Waypoint1_" through its ride input.
// A ride trace on the bicycle notes every fixed step of 0.02 s; the ride counts the steps where
// the camera or its line of sight was blocked, the longest such run and the steps with the near
// plane in the terrain. Used by the camera sweep test and the mission_ride tool (--player).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/race/RideTrace.h"

namespace game {

namespace PlayerRide {

struct Options {
    std::filesystem::path content;  // the content folder
    int bicycle = 0;
    double maxSeconds = 300;
    int giveUpAfterRespawns = 12;
    uint32_t seed = 1;
    bool keepCameraClear = true;  // off to measure the camera's plain pose
    float cameraDistance = 0;     // metres behind on the ground and in the air; 0: the bicycle's own
    std::FILE* trace = nullptr;   // JSON lines, when given
    std::function<void(const RideTraceRecord&)> onRecord;
};

struct Result {
    std::string error;  // empty when the mission was built and ridden
    int bicycle = 0;
    bool finished = false;
    double seconds = 0;  // simulated
    float reached = 0;   // furthest metres along the track
    float finishGate = 0;
    int respawns = 0;
    std::vector<std::string> events;  // respawns: cause, where and when
    int frames = 0;
    int blockedFrames = 0;  // camera or its line of sight not clear
    double longestBlocked = 0;
    float longestBlockedAt = 0;  // metres along the track where the longest run began
    int nearPlaneInTerrain = 0;
    float ClearShare() const { return frames > 0 ? 1.0f - float(blockedFrames) / float(frames) : 1.0f; }
};

// Bicycles 0, 8 and 15 take turns by mission.
int BicycleFor(int mission);
Result Ride(int map, int mission, const Options& options);

}  // namespace PlayerRide

}  // namespace game
