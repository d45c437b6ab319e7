#include "game/race/TimerController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/race/GameManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/state/GameData.h"

namespace game {

namespace {

engine::Time& Clock() { return engine::Engine::current().time(); }

}  // namespace

void TimerController::awake() {
    if (GameManager::Agent)
        if (GameplayUIManager* hud = GameplayUIManager::Agent.get()) timerText = hud->TimerText;
    RawTimeCountDown = GameData::GetTrainingTime() * 60;
}

void TimerController::update() {
    const float dt = Clock().deltaTime();
    if (canRunTimer) {
        rawTime += dt;
        DisplayTimer();
    }
    // Stops at the first value at or below a second; the training ground reads below 1 s as time up.
    if (inTraining && RawTimeCountDown > 1) {
        RawTimeCountDown -= dt;
        CountDownTimerDisplay();
    }
}

void TimerController::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("EntryPlane")) canRunTimer = true;
    else if (other.gameObject().compareTag("DestinationPlane")) canRunTimer = false;
}

void TimerController::DisplayTimer() { Show(rawTime); }

void TimerController::CountDownTimerDisplay() { Show(RawTimeCountDown); }

// The hundredths come from the game clock, not from `t`: they tick while the shown time runs.
void TimerController::Show(float t) {
    using engine::TextFormat::twoDigits;
    minutes = twoDigits(int(std::floor(t / 60)));
    seconds = twoDigits(int(std::floor(std::fmod(t, 60.0f))));
    milliseconds = twoDigits(int(std::floor(std::fmod(Clock().timeAsDouble() * 100, 100.0))));
    if (timerText) timerText->setText(minutes + ":" + seconds + ":" + milliseconds);
}

}  // namespace game
