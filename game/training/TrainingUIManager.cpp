/*
 * Runs the training HUD: it starts the countdown, watches it, and switches between riding, pause
 * and time-up. `start` loads the stored minutes into the timer, begins the repeating check and
 * picks the control layout; `timerlimiter` ends the ride when time is short, and `TimeExtended`
 * undoes that and starts the check again. The states are not kept in flags of their own: `Paused`
 * and `TimeUp` read whether their panel is active. Pause and time-up both stop the clock, so each
 * way out of them, to riding, home or a restart, sets the time scale back to 1.
 */
#include "game/training/TrainingUIManager.h"

#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"
#include "game/audio/MyAudioManager.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/frontend/LoadScene.h"
#include "game/race/TimerController.h"
#include "game/state/GameData.h"
#include "game/training/TrainingManager.h"

namespace game {

namespace {

// The name under which the repeating check is started and cancelled; both calls must use the same
// one.
constexpr const char* kWatch = "timerlimiter";

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

void SetTimeScale(float scale) { engine::Engine::current().time().setTimeScale(scale); }

// Reads the leading digits in base ten, so "05" gives 5. Empty text, or text that does not start
// with a number, leaves the result at 0.
int Parse(const std::string& digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

engine::AudioSource* BikeSound() {
    MyAudioManager* audio = MyAudioManager::instance.get();
    return audio ? audio->BikeAudioSource.get() : nullptr;
}

// Looked up afresh at each call, so it is null until the manager has built the bicycle, and
// callers must test it.
BicycleController* PlayerBicycle() {
    TrainingManager* training = TrainingManager::Agent.get();
    return training && training->CurrentBicycle ? training->CurrentBicycle->getComponent<BicycleController>() : nullptr;
}

}  // namespace

void TrainingUIManager::awake() {
    Agent = this;
    TrainingHud = this;
}

void TrainingUIManager::start() {
    // The stored time is in minutes and the timer counts seconds: 5 becomes 300. The text is
    // handed over before the display call, so the full time can show at once.
    if (TimerController* timer = Timer()) {
        timer->inTraining = true;
        timer->timerText = TimerText;
        timer->RawTimeCountDown = GameData::GetTrainingTime() * 60;
        timer->CountDownTimerDisplay();
    }
    StartWatching();
    timelimit = GameData::GetTrainingTime();
    // The race's layouts: the stored joystick choice, else the buttons.
    if (GameData::GetCurrentControls() == 1) ControlJoystick();
    else ControlButtons();
}

TimerController* TrainingUIManager::Timer() const { return getComponent<TimerController>(); }

void TrainingUIManager::StartWatching() {
    engine::Ref<TrainingUIManager> self = this;
    invokeRepeating(kWatch, 0, kCheckEvery, [self] {
        if (self) self->timerlimiter();
    });
}

// One check of the remaining time. At 5.9 s the warning shows and the ride goes on; at 0.9 s the
// pop-up replaces it, the check cancels itself and the clock stops.
void TrainingUIManager::timerlimiter() {
    TimerController* timer = Timer();
    if (!timer) return;
    tempsec = Parse(timer->seconds);
    tempmin = Parse(timer->minutes);
    if (timer->RawTimeCountDown < kWarnBelow) Show(TimeDone, true);
    if (timer->RawTimeCountDown >= kTimeUpBelow) return;
    Show(TimeupPopup, true);
    cancelInvoke(kWatch);
    timer->inTraining = false;
    // The warning was shown again a few lines up in this same pass, so it has to be hidden here.
    Show(TimeDone, false);
    SetTimeScale(0);
    if (engine::AudioSource* sound = BikeSound()) sound->stop();
    FocusPopups(true);
}

void TrainingUIManager::FocusPopups(bool on) {
    if (popupFocus) popupFocus->setEnabled(on);
}

bool TrainingUIManager::TimeUp() const { return TimeupPopup && TimeupPopup->activeSelf(); }

// Without a rewarded advert controller nothing happens and the pop-up stays. Otherwise the time is
// granted in the advert's callback, not on the press.
void TrainingUIManager::ExtendTime() {
    if (!RewardedAdController::instance) return;
    engine::Ref<TrainingUIManager> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->TimeExtended();
    });
}

// The time is set, not added: five minutes from now, and the next visit starts with five too.
void TrainingUIManager::TimeExtended() {
    // The stored minutes and the seconds set below come from two constants that must agree: 5 and
    // 300.
    GameData::SetTrainingTime(kExtendedMinutes);
    if (TimerController* timer = Timer()) {
        timer->inTraining = true;
        timer->RawTimeCountDown = kExtendedSeconds;
    }
    Show(TimeupPopup, false);
    FocusPopups(false);
    SetTimeScale(1);
    if (engine::AudioSource* sound = BikeSound()) sound->play();
    // Cancelled before it is started, so that two checks can never run side by side.
    cancelInvoke(kWatch);
    StartWatching();
}

// ---- layouts ----

void TrainingUIManager::ControlButtons() {
    // The layout's index and panels are set first and the bicycle is bound last, so binding meets
    // the new layout.
    ControlsDropdownIndex = 0;
    Show(ButtonControls, true);
    Show(JoystickControls, false);
    BindControls();
}

void TrainingUIManager::ControlJoystick() {
    ControlsDropdownIndex = 1;
    Show(ButtonControls, false);
    Show(JoystickControls, true);
    BindControls();
}

// With no bicycle yet, the layout is still chosen but nothing is bound here.
void TrainingUIManager::BindControls() {
    if (BicycleController* bicycle = PlayerBicycle()) BindTo(*bicycle);
}

// ---- pause, leave, restart ----

void TrainingUIManager::OnPauseGame() {
    // The clock, the two panels and the popup focus change together; `OnResumeGame` reverses all
    // four.
    SetTimeScale(0);
    Show(GameplayUIPanel, false);
    Show(SettingsUIPanel, true);
    FocusPopups(true);
}

void TrainingUIManager::OnResumeGame() {
    SetTimeScale(1);
    Show(GameplayUIPanel, true);
    Show(SettingsUIPanel, false);
    FocusPopups(false);
}

bool TrainingUIManager::Paused() const { return SettingsUIPanel && SettingsUIPanel->activeSelf(); }

// Leaving waits for the advert's callback when there is an advert controller, and is immediate
// otherwise.
void TrainingUIManager::HomeADBtn() {
    engine::Ref<TrainingUIManager> self = this;
    const auto home = [self] {
        if (self) self->OnHome();
    };
    if (InterstitialAdController::instance) InterstitialAdController::instance->ShowAd(home);
    else home();
}

void TrainingUIManager::OnHome() {
    // Home can be pressed from a stopped clock, and the scale would otherwise carry over into the
    // next scene.
    SetTimeScale(1);
    if (LoadScene* loader = getComponent<LoadScene>()) loader->StartLoad(kMenuScene);
    else engine::Engine::current().scenes().loadScene(kMenuScene);
}

void TrainingUIManager::OnRestart() {
    SetTimeScale(1);
    if (LoadScene* loader = getComponent<LoadScene>()) loader->StartLoad(kTrainingScene);
    else engine::Engine::current().scenes().loadScene(kTrainingScene);
}

void TrainingUIManager::OnNext() { engine::Engine::current().scenes().loadScene(kMenuScene); }

// ---- keys and the screen ----

void TrainingUIManager::update() {
    ShareWithKeys(PlayerBicycle());
    JumpAndRespawn();
    PauseKeys();
    const bool spent = TrainingManager::Agent && TrainingManager::Agent->isNitroON;
    // The button is switched off once and not every frame, thanks to the `interactable` test.
    if (NitroButton && spent && NitroButton->interactable()) NitroButton->setInteractable(false);
}

void TrainingUIManager::PauseKeys() {
    // With the time up the pause key must do nothing: pausing and resuming would set the clock
    // running behind the pop-up.
    if (TimeUp()) return;
    if (!engine::Engine::current().service<engine::Input>().getActionDown(engine::InputAction::Pause)) return;
    if (Paused()) OnResumeGame();
    else OnPauseGame();
}

void TrainingUIManager::JumpAndRespawn() {
    TrainingManager* training = TrainingManager::Agent.get();
    BicycleController* bicycle = PlayerBicycle();
    if (!training || !bicycle) return;
    if (HopPressed(*bicycle)) training->PLayerJump();
    if (engine::Engine::current().service<engine::Input>().getActionDown(engine::InputAction::Respawn))
        training->RespawnPlayer("key R");
}

}  // namespace game
