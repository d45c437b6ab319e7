#pragma once
// What the loader does for a race while its panel counts: the bicycles' meshes first, then the
// saved mission's level (`PreparedLevel`), each frame's share within the budget it is given, so
// that the race scene opens quickly and no frame of the count stalls.
#include <chrono>
#include <filesystem>
#include <memory>

#include "game/frontend/BicycleWarmUp.h"

namespace game {

class BicycleCatalog;
class PreparedLevel;

class RacePreparation {
public:
    RacePreparation(const BicycleCatalog* catalog, std::filesystem::path content);
    ~RacePreparation();

    // True when nothing is left to do. The mission is the one saved when the level is begun.
    bool Step(double budgetSeconds);
    const PreparedLevel* level() const { return level_.get(); }

private:
    BicycleWarmUp bicycles_;
    std::filesystem::path content_;
    std::unique_ptr<PreparedLevel> level_;
};

}  // namespace game
