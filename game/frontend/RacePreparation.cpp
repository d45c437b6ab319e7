/*
 * Does a slice of race loading per call and is meant to be called again until it returns true; the
 * level is not begun until the bicycles are finished.
 */
#include "game/frontend/RacePreparation.h"

#include <string>
#include <utility>

#include "game/level/LevelScene.h"
#include "game/level/PreparedLevel.h"
#include "game/state/GameData.h"

namespace game {

RacePreparation::RacePreparation(const BicycleCatalog* catalog, std::filesystem::path content)
    : bicycles_(catalog), content_(std::move(content)) {}

// Defined here because destroying the `unique_ptr` needs the complete `PreparedLevel`, which the
// header only declares.
RacePreparation::~RacePreparation() = default;

bool RacePreparation::Step(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (!bicycles_.Step(budgetSeconds)) return false;
    const double left = budgetSeconds - std::chrono::duration<double>(Clock::now() - start).count();
    // Starts level work only with at least half the budget left: of 4 ms, if the bicycles took 3,
    // the remaining 1 waits for the next call.
    if (left < budgetSeconds / 2) return false;
    if (!level_) {
        // The environment looks the folder up the same way, so the two agree on its name.
        std::string problem;
        const auto content = LevelScene::Content(content_, problem);
        // Without content there is nothing to prepare, so this reports done and `level()` stays
        // null.
        if (!content) return true;
        level_ = std::make_unique<PreparedLevel>(*content, GameData::GetCurrentMapIndex(),
                                                 GameData::GetCurrentMissionIndex());
    }
    return level_->Step(left);
}

}  // namespace game
