#pragma once
// Makes the bicycles' model meshes ahead of a race, a few at a time: the race scene builds the
// player's bicycle and the computer riders' from the shared model builder's cache, so the loading
// screen's count is the time to fill it.
#include <chrono>

namespace game {

class BicycleCatalog;

class BicycleWarmUp {
public:
    explicit BicycleWarmUp(const BicycleCatalog* catalog) : catalog_(catalog) {}
    // Makes meshes until `budgetSeconds` have gone (at least one per call); true when every
    // bicycle of the catalogue has its meshes.
    bool Step(double budgetSeconds);
    int made() const { return next_; }

private:
    const BicycleCatalog* catalog_;
    int next_ = 0;
};

}  // namespace game
