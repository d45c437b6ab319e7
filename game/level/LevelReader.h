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

class LevelReader {
  public:
    // The level, or nothing with `error` naming the file, the field and the problem.
    static std::optional<LevelData> Read(const std::filesystem::path& file, ContentError& error);
    // The same for text already in memory; `fileName` is only used in messages.
    static std::optional<LevelData> Parse(const std::string& text, const std::string& fileName,
                                          ContentError& error);

    // The longest gap a ramp can clear when ridden at a modest speed, with a margin.
    static float ClearableGap(const LevelRamp& ramp);
    // Bounds the checks hold the designer to.
    static constexpr float kMaxGrade = 0.22f;
    static constexpr float kMinWaypointSpacing = 11;
    static constexpr float kReferenceSpeed = 11;  // m/s at which a gap must be clearable
    static constexpr float kRespawnRunUp = 45;    // metres from a respawn point to the next ramp, at least
    static constexpr float kRunUpLength = 40;     // metres before a ramp over which its run-up is measured
    static constexpr float kMaxRunUpClimb = 0.08f;  // grade of that run-up, at most
};

}  // namespace game
