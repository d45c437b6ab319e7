#include "game/race/RaceRiderRescue.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/bicycle/BicycleController.h"
#include "game/level/TrackProfile.h"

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
    if (!bike_->isActiveAndEnabled()) {
        finished_ = true;
        return;
    }
    if (!rescue_) {
        rescue_ = std::make_unique<StuckRiderRescue>(*bike_, *path_, *level);
        rescue_->noHeadwayFor = kNoHeadwayFor;
        rescue_->RestartWatch(now_);
    }
    const auto putBack = rescue_->check(now_);
    // The look has found where the rider is: past the finish line there is nothing more to watch.
    if (rescue_->lastAlong() >= level->finishGate) finished_ = true;
    if (!putBack) return;
    ++putBacks;
    if (std::fabs(putBack->along - troubleAt_) > kOnePlace) {
        troubleAt_ = putBack->along;
        triesThere_ = 0;
    }
    if (++triesThere_ >= kTriesAtOnePlace) {
        PutAhead(troubleAt_);
        triesThere_ = 0;
    }
}

void RaceRiderRescue::PutAhead(float along) {
    const auto next = std::find_if(level->respawns.begin(), level->respawns.end(),
                                   [&](float d) { return d > along + 5; });
    if (next == level->respawns.end()) return;
    bike_->RespawnCycle("put ahead past where it was stuck");
    const TrackPath::Frame frame = path_->frameAt(*next);
    const engine::Vec3 forward = glm::normalize(engine::Vec3(frame.forward.x, 0, frame.forward.z));
    bike_->transform().setPositionAndRotation(TrackProfile::Surface(*level, *path_, *next, 0, 0.6f),
                                              engine::rotation::lookRotation(forward));
    float unused = 0;
    for (size_t i = 0; i < bike_->waypoint.size(); ++i)
        if (bike_->waypoint[i] && path_->nearest(bike_->waypoint[i]->position(), unused) > *next + 2) {
            bike_->waypointindex = int(i);
            break;
        }
    rescue_->RestartWatch(now_);
}

}  // namespace game
