#pragma once
// Reads one mission file of content/levels/ and checks every value and how the parts of the track
// fit together (features on the track and clear of each other, jumps that can be cleared,
// waypoints the computer riders can follow), so that a level built from it can be ridden.
#include <filesystem>
#include <optional>
#include <string>

#include "game/content/ContentError.h"
#include "game/level/LevelData.h"

namespace game {

namespace LevelReader {

// The level, or nothing with `error` naming the file, the field and the problem.
std::optional<LevelData> Read(const std::filesystem::path& file, ContentError& error);
// The same for text already in memory; `fileName` is only used in messages.
std::optional<LevelData> Parse(const std::string& text, const std::string& fileName, ContentError& error);

// The longest gap a ramp can clear when ridden at a modest speed, with a margin.
float ClearableGap(const LevelRamp& ramp);
// Bounds the checks hold the designer to.
inline constexpr float kMaxGrade = 0.22f;
inline constexpr float kMinWaypointSpacing = 11;
inline constexpr float kReferenceSpeed = 11;    // m/s at which a gap must be clearable
inline constexpr float kRespawnRunUp = 45;      // metres from a respawn point to the next ramp, at least
inline constexpr float kRespawnSpacing = 120;   // metres between respawn points (and to the finish), at most
inline constexpr float kRespawnClearance = 15;  // metres from a respawn point to the next obstacle, at least
inline constexpr float kRunUpLength = 40;       // metres before a ramp over which its run-up is measured
inline constexpr float kMaxRunUpClimb = 0.08f;  // grade of that run-up, at most

}  // namespace LevelReader

}  // namespace game
