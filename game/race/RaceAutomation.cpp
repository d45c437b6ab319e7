#include "game/race/RaceAutomation.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/content/BicycleTemplate.h"
#include "game/level/LevelDetail.h"
#include "game/level/MissionLevel.h"
#include "game/race/Autopilot.h"
#include "game/race/GameManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/RaceReport.h"
#include "game/race/RaceRiderRescue.h"

namespace game {

namespace {

BicycleController* ControllerOf(const engine::Ref<engine::GameObject>& bicycle) {
    return bicycle ? bicycle->getComponent<BicycleController>() : nullptr;
}

}  // namespace

void RaceAutomation::start() {
    GameManager* race = GameManager::Agent.get();
    BicycleController* player = race ? race->playerBicycle.get() : nullptr;
    if (!player) {
        engine::Debug::logWarning("race: no player's bicycle to ride or report on");
        return;
    }
    if (autopilot) {
        // The autopilot always rides to the finish, however far behind.
        if (GameplayUIManager* hud = GameplayUIManager::Agent.get()) hud->levelFailAfter = -1;
        MissionLevel* mission = LevelDetail::Agent ? LevelDetail::Agent->getComponent<MissionLevel>() : nullptr;
        // Nobody is there to read the first race's how-to-ride panel.
        const GameplayUIManager* hud = GameplayUIManager::Agent.get();
        if (hud && hud->TutorialPanel && hud->TutorialPanel->activeSelf()) race->CloseTut();
        if (mission && mission->level && Autopilot::Engage(*player, *mission->level, mission->gameObject())) {
            // It rides as a computer rider does: over the logs a player would hop (the guidance
            // never hops), so without the crash check, and put back as one is when it gets stuck.
            if (auto* status = player->getComponent<BicycleStatus>()) engine::GameObject::destroy(status);
            player->gameObject().addComponent<RaceRiderRescue>().level = mission->level;
        } else {
            engine::Debug::logWarning("race: no level to plan the autopilot's path on; the keys ride");
        }
    }
    BicycleController* ai1 = ControllerOf(race->AI1);
    BicycleController* ai2 = ControllerOf(race->AI2);
    if (reportFile.empty()) return;
    if (!ai1 || !ai2) {
        engine::Debug::logWarning("race: the report needs both computer riders");
        return;
    }
    report_ = &gameObject().addComponent<RaceReport>();
    report_->Watch(*player, *ai1, *ai2);
    const auto indexOf = [&](size_t i) { return i < race->mBicycle.size() ? race->mBicycle[i]->index : -1; };
    report_->SetBicycles(race->CurrentBicycleIndex, indexOf(0), indexOf(1));
}

void RaceAutomation::fixedUpdate() {
    if (!report_) return;
    const RaceReport::Record& record = report_->record();
    if (!playerFinished_ && record.finished) {
        playerFinished_ = true;
        WriteReport();
    }
    if (playerFinished_) sincePlayerFinished_ += engine::Engine::current().time().fixedDeltaTime();
    const bool all = record.riders[0].finished && record.riders[1].finished && record.riders[2].finished;
    if (all && !allFinished_) {
        allFinished_ = true;
        WriteReport();
    }
    // All over once the player's finish panel has paid its rewards, too.
    const GameplayUIManager* hud = GameplayUIManager::Agent.get();
    const bool paid = !hud || hud->finishOutcome().animationDone || hud->finishOutcome().failed;
    if (endRunWhenOver && ((allFinished_ && paid) || sincePlayerFinished_ > kGraceAfterPlayer))
        engine::Engine::current().requestQuit();
}

// The run ends, or the race scene closes: the report says how far the race got.
void RaceAutomation::onApplicationQuit() {
    if (report_) WriteReport();
}

void RaceAutomation::onDestroy() {
    if (report_) WriteReport();
}

void RaceAutomation::WriteReport() {
    if (const std::string error = report_->Write(reportFile); !error.empty())
        engine::Debug::logError("race report: " + error);
}

}  // namespace game
