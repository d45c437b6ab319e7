/*
 * Drives the race HUD: it lays out the touch controls, runs the nitro meter, pauses and resumes,
 * guards buttons behind adverts, and shows and pays out the finish. `start` finds the bicycles
 * through `GM`, after which `update` polls keys, meter and race state. `isLevelOver` divides the
 * two halves: before it is set the pause key and the fail watch work, afterwards the bicycle is
 * braked. A normal finish runs from `OnPreMissionFinished` through the routine `OnMissionFinished`
 * to `PlayCoinAnimation`, which pays as the icons land, while a failed level is paid at once in
 * `ActivateLevelFail`. Both endings record what was shown and paid in `finishOutcome_`.
 */
#include "game/race/GameplayUIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"
#include "game/audio/MyAudioManager.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/bicycle/WedgeWatch.h"
#include "game/camera/FinishCamera.h"
#include "game/daily/DailyMissionManager.h"
#include "game/race/DistanceTravelled.h"
#include "game/race/GameManager.h"
#include "game/race/TestConnection.h"
#include "game/state/GameData.h"

namespace game {

namespace {

// An unset reference is skipped, so callers can pass widgets that a scene leaves out.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

// Gives null for an unset bicycle, so callers test the result before using it.
BicycleController* ControllerOf(const engine::Ref<engine::GameObject>& bicycle) {
    return bicycle ? bicycle->getComponent<BicycleController>() : nullptr;
}

// An index outside the list keeps the picture the image already has.
void ShowPortrait(const engine::Ref<engine::ui::Image>& image, const std::vector<engine::ui::Sprite>& portraits,
                  int index) {
    if (image && index >= 0 && size_t(index) < portraits.size()) image->sprite = portraits[size_t(index)];
}

}  // namespace

// The panel starts hidden, and `PauseKeys` pauses only while it is active, so Esc cannot pause
// before the HUD has been brought up.
void GameplayUIManager::awake() {
    Agent = this;
    RaceHud = this;
    Show(GameplayUIPanel, false);
}

void GameplayUIManager::start() {
    // The controller must be found before `DefaultControls` runs, because the layouts bind their
    // buttons to it through `BindControls`, which does nothing without one.
    if (GM) PlayerController = ControllerOf(GM->CurrentBicycle);
    DefaultControls();
    ShowPortrait(PlayericonImg, PlayerIcon, GameData::GetCurrentCharacterIndex());
    // Comes before the test of `GM`, so the connection is checked even in a scene without a race
    // controller.
    CheckConnection();
    if (!GM) return;
    if (GM->CurrentBicycle) distancetravelWp = GM->CurrentBicycle->getComponent<DistanceTravelled>();
    if (PlayerController)
        if (auto* watch = PlayerController->getComponent<WedgeWatch>()) watch->notice = wedgeNotice;
    // Without computer riders both controllers stay unset.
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
    // The answer is used on the next line, so `start` goes no further until this call returns.
    ConnectionSuccesfull = TestConnection::Reachable(address, connectionTimeout);
    if (ConnectionSuccesfull) {
        engine::Debug::log("Internet connection is available.");
        // The failure branch below stops time and pauses the sound, and a retry loads the scene
        // again, so success sets both running explicitly instead of relying on how they were left.
        engine::Engine::current().time().setTimeScale(1);
        if (GM) GM->UnPauseAllAudio();
        return;
    }
    // While this popup is up `PauseKeys` ignores Esc; otherwise a pause and resume would set the
    // time scale back to 1 without a connection.
    Show(retryPopup, true);
    engine::Engine::current().time().setTimeScale(0);
    engine::Debug::log("Internet connection is not available.");
    if (GM) GM->PauseAllAudio();
}

// `LevelFailWatch` stands before `FinishPanelKeys`, so a panel it opens already takes keys in the
// same frame.
void GameplayUIManager::update() {
    ShareWithKeys(PlayerController.get());
    JumpAndRespawn();
    UpdateNitroMeter();
    PauseKeys();
    FinishSteering();
    DesktopTilt();
    FollowAdvertReadiness();
    LevelFailWatch();
    FinishPanelKeys();
}

// Esc (a game controller's Start acts as Esc) pauses a running race and resumes a paused one.
void GameplayUIManager::PauseKeys() {
    // Once the level is over Esc belongs to `FinishPanelKeys`, which uses it to leave for the
    // menu.
    if (isLevelOver || (retryPopup && retryPopup->activeSelf())) return;
    if (!engine::Engine::current().service<engine::Input>().getActionDown(engine::InputAction::Pause)) return;
    if (Paused()) OnResumeGame();
    else if (GameplayUIPanel && GameplayUIPanel->activeSelf()) OnPauseGame();
}

// There is no separate pause flag: the settings panel being active is the paused state, so
// whatever opens or closes that panel also changes what Esc does next.
bool GameplayUIManager::Paused() const { return SettingsUIPanel && SettingsUIPanel->activeSelf(); }

// Past the finish the bicycle is turned down the track and brought to a standstill.
void GameplayUIManager::FinishSteering() {
    BicycleController* bicycle = PlayerController.get();
    if (!isLevelOver || !bicycle) return;
    // The turn is made once. `LookSetPlayer` is set even when there is no waypoint to look at, so
    // the search is not repeated each frame.
    if (!LookSetPlayer) {
        if (distancetravelWp && !distancetravelWp->distanceTravelWaypoints.empty())
            if (const auto& last = distancetravelWp->distanceTravelWaypoints.back()) {
                engine::Vec3 at = last->transform().position();
                // Taking the bicycle's own height for the target keeps the turn level; a waypoint
                // lying lower or higher would tip the nose down or up.
                at.y = bicycle->transform().position().y;
                bicycle->transform().lookAt(at);
            }
        LookSetPlayer = true;
    }
    engine::Rigidbody* body = bicycle->rb.get();
    // Each frame the bicycle gets the braking axis of -1 until its speed falls under
    // `kFinishStopSpeed`; then its position is frozen. The freeze is or-ed into the constraints,
    // so those already set stay, and repeating it in later frames changes nothing.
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
    // 0 is the button layout and 1 the joystick; every other value counts as tilt, as in
    // `DefaultControls`.
    if (GameData::GetCurrentControls() != 0 && GameData::GetCurrentControls() != 1) {
        auto& input = engine::Engine::current().service<engine::Input>();
        // `tiltWritten_` is the last reading this method wrote. If the input now holds something
        // else, another source has written it, and the method keeps its hands off.
        if (input.acceleration() != tiltWritten_) return;
        float x = 0;
        if (input.controllerConnected()) {
            x = input.getAxisRaw("Horizontal");
        } else if (engine::Screen::width() > 0) {
            // Maps the window's width to -1..1: in a window 1920 wide, a mouse at 480 gives 480 /
            // 1920 * 2 - 1 = -0.5. The clamp covers a pointer outside the window, and the test
            // above avoids dividing by a width of zero.
            x = std::clamp(input.mousePosition().x / float(engine::Screen::width()) * 2 - 1, -1.0f, 1.0f);
        }
        // The same vector is remembered and written, so the comparison in the next frame
        // recognises it.
        tiltWritten_ = engine::Vec3(x, 0, 0);
        input.setAcceleration(tiltWritten_);
    }
}

void GameplayUIManager::OnPauseGame() {
    if (GM) {
        GM->MuteOnBicycleSounds();
        GM->PauseAllAudio();
    }
    // The time scale belongs to the engine, not to this HUD, so each way out of the pause has to
    // set it back; `OnHome` and `OnRestart` do so before they change the scene.
    engine::Engine::current().time().setTimeScale(0);
    Show(GameplayUIPanel, false);
    Show(SettingsUIPanel, true);
}

// Always goes back to time scale 1, whatever it was before the pause. `OnHome` and `OnRestart`
// also call this to close the settings and bring the sound back.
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
    // The advert may end after the HUD is gone, so the callback holds a `Ref` and tests it instead
    // of keeping `hud` itself.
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
    OpenScene(kMenuScene);
}

void GameplayUIManager::AdHomeBtn() { AfterInterstitial(*this, &GameplayUIManager::OnHome); }

void GameplayUIManager::OnRestart() {
    if (GM) GM->MuteOffBicycleSounds();
    // Marks a plain restart. `OnTryRandomCharacter` depends on this being written inside
    // `OnRestart`, since it overwrites the value afterwards.
    engine::Prefs::SetInt("Restart", 0);
    engine::Engine::current().time().setTimeScale(1);
    OnResumeGame();
    OpenScene(kRaceScene);
}

// A `sceneLoader` that is set takes over the load completely; the engine's scene manager is used
// only without one.
void GameplayUIManager::OpenScene(int scene) {
    if (sceneLoader) sceneLoader(scene);
    else engine::Engine::current().scenes().loadScene(scene);
}

void GameplayUIManager::OnRestartAdbutton() { AfterInterstitial(*this, &GameplayUIManager::OnRestart); }

void GameplayUIManager::TryCharacterAdBtn() {
    // Without the advert service the button does nothing, unlike `AfterInterstitial`, which then
    // goes straight on: here the advert is the price of the reward.
    if (!RewardedAdController::instance) return;
    engine::Ref<GameplayUIManager> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->OnTryRandomCharacter();
    });
}

// The restarted race puts the player on a random rider, and so do later ones until a plain restart.
void GameplayUIManager::OnTryRandomCharacter() {
    // The order matters: `OnRestart` writes 0 to the same key, so a 1 written before it would be
    // lost.
    OnRestart();
    engine::Prefs::SetInt("Restart", 1);
}

// Goes directly to the scene manager, past `sceneLoader`.
void GameplayUIManager::RetryConnection() { engine::Engine::current().scenes().loadScene(kRaceScene); }

void GameplayUIManager::DisableAdLoading() {
    for (const auto& indicator : AdLoading)
        if (indicator && indicator->activeSelf()) indicator->setActive(false);
}

// Filling: the buttons are off. Full: they are on and the nitro is armed again. Draining: off,
// with the bicycle boosted until the meter is empty.
void GameplayUIManager::UpdateNitroMeter() {
    // The first image is the meter that is read; the others are only moved along with it, so
    // without the first the whole step is skipped.
    if (NitroFill.empty() || !NitroFill[0]) return;
    const auto buttonsOn = [this](bool on) {
        for (const auto& button : NitroButton)
            if (auto* b = button ? button->getComponent<engine::ui::Button>() : nullptr) b->setInteractable(on);
    };
    if (NitroUsed) {
        const float drain = kNitroDrain * engine::Engine::current().time().deltaTime();
        // The floor of 0 lets the test below end the drain. The amount is scaled by the frame
        // time, so a burst lasts equally long at any frame rate.
        for (const auto& fill : NitroFill)
            if (fill) fill->setFillAmount(std::max(0.0f, fill->fillAmount() - drain));
        buttonsOn(false);
        // Set again in each draining frame and cleared once, in the frame the meter runs empty.
        if (PlayerController) PlayerController->NitroBoost = true;
        if (NitroFill[0]->fillAmount() <= 0) {
            NitroUsed = false;
            if (PlayerController) PlayerController->NitroBoost = false;
        }
    } else if (NitroFill[0]->fillAmount() < 1) {
        buttonsOn(false);
    } else {
        buttonsOn(true);
        // `isNitroON` is released only at a full meter, so a burst cannot be started again from a
        // half-filled one.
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

// Only the meter is touched here: the next `UpdateNitroMeter` finds it full and arms the nitro,
// or, if a burst is still draining, drains it from full again.
void GameplayUIManager::NitroFillBooster() {
    for (const auto& fill : NitroFill)
        if (fill) fill->setFillAmount(1);
    if (GameManager::Agent) GameManager::Agent->CloseBoosterPanel();
    if (NitroBoosterBtn) NitroBoosterBtn->setInteractable(false);
}

void GameplayUIManager::JumpAndRespawn() {
    BicycleController* bicycle = PlayerController.get();
    if (!bicycle || !GM) return;
    if (HopPressed(*bicycle)) GM->PLayerJump();
    // The cause has to be a literal, because `RespawnPlayer` takes a bare pointer and keeps it for
    // the trace.
    if (engine::Engine::current().service<engine::Input>().getActionDown(engine::InputAction::Respawn))
        GM->RespawnPlayer("key R");
}

// Silently does nothing until `start` has found the bicycle, so a layout chosen earlier shows its
// widgets but steers nothing.
void GameplayUIManager::BindControls() {
    if (GM && PlayerController) BindTo(*PlayerController);
}

// Applies the stored layout once more in the first late update, after `start`; `tempGyro` then
// keeps later frames from laying the controls out again.
void GameplayUIManager::lateUpdate() {
    if (tempGyro) return;
    DefaultControls();
    tempGyro = true;
}

// Whichever layout is chosen writes its own number back, so an odd stored value is put right: a 7
// ends up in `ControlGyro`, which stores 2.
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
    // The tilt layout shares the `ButtonControls` panel but hides these four buttons, so they must
    // be switched on one by one when coming back from it.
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

// Keeps the button panel active for whatever else stands on it and hides only steering, sprint and
// hop.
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
    // A rider without a controller gives -1, which `ShowPortrait` ignores.
    ShowPortrait(AI1IconImg, AIIcon, AI1Controller ? AI1Controller->AI1CharacterIndex : -1);
    ShowPortrait(AI2IconImg, AIIcon, AI2Controller ? AI2Controller->AI2CharacterIndex : -1);
}

// ---- the finish ----

namespace {

// The number a text starts with (" 45" reads 45, "+275" reads 275); 0 when there is none.
int LeadingInt(const engine::Ref<engine::ui::Text>& text) {
    if (!text) return 0;
    std::string_view digits = text->text();
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // `from_chars` accepts neither leading spaces nor a plus sign, hence the stripping above. It
    // stops at the first character that is no digit and leaves `value` alone when it finds no
    // number or one too large for an int, so 0 comes back in both cases.
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& caption) {
    if (text) text->setText(caption);
}

}  // namespace

void GameplayUIManager::OnPreMissionFinished() {
    // Once a race: the plane entered again, or after the level was failed, changes nothing.
    if (isLevelOver) return;
    if (GM) GM->MuteOnBicycleSounds();
    // From the next `update` on this starts `FinishSteering` and shuts off the pause key and the
    // fail watch.
    isLevelOver = true;
    // From here the bicycle rides on what it was last given; the finish steering brings it to a stop.
    if (PlayerController) PlayerController->wayPointSystem.recordingState = RecordingState::Playback;
    if (finishCamera) {
        auto* camera = finishCamera->getComponent<FinishCamera>();
        // The target is given before the camera is activated, and one that was already assigned is
        // kept.
        if (camera && !camera->target && GM && GM->CurrentBicycle) camera->AssignTarget(*GM->CurrentBicycle);
        finishCamera->setActive(true);
    }
    startRoutine(OnMissionFinished());
    // The widgets are hidden one by one because `GameplayUIPanel` stays active until the routine
    // closes it after `finishPanelDelay`.
    Show(ButtonControls, false);
    for (const auto* button : {&cambutton, &Restartbutton, &Pausebutton}) Show(*button, false);
    for (const auto& fill : NitroFill)
        if (fill) fill->gameObject().setActive(false);
    for (const auto& button : NitroButton) Show(button, false);
    for (const auto* bar : {&DistanceSlider, &AI1_Slider, &AI2_Slider})
        if (*bar) (*bar)->gameObject().setActive(false);
    for (const auto* flip : {&frontFlip, &backFlip})
        if (*flip) (*flip)->gameObject().setActive(false);
    for (const auto& object : hiddenAtFinish) Show(object, false);
    if (GM) Show(GM->SpeedUI, false);
    SetText(StarText1, std::to_string(GameData::GetTotalStars()));
    StopFinishParticles();
}

void GameplayUIManager::StopFinishParticles() {
    BicycleController* bicycle = PlayerController.get();
    if (!bicycle || !bicycle->isParticleOn) return;
    for (const auto* dust : {&bicycle->soilDustObj, &bicycle->snowDustObj})
        if (*dust) (*dust)->stop();
    if (GM && GM->SpeedParticles)
        if (auto* speed = GM->SpeedParticles->getComponent<engine::ParticleSystem>()) speed->stop();
}

engine::Routine GameplayUIManager::OnMissionFinished() {
    if (GM) GM->MuteOnBicycleSounds();
    engine::Time& time = engine::Engine::current().time();
    // The scale must be set before the fixed step, which is computed from it: 0.02 * 1 gives steps
    // of 0.02 s, or 50 a second.
    time.setTimeScale(1);
    time.setFixedDeltaTime(0.02f * time.timeScale());
    co_await engine::WaitForSeconds{finishPanelDelay};

    // The race is counted here, after the delay, not at the moment the line is crossed.
    GameData::SetRacesFinished(GameData::GetRacesFinished() + 1);
    GameData::SetRaceFinished_NoDie(GameData::GetRaceFinished_NoDie() + 1);
    GameData::SetRacesFinished_NoDie3(GameData::GetRacesFinished_NoDie3() + 1);
    engine::AudioListener::setVolume(1);
    if (MyAudioManager::instance && MyAudioManager::instance->BikeAudioSource)
        MyAudioManager::instance->BikeAudioSource->setEnabled(false);
    Show(GameplayUIPanel, false);
    // Without a distance tracker the rank is 0: that is no victory, and `ShowPlace` leaves the
    // caption and stars as they are.
    temprank = distancetravelWp ? distancetravelWp->CurrentPlayerRank : 0;
    Show(MissionFinishPanel, true);
    Victory = temprank == 1;
    Show(VictoryElements, Victory);
    Show(FailedElements, !Victory);
    if (!rewarded) {
        DailyMissionManager::OnRaceFinished();
        rewarded = true;
    }
    // Stays empty after a loss. `OnNextMission` reads the same value, so the button is shown
    // exactly when there is a mission to go to.
    finishOutcome_.unlocked = Victory ? FinishUnlock::AfterWin() : std::nullopt;
    Show(NextMissionBtn, finishOutcome_.unlocked.has_value());
    const FinishRewards rewards = FinishRewards::Of(CollectedCoins(), CollectedGems(), PlayerAirTime(),
                                                    levelFinishReward, temprank, GameData::GetCurrentMissionIndex());
    ShowRewards(rewards);
    // Replaces the coin and gem lines that `ShowRewards` has just written with the counters' own
    // texts, so this must follow that call. A missing counter shows 0.
    SetText(rewardsText[0], " " + (coinsCollectedText ? coinsCollectedText->text() : std::string("0")));
    SetText(rewardsText[1], " " + (gemCollectedText ? gemCollectedText->text() : std::string("0")));
    ShowPlace(temprank);
    // The outcome is filled in before the signal is sent, so that listeners read finished values.
    finishOutcome_.panelShown = true;
    finishOutcome_.place = temprank;
    finishOutcome_.rewards = rewards;
    finishPanelShown.emit();
    // A negative delay means the animation does not start by itself. The coins are paid inside it,
    // so they then wait for a call to `PlayAnimation`.
    if (rewardAnimationDelay < 0) co_return;
    co_await engine::WaitForSeconds{rewardAnimationDelay};
    PlayAnimation();
}

void GameplayUIManager::ShowRewards(const FinishRewards& shown) {
    SetText(rewardsText[0], FinishRewards::Line(shown.coins));
    SetText(rewardsText[1], FinishRewards::Line(shown.gems));
    SetText(rewardsText[2], FinishRewards::Line(shown.airTime));
    SetText(rewardsText[3], FinishRewards::Line(shown.finishReward));
    // This caption is more than display: `PlayAnimation` reads the sum to pay back from it, so it
    // must begin with the number.
    SetText(totalRewardtText, shown.totalText());
}

void GameplayUIManager::ShowPlace(int rank) {
    static constexpr const char* kPlaces[] = {"1<sup>ST</sup>PLACE", "2<sup>ND</sup>PLACE", "3<sup>RD</sup>PLACE"};
    // Also guards the array index. Rank 2 takes entry 1 and lights the stars at 1 and 2, since `i
    // >= 1` holds for those.
    if (rank < 1 || rank > 3) return;
    SetText(finishRankText, kPlaces[rank - 1]);
    // The stars light from entry 2: three for a win, one for third place.
    for (int i = 0; i < 3; ++i) Show(missionStars[size_t(i)], i >= rank - 1);
}

// The HUD captions serve as the count here, so a change in how they are written changes what is
// paid.
int GameplayUIManager::CollectedCoins() const { return LeadingInt(coinsCollectedText); }
int GameplayUIManager::CollectedGems() const { return LeadingInt(gemCollectedText); }
int GameplayUIManager::PlayerAirTime() const {
    // The race controller's present bicycle is asked first; the one found in `start` is the
    // fallback, and with neither the air time is 0.
    const BicycleController* bicycle = GM && GM->CurrentBicycle ? ControllerOf(GM->CurrentBicycle) : nullptr;
    if (!bicycle) bicycle = PlayerController.get();
    return bicycle ? bicycle->totalAirTime : 0;
}

void GameplayUIManager::DoubleRewards() {
    if (!RewardedAdController::instance) return;
    engine::Ref<GameplayUIManager> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->DoubledADRewards();
    });
}

void GameplayUIManager::DoubledADRewards() {
    // A second call pays nothing, and the same flag stops `FollowAdvertReadiness` from touching
    // the hidden button.
    if (isRewarded) return;
    // Computed from the same sources as in `OnMissionFinished`, including the rank stored there,
    // so the doubled figures match those first shown.
    const FinishRewards twice = FinishRewards::Of(CollectedCoins(), CollectedGems(), PlayerAirTime(), levelFinishReward,
                                                  temprank, GameData::GetCurrentMissionIndex())
                                    .doubled();
    ShowRewards(twice);
    // The collected gems are paid once, not twice.
    const int gems = CollectedGems();
    GameData::SetTotalCoins(GameData::GetTotalCoins() + float(twice.total()));
    GameData::SetTotalGems(GameData::GetTotalGems() + float(gems));
    finishOutcome_.doubled = true;
    // Added to rather than set, because `PlayCoinAnimation` adds its own parts to the same
    // counters.
    finishOutcome_.coinsCredited += float(twice.total());
    finishOutcome_.gemsCredited += float(gems);
    isRewarded = true;
    Show(DoubleRewardsBtn, false);
}

// The button can be pressed only while a rewarded advert is ready to show.
void GameplayUIManager::FollowAdvertReadiness() {
    if (isRewarded || !DoubleRewardsBtn || !DoubleRewardsBtn->activeInHierarchy()) return;
    auto* button = DoubleRewardsBtn->getComponent<engine::ui::Button>();
    const bool ready = RewardedAdController::instance && RewardedAdController::instance->AdLoadedStatus();
    // Written only on a change. Without an advert service `ready` is false and the button stays
    // off.
    if (button && button->interactable() != ready) button->setInteractable(ready);
}

void GameplayUIManager::PlayAnimation() {
    // Payment happens in the animation, so a second start, say by a press as well as by the delay,
    // must be turned away.
    if (animationStarted_) return;
    animationStarted_ = true;
    Show(coinParentObj, true);
    startRoutine(PlayCoinAnimation(coins, targetPos, true, LeadingInt(totalRewardtText)));
}

namespace {

// Where an icon's anchored position must be for it to stand on `to`, in the icon's parent's units.
engine::Vec2 AnchoredOver(const engine::ui::RectTransform& icon, const engine::Ref<engine::Transform>& to) {
    const auto* target = to ? to->gameObject().getComponent<engine::ui::RectTransform>() : nullptr;
    const auto* parent = icon.transform().parent()
                             ? icon.transform().parent()->gameObject().getComponent<engine::ui::RectTransform>()
                             : nullptr;
    // With no target or no parent rectangle the icon's own position is returned, so it stays put
    // while its tween runs.
    if (!target || !parent) return icon.anchoredPosition;
    const engine::Vec2 local = parent->toLocalPoint(target->screenCenter());
    // An anchored position counts from the middle of the anchors, not from the parent's origin.
    // With a parent from -100 to 100 and both anchors at 1, that point is -100 + 1 * 200 = 100; a
    // target at local 80 then needs 80 - 100 = -20.
    const engine::Vec2 anchor = parent->rect().min + (icon.anchorMin + icon.anchorMax) * 0.5f * parent->rect().size();
    return local - anchor;
}

}  // namespace

// The icons are widgets: they move and shrink through their rectangles.
engine::Routine GameplayUIManager::PlayCoinAnimation(std::vector<engine::Ref<engine::GameObject>> array,
                                                     engine::Ref<engine::Transform> to, bool isCoin, int totalCoins) {
    co_await engine::WaitForEndOfFrame{};
    for (const auto& icon : array) {
        auto* rect = icon ? icon->getComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) continue;
        // First pass: the icons appear one after another, scattered around their anchors. The
        // scale is put back to 1 because the second pass shrinks them.
        rect->anchoredPosition = engine::Vec2(engine::Random::Range(-50, 50), engine::Random::Range(-50, 50));
        rect->scale = engine::Vec2(1);
        icon->setActive(true);
        co_await engine::WaitForSeconds{kIconStep};
    }
    // Read once, before the flights, so the gems paid at the end are those counted here.
    const int gems = CollectedGems();
    const int reward = isCoin ? totalCoins : gems;
    // A reward of 275 over 10 icons gives 27.5 for each. The test keeps an empty list from
    // dividing by zero.
    const float share = array.empty() ? 0 : float(reward) / float(array.size());
    engine::Ref<GameplayUIManager> self = this;
    auto& tweens = engine::TweenEngine::current();
    for (size_t i = 0; i < array.size(); ++i) {
        auto* found = array[i] ? array[i]->getComponent<engine::ui::RectTransform>() : nullptr;
        if (!found) continue;
        // The tweens can outlive the icon, so they hold a `Ref` and test it on each step.
        engine::Ref<engine::ui::RectTransform> rect = found;
        const engine::Vec2 from = found->anchoredPosition, goal = AnchoredOver(*found, to);
        // The last share is what is left, so the parts add up to the reward whatever the rounding.
        const float part = i + 1 < array.size() ? share : float(reward) - share * float(array.size() - 1);
        // `t` runs from 0 to 1 and places the icon in proportion between its start and its goal:
        // from 0 to 200, it stands at 100 when `t` is 0.5.
        tweens
            .value([] { return 0.0f; },
                   [rect, from, goal](float t) {
                       if (rect) rect->anchoredPosition = from + (goal - from) * t;
                   },
                   1, 1)
            .onComplete([self, part, isCoin, last = i + 1 == array.size()] {
                // The balance is read afresh at each landing, because the flights overlap and each
                // one adds to what the others have stored. This needs no HUD, so a flight that
                // lands after the HUD is gone still pays.
                const float balance = (isCoin ? GameData::GetTotalCoins() : GameData::GetTotalGems()) + part;
                // Rounding over the parts must not leave a whole reward a hair short (shown a coin less).
                const float whole = std::round(balance);
                // Earlier parts may leave fractions in the balance; only the last is snapped. A
                // balance of 274.99998 becomes 275 if that gap is under `kWholeSnap`.
                const float paid = last && std::abs(balance - whole) < kWholeSnap ? whole : balance;
                if (isCoin) GameData::SetTotalCoins(paid);
                else GameData::SetTotalGems(paid);
                if (self) (isCoin ? self->finishOutcome_.coinsCredited : self->finishOutcome_.gemsCredited) += part;
            });
        tweens.value([] { return 1.0f; },
                     [rect](float size) {
                         if (rect) rect->scale = engine::Vec2(size);
                     },
                     0.5f, 1.5f);
        co_await engine::WaitForSeconds{kIconStep};
    }
    // The last icon took off one `kIconStep` earlier, so its flight of one second is over before
    // the icons are hidden and the animation is reported done.
    co_await engine::WaitForSeconds{1};
    for (const auto& icon : array)
        if (icon) icon->setActive(false);
    // In a coin run no icons fly for the gems; they are added here in one sum.
    GameData::SetTotalGems(GameData::GetTotalGems() + float(gems));
    finishOutcome_.gemsCredited += float(gems);
    finishOutcome_.animationDone = true;
}

// Leads to the menu, not to another race; that is what `OnNextMission` does.
void GameplayUIManager::OnNext() { AdHomeBtn(); }

// Left and right walk the buttons of the panel's row; Esc (a controller's Start) goes home.
void GameplayUIManager::FinishPanelKeys() {
    // An open house advert has the keys to itself, so the panel behind it does not react.
    if (!MissionFinishPanel || !MissionFinishPanel->activeInHierarchy() || HouseAdvert::isShowing()) return;
    const auto& input = engine::Engine::current().service<engine::Input>();
    if (finishFocus && input.getKeyDown(engine::Key::RightArrow)) finishFocus->moveFocus(1);
    if (finishFocus && input.getKeyDown(engine::Key::LeftArrow)) finishFocus->moveFocus(-1);
    // Leaving may first show an advert, during which this panel can still be active; `leaving_`
    // keeps a second Esc from asking for another.
    if (input.getKeyDown(engine::Key::Escape) && !leaving_) {
        leaving_ = true;
        OnNext();
    }
}

void GameplayUIManager::OnNextMission() {
    const auto& next = finishOutcome_.unlocked;
    if (!next) return;
    // Both indices are stored before the restart is requested, because without the advert service
    // the race scene is loaded within that very call.
    GameData::SetCurrentMapIndex(next->map);
    GameData::SetCurrentMissionIndex(next->mission);
    OnRestartAdbutton();
}

void GameplayUIManager::ActivateLevelFail() {
    SetText(rewardsText[0], " " + (coinsCollectedText ? coinsCollectedText->text() : std::string("0")));
    SetText(rewardsText[1], " " + (gemCollectedText ? gemCollectedText->text() : std::string("0")));
    // Integer division: an air time of 47 shows as 4.
    SetText(rewardsText[2], FinishRewards::Line(PlayerAirTime() / 10));
    // The third entry is the reward for third place, multiplied by the mission's number counted
    // from 1: an entry of 100 at mission index 4 gives 500. A list too short for it gives 0.
    const int reward = levelFinishReward.size() > 2 ? levelFinishReward[2] * (GameData::GetCurrentMissionIndex() + 1)
                                                    : 0;
    SetText(rewardsText[3], FinishRewards::Line(reward));
    // The sum is read back from the caption, so the line above must have been written first.
    GameData::SetTotalCoins(GameData::GetTotalCoins() + float(LeadingInt(rewardsText[3])));
    GameData::SetTotalGems(GameData::GetTotalGems() + float(CollectedGems()));
    Show(missionStars[2], true);
    Show(missionStars[1], false);
    Show(missionStars[0], false);
    SetText(finishRankText, "3<sup>RD</sup>PLACE");
    Show(MissionFinishPanel, true);
    Show(FailedElements, true);
    // As at a normal finish, the outcome is complete before the signal goes out; `panelShown` also
    // keeps `LevelFailWatch` from running again.
    finishOutcome_.panelShown = true;
    finishOutcome_.failed = true;
    finishOutcome_.place = 3;
    finishOutcome_.coinsCredited += float(reward);
    finishOutcome_.gemsCredited += float(CollectedGems());
    finishPanelShown.emit();
}

// Left behind: both computer riders are over the line and the player is not, long after.
void GameplayUIManager::LevelFailWatch() {
    // A negative `levelFailAfter` turns the watch off.
    if (isLevelOver || finishOutcome_.panelShown || levelFailAfter < 0 || !GM || !GM->SpawnAI) return;
    // A rider that is missing or has no `DistanceTravelled` counts as still riding, so the level
    // cannot fail on its account.
    const auto finished = [](const engine::Ref<engine::GameObject>& rider) {
        const auto* progress = rider ? rider->getComponent<DistanceTravelled>() : nullptr;
        return progress && progress->StopDistanceCalc;
    };
    if (!finished(GM->AI1) || !finished(GM->AI2)) return;
    // Time adds up only in frames where both riders are over the line. With a limit of 30, the
    // level fails in the first frame that takes the sum above 30.
    bothAhead_ += engine::Engine::current().time().deltaTime();
    if (bothAhead_ <= levelFailAfter) return;
    GM->MuteOnBicycleSounds();
    // Makes a later `OnPreMissionFinished` return at once, so a player who still crosses the line
    // is not paid a second time; it also lets `FinishSteering` stop the bicycle.
    isLevelOver = true;
    Show(GameplayUIPanel, false);
    // `ActivateLevelFail` only switches things on, apart from two stars, so whatever belongs to a
    // win or to doubling must be hidden before it.
    Show(VictoryElements, false);
    Show(NextMissionBtn, false);
    Show(DoubleRewardsBtn, false);
    engine::Debug::log("Level failed: both riders finished " + std::to_string(int(levelFailAfter)) +
                       " s before the player");
    ActivateLevelFail();
}

}  // namespace game
