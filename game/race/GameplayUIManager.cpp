#include "game/race/GameplayUIManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/bicycle/WedgeWatch.h"
#include "game/race/DistanceTravelled.h"
#include "game/race/GameManager.h"
#include "game/race/TestConnection.h"
#include "game/state/GameData.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

BicycleController* ControllerOf(const engine::Ref<engine::GameObject>& bicycle) {
    return bicycle ? bicycle->getComponent<BicycleController>() : nullptr;
}

void ShowPortrait(const engine::Ref<engine::ui::Image>& image, const std::vector<engine::ui::Sprite>& portraits,
                  int index) {
    if (image && index >= 0 && size_t(index) < portraits.size()) image->sprite = portraits[size_t(index)];
}

}  // namespace

void GameplayUIManager::awake() {
    Agent = this;
    RaceHud = this;
    Show(GameplayUIPanel, false);
}

void GameplayUIManager::start() {
    if (GM) PlayerController = ControllerOf(GM->CurrentBicycle);
    DefaultControls();
    ShowPortrait(PlayericonImg, PlayerIcon, GameData::GetCurrentCharacterIndex());
    CheckConnection();
    if (!GM) return;
    if (GM->CurrentBicycle) distancetravelWp = GM->CurrentBicycle->getComponent<DistanceTravelled>();
    if (PlayerController)
        if (auto* watch = PlayerController->getComponent<WedgeWatch>()) watch->notice = wedgeNotice;
    if (GM->SpawnAI) {
        AI1Controller = ControllerOf(GM->AI1);
        AI2Controller = ControllerOf(GM->AI2);
    }
}

// Without an address the race plays offline and leaves the start hold to the race controller.
void GameplayUIManager::CheckConnection() {
    const std::string address = TestConnection::ConfiguredAddress();
    if (address.empty()) {
        engine::Debug::log("Internet connection check is off.");
        ConnectionSuccesfull = true;
        return;
    }
    ConnectionSuccesfull = TestConnection::Reachable(address, connectionTimeout);
    if (ConnectionSuccesfull) {
        engine::Debug::log("Internet connection is available.");
        engine::Engine::current().time().setTimeScale(1);
        if (GM) GM->UnPauseAllAudio();
        return;
    }
    Show(retryPopup, true);
    engine::Engine::current().time().setTimeScale(0);
    engine::Debug::log("Internet connection is not available.");
    if (GM) GM->PauseAllAudio();
}

void GameplayUIManager::update() {
    ShareWithKeys();
    JumpAndRespawn();
    UpdateNitroMeter();
    PauseKeys();
    FinishSteering();
    DesktopTilt();
}

// Esc (a game controller's Start acts as Esc) pauses a running race and resumes a paused one.
void GameplayUIManager::PauseKeys() {
    if (isLevelOver || (retryPopup && retryPopup->activeSelf())) return;
    if (!engine::Engine::current().service<engine::Input>().getActionDown(engine::InputAction::Pause)) return;
    if (Paused()) OnResumeGame();
    else if (GameplayUIPanel && GameplayUIPanel->activeSelf()) OnPauseGame();
}

bool GameplayUIManager::Paused() const { return SettingsUIPanel && SettingsUIPanel->activeSelf(); }

// Past the finish the bicycle is turned down the track and brought to a standstill.
void GameplayUIManager::FinishSteering() {
    BicycleController* bicycle = PlayerController.get();
    if (!isLevelOver || !bicycle) return;
    if (!LookSetPlayer) {
        if (distancetravelWp && !distancetravelWp->distanceTravelWaypoints.empty())
            if (const auto& last = distancetravelWp->distanceTravelWaypoints.back()) {
                engine::Vec3 at = last->transform().position();
                at.y = bicycle->transform().position().y;
                bicycle->transform().lookAt(at);
            }
        LookSetPlayer = true;
    }
    engine::Rigidbody* body = bicycle->rb.get();
    if (body && glm::length(body->velocity()) < kFinishStopSpeed) {
        body->setConstraints(body->constraints() | engine::RigidbodyConstraints::FreezePosition);
    } else {
        bicycle->customAccelerationAxis = -1;
        bicycle->rawCustomAccelerationAxis = -1;
    }
}

// A desktop has no accelerometer: in the tilt layout a game controller's left stick, else the
// mouse's place across the window, stands in for it. A real sensor's reading is left alone.
void GameplayUIManager::DesktopTilt() {
    if (GameData::GetCurrentControls() != 0 && GameData::GetCurrentControls() != 1) {
        auto& input = engine::Engine::current().service<engine::Input>();
        if (input.acceleration() != tiltWritten_) return;
        float x = 0;
        if (input.controllerConnected()) {
            x = input.getAxisRaw("Horizontal");
        } else if (engine::Screen::width() > 0) {
            x = std::clamp(input.mousePosition().x / float(engine::Screen::width()) * 2 - 1, -1.0f, 1.0f);
        }
        tiltWritten_ = engine::Vec3(x, 0, 0);
        input.setAcceleration(tiltWritten_);
    }
}

void GameplayUIManager::OnPauseGame() {
    if (GM) {
        GM->MuteOnBicycleSounds();
        GM->PauseAllAudio();
    }
    engine::Engine::current().time().setTimeScale(0);
    Show(GameplayUIPanel, false);
    Show(SettingsUIPanel, true);
}

void GameplayUIManager::OnResumeGame() {
    if (GM) {
        GM->MuteOffBicycleSounds();
        GM->UnPauseAllAudio();
    }
    engine::Engine::current().time().setTimeScale(1);
    Show(GameplayUIPanel, true);
    Show(SettingsUIPanel, false);
}

namespace {

// Runs `then` on this HUD after an interstitial advert; without the advert service, at once.
void AfterInterstitial(GameplayUIManager& hud, void (GameplayUIManager::*then)()) {
    engine::Ref<GameplayUIManager> self = &hud;
    const auto call = [self, then] {
        if (self) (self.get()->*then)();
    };
    if (InterstitialAdController::instance) InterstitialAdController::instance->ShowAd(call);
    else call();
}

}  // namespace

void GameplayUIManager::AdResume() { AfterInterstitial(*this, &GameplayUIManager::OnResumeGame); }

void GameplayUIManager::OnHome() {
    engine::Engine::current().time().setTimeScale(1);
    OnResumeGame();
    engine::Engine::current().scenes().loadScene(kMenuScene);
}

void GameplayUIManager::AdHomeBtn() { AfterInterstitial(*this, &GameplayUIManager::OnHome); }

void GameplayUIManager::OnRestart() {
    if (GM) GM->MuteOffBicycleSounds();
    engine::Prefs::SetInt("Restart", 0);
    engine::Engine::current().time().setTimeScale(1);
    OnResumeGame();
    engine::Engine::current().scenes().loadScene(kRaceScene);
}

void GameplayUIManager::OnRestartAdbutton() { AfterInterstitial(*this, &GameplayUIManager::OnRestart); }

void GameplayUIManager::TryCharacterAdBtn() {
    if (!RewardedAdController::instance) return;
    engine::Ref<GameplayUIManager> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->OnTryRandomCharacter();
    });
}

// The restarted race puts the player on a random rider, and so do later ones until a plain restart.
void GameplayUIManager::OnTryRandomCharacter() {
    OnRestart();
    engine::Prefs::SetInt("Restart", 1);
}

void GameplayUIManager::RetryConnection() { engine::Engine::current().scenes().loadScene(kRaceScene); }

void GameplayUIManager::DisableAdLoading() {
    for (const auto& indicator : AdLoading)
        if (indicator && indicator->activeSelf()) indicator->setActive(false);
}

// Filling: the buttons are off. Full: they are on and the nitro is armed again. Draining: off,
// with the bicycle boosted until the meter is empty.
void GameplayUIManager::UpdateNitroMeter() {
    if (NitroFill.empty() || !NitroFill[0]) return;
    const auto buttonsOn = [this](bool on) {
        for (const auto& button : NitroButton)
            if (auto* b = button ? button->getComponent<engine::ui::Button>() : nullptr) b->setInteractable(on);
    };
    if (NitroUsed) {
        const float drain = kNitroDrain * engine::Engine::current().time().deltaTime();
        for (const auto& fill : NitroFill)
            if (fill) fill->setFillAmount(std::max(0.0f, fill->fillAmount() - drain));
        buttonsOn(false);
        if (PlayerController) PlayerController->NitroBoost = true;
        if (NitroFill[0]->fillAmount() <= 0) {
            NitroUsed = false;
            if (PlayerController) PlayerController->NitroBoost = false;
        }
    } else if (NitroFill[0]->fillAmount() < 1) {
        buttonsOn(false);
    } else {
        buttonsOn(true);
        if (GM) GM->isNitroON = false;
    }
}

void GameplayUIManager::NitroBoosterAd() {
    if (!RewardedAdController::instance) return;
    engine::Ref<GameplayUIManager> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->NitroFillBooster();
    });
}

void GameplayUIManager::NitroFillBooster() {
    for (const auto& fill : NitroFill)
        if (fill) fill->setFillAmount(1);
    if (GameManager::Agent) GameManager::Agent->CloseBoosterPanel();
    if (NitroBoosterBtn) NitroBoosterBtn->setInteractable(false);
}

void GameplayUIManager::OnPreMissionFinished() {
    if (GM) GM->MuteOnBicycleSounds();
    isLevelOver = true;
    Show(ButtonControls, false);
    for (const auto* button : {&cambutton, &Restartbutton, &Pausebutton}) Show(*button, false);
    for (const auto& fill : NitroFill)
        if (fill) fill->gameObject().setActive(false);
    for (const auto& button : NitroButton) Show(button, false);
    for (const auto* bar : {&DistanceSlider, &AI1_Slider, &AI2_Slider})
        if (*bar) (*bar)->gameObject().setActive(false);
}

void GameplayUIManager::JumpAndRespawn() {
    BicycleController* bicycle = PlayerController.get();
    if (!bicycle || !GM) return;
    const MobileButtonHandler* hop = bicycle->mobileControls.bHop.get();
    const bool held = hop && hop->buttonPressed != 0;
    if (held && !hopWasHeld_) GM->PLayerJump();
    hopWasHeld_ = held;
    if (engine::Engine::current().service<engine::Input>().getActionDown(engine::InputAction::Respawn))
        GM->RespawnPlayer("key R");
}

void GameplayUIManager::BindControls() {
    if (!GM || !PlayerController) return;
    PlayerController->InitilizeControls();
    onScreen_ = true;
}

void GameplayUIManager::ShareWithKeys() {
    BicycleController* bicycle = PlayerController.get();
    if (!bicycle) return;
    const auto& input = engine::Engine::current().service<engine::Input>();
    const bool keys = input.getAxisRaw("Horizontal") != 0 || input.getAxisRaw("Vertical") != 0;
    if (onScreen_ && keys) {
        bicycle->mobileControls = MobileControls{};
        bicycle->floatingJoystick = nullptr;
        onScreen_ = false;
    } else if (!onScreen_ && ScreenHeld()) {
        BindControls();
    }
}

bool GameplayUIManager::ScreenHeld() const {
    for (const auto& button : riderButtons)
        if (button && button->buttonPressed != 0) return true;
    const auto* stick = floatingJoystick ? floatingJoystick->getComponent<engine::ui::FloatingJoystick>() : nullptr;
    return stick && stick->held();
}

void GameplayUIManager::lateUpdate() {
    if (tempGyro) return;
    DefaultControls();
    tempGyro = true;
}

void GameplayUIManager::DefaultControls() {
    const int controls = GameData::GetCurrentControls();
    if (controls == 1) ControlJoystick();
    else if (controls == 0) ControlButtons();
    else ControlGyro();
}

void GameplayUIManager::ControlButtons() {
    ControlsDropdownIndex = 0;
    Show(ButtonControls, true);
    Show(JoystickControls, false);
    Show(GyroControls, false);
    for (const auto* button : {&mButtonLeft, &mButtonRight, &mButtonSprint, &mButtonBHop}) Show(*button, true);
    BindControls();
    GameData::SetCurrentControls(0);
}

void GameplayUIManager::ControlJoystick() {
    ControlsDropdownIndex = 1;
    Show(ButtonControls, false);
    Show(JoystickControls, true);
    Show(GyroControls, false);
    BindControls();
    GameData::SetCurrentControls(1);
}

void GameplayUIManager::ControlGyro() {
    ControlsDropdownIndex = 0;
    Show(GyroControls, true);
    Show(ButtonControls, true);
    Show(JoystickControls, false);
    for (const auto* button : {&mButtonLeft, &mButtonRight, &mButtonSprint, &mButtonBHop}) Show(*button, false);
    BindControls();
    GameData::SetCurrentControls(2);
}

void GameplayUIManager::DistanceSliderIcons() {
    ShowPortrait(AI1IconImg, AIIcon, AI1Controller ? AI1Controller->AI1CharacterIndex : -1);
    ShowPortrait(AI2IconImg, AIIcon, AI2Controller ? AI2Controller->AI2CharacterIndex : -1);
}

}  // namespace game
