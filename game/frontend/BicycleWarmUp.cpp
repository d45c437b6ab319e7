/*
 * Walks the catalogue by index over several calls, calling the shared builder for what it caches
 * and ignoring the result.
 */
#include "game/frontend/BicycleWarmUp.h"

#include "game/bicycle/BicycleModelBuilder.h"
#include "game/content/BicycleCatalog.h"

namespace game {

bool BicycleWarmUp::Step(double budgetSeconds) {
    // No catalogue means nothing to wait for, so it reports done.
    if (!catalog_) return true;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(budgetSeconds);
    while (next_ < catalog_->count()) {
        if (const BicycleTemplate* bicycle = catalog_->Find(next_)) BicycleModelBuilder::Shared().MeshesFor(*bicycle);
        // An index with no bicycle is passed over too, so the walk still ends.
        ++next_;
        if (Clock::now() >= until) break;
    }
    return next_ >= catalog_->count();
}

}  // namespace game
