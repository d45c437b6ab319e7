#pragma once
// A recorder and player of a bicycle's movement: every `frameIncrement`-th frame it appends the
// bicycle's pose and the rider's keyboard instructions to five parallel lists; playback shows
// entry k on the frames whose count divided by `frameIncrement` is k. The lists live in memory only.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "game/bicycle/RecordingState.h"

namespace game {

struct WayPointSystem {
    struct Instruction {
        int x = 0;  // steering: -1, 0, 1
        int y = 0;  // acceleration: -1, 0, 1
        friend bool operator==(const Instruction&, const Instruction&) = default;
    };

    RecordingState recordingState = RecordingState::DoNothing;
    int frameIncrement = 1;
    std::vector<engine::Vec3> bicyclePositionTransform;
    std::vector<engine::Quat> bicycleRotationTransform;
    std::vector<Instruction> movementInstructionSet;
    std::vector<bool> sprintInstructionSet;
    std::vector<int> bHopInstructionSet;

    void Clear();
    // Whether frame `frameCount` is one that recording keeps.
    bool RecordsFrame(uint64_t frameCount) const;
    // Appends one entry; the position is kept to the centimetre (halves to even).
    void Append(const engine::Vec3& position, const engine::Quat& rotation, Instruction instruction, bool sprint,
                int bHop);
    // The entry that playback shows on frame `frameCount`, or none once it is within one entry of
    // the end (playback stops one entry short).
    std::optional<size_t> PlaybackIndex(uint64_t frameCount) const;
};

}  // namespace game
