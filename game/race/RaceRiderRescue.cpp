#include "game/race/RaceRiderRescue.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/bicycle/BicycleController.h"

namespace game {

void RaceRiderRescue::start() {
    bike_ = getComponent<BicycleController>();
    if (level) path_.emplace(level->track);
}

void RaceRiderRescue::fixedUpdate() {
    if (!bike_ || !path_ || finished_) return;
    now_ += engine::Engine::current().time().fixedDeltaTime();
    // Standing at the start is not being stuck: the watch begins when the rider sets off. Nor is
    // standing still past the finish, where the guidance stops it.
    if (!bike_->IsAiDelay) return;
    float across = 0;
    if (!bike_->isActiveAndEnabled() || path_->nearest(bike_->transform().position(), across) >= level->finishGate) {
        finished_ = true;
        return;
    }
    if (!rescue_) {
        rescue_ = std::make_unique<StuckRiderRescue>(*bike_, *path_, *level);
        rescue_->noHeadwayFor = kNoHeadwayFor;
        rescue_->keepWaypoint = true;
        rescue_->RestartWatch(now_);
    }
    if (rescue_->check(now_)) ++putBacks;
}

}  // namespace game
