#include "game/bicycle/WayPointSystem.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace game {

namespace {

// A frame increment below 1 would divide by zero; such a record keeps and plays every frame.
uint64_t step(int frameIncrement) { return frameIncrement > 0 ? uint64_t(frameIncrement) : 1; }

float toCentimetre(float c) { return float(engine::Mathf::RoundToInt(c * 100.0f)) * 0.01f; }

}  // namespace

void WayPointSystem::Clear() {
    bicyclePositionTransform.clear();
    bicycleRotationTransform.clear();
    movementInstructionSet.clear();
    sprintInstructionSet.clear();
    bHopInstructionSet.clear();
}

bool WayPointSystem::RecordsFrame(uint64_t frameCount) const { return frameCount % step(frameIncrement) == 0; }

void WayPointSystem::Append(const engine::Vec3& position, const engine::Quat& rotation, Instruction instruction,
                            bool sprint, int bHop) {
    bicyclePositionTransform.push_back({toCentimetre(position.x), toCentimetre(position.y), toCentimetre(position.z)});
    bicycleRotationTransform.push_back(rotation);
    movementInstructionSet.push_back(instruction);
    sprintInstructionSet.push_back(sprint);
    bHopInstructionSet.push_back(bHop);
}

std::optional<size_t> WayPointSystem::PlaybackIndex(uint64_t frameCount) const {
    const uint64_t i = frameCount / step(frameIncrement);
    const size_t n = movementInstructionSet.size();
    // The parallel lists may have been authored with different lengths: never read past any.
    const size_t shortest = std::min({n, bicyclePositionTransform.size(), bicycleRotationTransform.size(),
                                      sprintInstructionSet.size(), bHopInstructionSet.size()});
    if (n == 0 || i + 1 >= n || i >= shortest) return std::nullopt;
    return size_t(i);
}

}  // namespace game
