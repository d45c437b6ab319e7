/*
 * Sets up a race, holds it until it may start, and then handles the player's stunts, nitro,
 * boosters and cameras. `awake` loads the map's environment beside this scene, and `start` relies
 * on what that brings. `start` builds the computer riders, then the player's bicycle, and stops
 * the clock; closing the tutorial or booster panel releases it. From then on `update` turns keys
 * and swipes into actions. A flip lives on in tween callbacks, which show its banner, steer the
 * camera and pay its reward after the input call has returned.
 */
#include "game/race/GameManager.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdController.h"
#include "game/audio/MyAudioManager.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/bicycle/WedgeWatch.h"
#include "game/camera/BicycleCamera.h"
#include "game/camera/LevelFinishCam.h"
#include "game/camera/RideCameras.h"
#include "game/content/BicycleTemplate.h"
#include "game/daily/DailyMissionManager.h"
#include "game/level/LevelDetail.h"
#include "game/level/MissionLevel.h"
#include "game/race/BicycleBehaviour.h"
#include "game/race/Booster.h"
#include "game/race/ComputerRider.h"
#include "game/race/DistanceWP.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/Magnet.h"
#include "game/race/NameTag.h"
#include "game/race/PickupClearance.h"
#include "game/race/PlayerFraming.h"
#include "game/race/RaceReport.h"
#include "game/race/RaceRiderRescue.h"
#include "game/race/StartAnimation.h"
#include "game/race/StartCountdownStage.h"
#include "game/race/TimerController.h"
#include "game/rider/BicycleCharacters.h"
#include "game/rider/RiderRagdoll.h"
#include "game/state/GameData.h"

namespace game {

using engine::Vec3;

namespace {

// Added to the map index to get the scene to load, so map 0 loads scene 3 and map 2 loads scene 5.
constexpr int kFirstEnvironmentScene = 3;

engine::Time& Clock() { return engine::Engine::current().time(); }

BicycleCamera* MainFollowCamera() {
    engine::GameObject* camera = engine::GameObject::findWithTag("MainCamera");
    return camera ? camera->getComponent<BicycleCamera>() : nullptr;
}

BicycleController* ControllerOf(const engine::Ref<engine::GameObject>& bicycle) {
    return bicycle ? bicycle->getComponent<BicycleController>() : nullptr;
}

GameplayUIManager* Hud() { return GameplayUIManager::Agent.get(); }

StartPose PoseOf(const engine::Ref<engine::Transform>& mark) {
    // A missing mark gives the default pose, so a rider is still created.
    if (!mark) return {};
    return {mark->position(), mark->rotation()};
}

void TakeMark(engine::Ref<engine::Transform>& mark, const char* name) {
    // A mark already assigned wins; the search by name only fills gaps.
    if (mark) return;
    if (engine::GameObject* found = engine::GameObject::find(name)) mark = &found->transform();
}

void Silence(BicycleController& bicycle) {
    if (auto* source = bicycle.getComponent<engine::AudioSource>()) source->setEnabled(false);
}

// Draws an entry from 0..count-2 (the pool's last entry is never drawn) and takes it out.
template <class T>
T DrawFrom(std::vector<T>& pool) {
    const int k = engine::Random::Range(0, int(pool.size()) - 1);
    T drawn = std::move(pool[size_t(k)]);
    // Removing the entry keeps the second computer rider from getting the flag or name slot the
    // first one drew.
    pool.erase(pool.begin() + k);
    return drawn;
}

}  // namespace

const char* GameManager::MapMusic(int map) {
    if (map == 0) return "forestA";
    if (map == 2) return "dessertA";
    return "snowA";
}

// ---- creation ----

void GameManager::awake() {
    Agent = this;
    Race = this;
    // The follow camera stays off until `PlayerInstantiation` has built a bicycle and switches it
    // on again.
    if (BicycleCamera* follow = MainFollowCamera()) follow->setEnabled(false);
    CurrentMapIndex = GameData::GetCurrentMapIndex();
    CurrentBicycleIndex = GameData::GetCurrentBicycleIndex();
    // The music is the channel's own clip, so that it repeats for as long as the race lasts.
    if (myAudioManager) myAudioManager->OnRepeatSound(MapMusic(CurrentMapIndex), myAudioManager->BGMAudioSource);
    // Built in the same pass of loads as this scene, before any first activation of this scene.
    engine::Engine::current().scenes().loadScene(CurrentMapIndex + kFirstEnvironmentScene, engine::LoadMode::Additive);
}

// ---- first activation ----

void GameManager::start() {
    // The marks come first because the countdown stage and the spawns below read their poses from
    // them.
    FindStartMarks();
    DummyRagdolls = RiderRagdoll::Templates();
    HUD = Hud();
    // The environment stands by now: its progress path gets its counters and the start its countdown.
    if (LevelDetail::Agent) DistanceWP::AttachTo(*LevelDetail::Agent);
    // A pad that carries its `Booster` already is left alone, so no pad gets two.
    for (engine::GameObject* pad : engine::GameObject::findGameObjectsWithTag("Booster"))
        if (!pad->getComponent<Booster>()) pad->addComponent<Booster>();
    if (!getComponent<PickupClearance>()) gameObject().addComponent<PickupClearance>();
    if (!SA)
        SA = &StartCountdownStage::Build({PoseOf(PlayerInstantiationPosition), PoseOf(AI1_InstantiationPosition),
                                          PoseOf(AI2_InstantiationPosition)});
    // The opponents' list must be filled and shuffled before `AIInstantiation`, which takes its
    // first two entries.
    AddBicycleData();
    ShuffleList();
    if (SpawnAI) AIInstantiation();
    PlayerInstantiation();
    // The riders are looked up after the spawns, so that those just built are found. Their models
    // come from a shuffled list without the equipped one: with 5 models and index 2 equipped, a
    // shuffle of 0, 1, 3 and 4. No two riders get the same index, and riders beyond the end of the
    // list keep theirs.
    const std::vector<BicycleCharacters*> riders = engine::GameObject::findObjectsOfType<BicycleCharacters>();
    const int models = riders.empty() ? kRiderModels : int(riders.front()->mCharacters.size());
    const int equipped = GameData::GetCurrentEquipedCharacterIndex();
    for (int i = 0; i < models; ++i)
        if (i != equipped) characterIndices.push_back(i);
    characterIndices = Shuffle_(characterIndices);
    for (size_t i = 0; i < riders.size() && i < characterIndices.size(); ++i) riders[i]->myIndex = characterIndices[i];
    // Depends on `PlayerInstantiation` having set `CurrentBicycle`.
    playerBicycle = ControllerOf(CurrentBicycle);
    // Collected once the bicycles exist, so that pausing reaches their sources too.
    AllAudio.clear();
    for (engine::AudioSource* source : engine::GameObject::findObjectsOfType<engine::AudioSource>())
        AllAudio.emplace_back(source);
    // A player without any stars gets the tutorial. Its panel has to be up before
    // `CloseBoosterPanel` is called below, since that call releases the start when the panel is
    // not showing.
    if (GameData::GetTotalStars() == 0 && Hud() && Hud()->TutorialPanel) Hud()->TutorialPanel->setActive(true);
    // Everything is held first, clock, sound and start tweens; the last call lets it go at once
    // unless the tutorial is showing.
    Clock().setTimeScale(0);
    PauseAllAudio();
    for (const auto& tween : StopGameStart)
        if (tween) tween->pause();
    CloseBoosterPanel();
}

// A race without a start stage counts as past its presentation.
bool GameManager::StartPresentationOver() const { return !SA || SA->isAnimOver; }

void GameManager::FindStartMarks() {
    TakeMark(PlayerInstantiationPosition, "PlayerStart");
    TakeMark(AI1_InstantiationPosition, "AI1Start");
    TakeMark(AI2_InstantiationPosition, "AI2Start");
}

// Leaves out the player's own bicycle and empty entries, so indices into `mBicycle` do not match
// those into `mBicycles`.
void GameManager::AddBicycleData() {
    mBicycle.clear();
    for (size_t i = 0; i < mBicycles.size(); ++i)
        if (int(i) != CurrentBicycleIndex && mBicycles[i]) mBicycle.push_back(mBicycles[i]);
}

// Shuffles again until neither of the first two entries, the ones the computer riders get, is
// premium. A list of two or more therefore needs at least two bicycles that are not premium, or
// the loop would not end.
void GameManager::ShuffleList() {
    const auto premium = [this](size_t i) { return i < mBicycle.size() && mBicycle[i]->controller.isPremium; };
    const int count = int(mBicycle.size());
    do {
        // Each place swaps with itself or a later one, `count` being excluded, so the swap stays
        // inside the list.
        for (int i = 0; i < count; ++i)
            std::swap(mBicycle[size_t(i)], mBicycle[size_t(engine::Random::Range(i, count))]);
    } while (premium(0) || premium(1));
}

// Works on a copy, and lists of fewer than two entries come back unchanged.
std::vector<int> GameManager::Shuffle_(const std::vector<int>& list) {
    std::vector<int> copy = list;
    if (copy.size() < 2) return copy;
    const int count = int(copy.size());
    for (int i = 1; i < count; ++i) std::swap(copy[size_t(i - 1)], copy[size_t(engine::Random::Range(i - 1, count))]);
    return copy;
}

// ---- the computer riders ----

void GameManager::AIInstantiation() {
    SpawnComputerRider(true);
    SpawnComputerRider(false);
}

void GameManager::SpawnComputerRider(bool first) {
    // The first rider takes entry 0 and the second entry 1; `at` throws when the list is too
    // short.
    const BicycleTemplate* bicycle = mBicycle.at(first ? 0 : 1);
    const StartPose at = PoseOf(first ? AI1_InstantiationPosition : AI2_InstantiationPosition);
    const int mission = GameData::GetCurrentMissionIndex();
    // The upper bound is excluded, so the draw is 14 or 15, made separately for each rider.
    const float topSpeed = ComputerRider::TopSpeed(CurrentMapIndex, mission, first, engine::Random::Range(14, 16));
    BicycleController& rider = ComputerRider::Spawn(*bicycle, at, first, topSpeed);
    BicycleCharacters::AddTo(rider, *bicycle);
    // The source is disabled here, and `MuteOffBicycleSounds` enables it again.
    Silence(rider);
    // A rider stuck for good would leave a race that is no race: it is put back, and counted.
    if (const MissionLevel* level = LevelDetail::Agent ? LevelDetail::Agent->getComponent<MissionLevel>() : nullptr)
        rider.gameObject().addComponent<RaceRiderRescue>().level = level->level;
    (first ? AI1 : AI2) = &rider.gameObject();
    // The hook runs for computer riders as for the player. `DestroyComponents` has to come after
    // it, so that any player's parts the hook adds are taken off again. It finds the rider through
    // `temp`.
    if (raceParts) raceParts(rider.gameObject());
    temp = &rider.gameObject();
    DestroyComponents();
    engine::GameObject* follow = AIFollowObj[first ? 0 : 1].get();
    if (!follow) return;
    // The follow object keeps with its rider and carries the rider's name tag.
    if (auto* keeper = follow->getComponent<LevelFinishCam>()) {
        keeper->assignPlayer(rider.transform());
    } else {
        // Without a keeper the object becomes a child of the bicycle and sits at its origin, so it
        // moves with it.
        follow->transform().setParent(&rider.transform(), false);
        follow->transform().setLocalPosition(Vec3(0));
    }
    AttachNameTag(*follow);
}

void GameManager::AttachNameTag(engine::GameObject& follow) {
    // `DrawFrom` needs a pool with something in it, so an empty list means no tag is made at all.
    if (!PlayerNameUI || Flags.empty() || AINames.empty()) return;
    NameTag& tag = PlayerNameUI();
    tag.transform().setParent(&follow.transform(), false);
    tag.transform().setLocalPosition(Vec3(0.4f, 2, -0.15f));
    // Drawn even when the tag has no flag image, so the pool shrinks by one for each tag made.
    engine::ui::Sprite flag = DrawFrom(Flags);
    if (tag.FlagImage) tag.FlagImage->sprite = std::move(flag);
    std::string name = DrawFrom(AINames);
    if (tag.PlayerName) tag.PlayerName->setText(std::move(name));
}

void GameManager::DestroyComponents() {
    engine::GameObject* rider = temp.get();
    if (!rider) return;
    // The player's own parts: a computer rider neither runs the race clock nor crashes like the player.
    if (auto* timer = rider->getComponent<TimerController>()) engine::GameObject::destroy(timer);
    if (auto* status = rider->getComponent<BicycleStatus>()) engine::GameObject::destroy(status);
    if (auto* watch = rider->getComponent<WedgeWatch>()) engine::GameObject::destroy(watch);
    if (auto* pickups = rider->getComponent<BicycleBehaviour>()) engine::GameObject::destroy(pickups);
}

// ---- the player's bicycle ----

void GameManager::PlayerInstantiation() {
    // An index outside the list throws here, before anything is built.
    const BicycleTemplate* bicycle = mBicycles.at(size_t(CurrentBicycleIndex));
    const StartPose at = PoseOf(PlayerInstantiationPosition);
    BicycleFactory::Options options;
    options.name = "Player";
    options.tag = "Player";
    BicycleController& player = BicycleFactory::Build(*bicycle, at.position, at.rotation, options);
    BicycleCharacters::AddTo(player, *bicycle);
    CurrentBicycle = &player.gameObject();
    if (raceParts) raceParts(player.gameObject());
    if (FPCamera) {
        FPCamera->transform().setParent(&player.transform());
        // The local pose is reset by a routine a moment later, not in this call.
        startRoutine(ResetFPCamera());
    }
    // Silent through the start; `MuteOffBicycleSounds` both unmutes and enables this source.
    Silence(player);
    if (InActiveColliders) {
        InActiveColliders->transform().setParent(&player.transform());
        InActiveColliders->transform().setLocalPosition(Vec3(0));
        // The crash check is handed the same object that now hangs on the bicycle.
        if (auto* status = player.getComponent<BicycleStatus>()) status->inactiveColliders = InActiveColliders;
    }
    if (SpeedText) player.speedtext = SpeedText;
    if (BicycleCamera* follow = MainFollowCamera()) follow->setEnabled(true);
    player.gameObject().setTag("Player");
    // The race's own follow camera, not whichever camera named itself last.
    if (BicycleCamera* follow = TPCamera ? TPCamera->getComponent<BicycleCamera>() : nullptr) {
        follow->CurrentController = &player;
        player.TPCameraDistance = follow;
    }
    PlaceSpeedMeterAndCamera(player);
    PutCameraBehind(player);
    // The first-person view is kept for fat, off-road and mountain bicycles that are not premium.
    // On the others the button is made unclickable, which stops the camera key as well, because
    // `CameraKey` asks the same button.
    const bool firstPersonBicycle = !player.isPremium &&
                                    (player.isFatBike || player.isOffroadBike || player.isMountainBike);
    if (!firstPersonBicycle && Hud() && Hud()->FpCameraButton) Hud()->FpCameraButton->setInteractable(false);
    player.SpeedParticles = SpeedParticles;
}

// The speed meter's place on the bicycle and the follow camera's framing, by bicycle type.
void GameManager::PlaceSpeedMeterAndCamera(BicycleController& bicycle) {
    SpeedUI = PlayerFraming::PlaceSpeedMeterAndCamera(SpeedmeterUI, bicycle, TPCamera.get(), CurrentBicycleIndex,
                                                      CurrentCharacterIndex);
}

// The follow camera eases after its bicycle from wherever it stands; the race, held still at
// first, shows the bicycle from where the camera will follow it.
void GameManager::PutCameraBehind(BicycleController& bicycle) {
    PlayerFraming::PutCameraBehind(TPCamera.get(), bicycle);
}

engine::Routine GameManager::ResetFPCamera() {
    // Waits in real time because `start` sets the time scale to 0; a wait in game time would not
    // end while the race is held.
    co_await engine::WaitForSecondsRealtime{0.1f};
    if (!FPCamera) co_return;
    FPCamera->transform().setLocalPosition(Vec3(0));
    FPCamera->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
}

// ---- particles and sound ----

void GameManager::CheckForParticles(bool isOn) {
    // Bicycles that were not created are passed over, so this also works in a race without
    // computer riders.
    for (const auto* bicycle : {&CurrentBicycle, &AI1, &AI2})
        if (BicycleController* controller = ControllerOf(*bicycle)) {
            controller->isParticleOn = isOn;
            controller->CheckParticles();
        }
}

void GameManager::PauseAllAudio() {
    // Goes through the sources `start` collected; one created after that is not in the list.
    for (const auto& source : AllAudio)
        if (source && source->isPlaying()) source->pause();
}

void GameManager::UnPauseAllAudio() {
    for (const auto& source : AllAudio)
        if (source && !source->isPlaying()) source->unPause();
}

// ---- holding and releasing the start ----

void GameManager::ReleaseStart() {
    // Undoes the hold `start` puts on the race. The time scale becomes 1 whatever it was before,
    // so a call during a pause would end that pause.
    Clock().setTimeScale(1);
    UnPauseAllAudio();
    for (const auto& tween : StopGameStart)
        if (tween) tween->play();
}

void GameManager::CloseBoosterPanel() {
    // While the tutorial is up the race stays held, and `CloseTut` is what releases it.
    if (Hud() && Hud()->TutorialPanel && Hud()->TutorialPanel->activeSelf()) return;
    ReleaseStart();
}

void GameManager::CloseTut() {
    // The panel is hidden before the release, so a later `CloseBoosterPanel` does not find it
    // still showing.
    if (Hud() && Hud()->TutorialPanel) Hud()->TutorialPanel->setActive(false);
    ReleaseStart();
}

void GameManager::PLayerJump() {
    if (playerBicycle) playerBicycle->Jump();
}

void GameManager::RespawnPlayer(const char* cause) {
    if (playerBicycle) playerBicycle->RespawnCycle(cause);
}

void GameManager::SetAnim() {
    GameplayUIManager* hud = Hud();
    if (hud && hud->GameplayUIPanel) hud->GameplayUIPanel->setActive(true);
    // This flag is what `StartPresentationOver` reports.
    if (hud && hud->ConnectionSuccesfull && SA) SA->isAnimOver = true;
}

}  // namespace game

namespace game {

// ---- stunts ----

void GameManager::update() {
    // A stopped clock is a pause (or an advert): its keys belong to the panel over the race.
    if (engine::Engine::current().time().timeScale() == 0) return;
    const auto& input = engine::Engine::current().service<engine::Input>();
    if (input.getActionDown(engine::InputAction::Nitro)) NitroPressed();
    if (input.getActionDown(engine::InputAction::Camera)) CameraKey();
    ReadStuntInput();
}

// Key C (a game controller's Y) is the camera button's key: it works while the button is shown
// and may be pressed (not while paused, before the start is over or at the finish).
void GameManager::CameraKey() {
    const GameplayUIManager* hud = Hud();
    if (!hud || !hud->cambutton || !hud->cambutton->activeInHierarchy()) return;
    if (hud->FpCameraButton && !hud->FpCameraButton->interactable()) return;
    OnClick_CameraSwitch();
}

void GameManager::ReadStuntInput() {
    const auto& input = engine::Engine::current().service<engine::Input>();
    if (input.touchCount() > 0) {
        const engine::Touch& touch = input.getTouch(0);
        // Measured from the start time the detector holds, in double seconds of the game clock,
        // and tested before `Feed` sees the touch.
        const bool late = touch.phase == engine::TouchPhase::Ended &&
                          Clock().timeAsDouble() - swipe.startTime > SwipeDetector::MAX_SWIPE_TIME;
        // A touch held too long is no swipe, and nothing else is read this frame.
        if (late) return;
        switch (swipe.Feed(touch, engine::Screen::width(), Clock().timeAsDouble())) {
            case SwipeDirection::Right: swipedRight = true; break;
            case SwipeDirection::Left: swipedLeft = true; break;
            case SwipeDirection::Up: swipedUp = true; break;
            case SwipeDirection::Down: swipedDown = true; break;
            case SwipeDirection::None: break;
        }
    }
    // The flip keys count only with this switch on. The `||` keeps a swipe already noted in the
    // same frame.
    if (debugWithArrowKeys) {
        swipedDown = swipedDown || input.getActionDown(engine::InputAction::BackFlip);
        swipedUp = swipedUp || input.getActionDown(engine::InputAction::FrontFlip);
        swipedRight = swipedRight || input.getActionDown(engine::InputAction::RightFlip);
        swipedLeft = swipedLeft || input.getActionDown(engine::InputAction::LeftFlip);
    }
    // Up and down start nothing in a race.
    if (swipedLeft) {
        // The flag is cleared whether or not a flip began, so a swipe made while `CanStunt` is
        // false is dropped and does not fire later.
        PerformStunt(int(Flip::Left));
        swipedLeft = false;
    }
    if (swipedRight) {
        PerformStunt(int(Flip::Right));
        swipedRight = false;
    }
}

BicycleCamera* GameManager::StuntCamera() const { return engine::GameObject::findObjectOfType<BicycleCamera>(); }

void GameManager::PerformStunt(int index) {
    BicycleController* bicycle = playerBicycle.get();
    if (!bicycle || !bicycle->CanStunt) return;
    // Brings the pitch into the range `FlipMove::For` works with: -10 becomes 350.
    const float e = engine::Mathf::Repeat(bicycle->transform().eulerAngles().x, 360);
    const FlipMove move = FlipMove::For(index, e);
    // The callbacks below run after this method has returned, so they hold a reference and test it
    // instead of using `this`.
    engine::Ref<GameManager> self = this;
    engine::TweenEngine::current()
        .rotate(bicycle->transform(), move.rotation, move.duration, move.mode)
        .setRelative()
        .setLink(&bicycle->gameObject())
        .onStart([self, move] {
            if (!self) return;
            // Only front and back flips set the camera's flag. `CompleteStunt` clears it again,
            // and so does `StuntDone` when the banner goes.
            if (BicycleCamera* camera = self->StuntCamera(); camera && move.pitches()) camera->stuntStarted = true;
            self->ShowBanner(move);
            if (self->myAudioManager)
                self->myAudioManager->PlaySound("StuntSound", self->myAudioManager->UIAudioSource);
        })
        .onComplete([self, move] {
            if (self) self->CompleteStunt(move);
        });
}

// A front or back flip's banner stays up while the flip turns; when it goes, the stunt is done.
void GameManager::ShowBanner(const FlipMove& move) {
    // Indexed by the value of `Flip`, so the order must match the enum: front, back, left, right.
    const engine::Ref<engine::GameObject>* banners[] = {&FrontFlipImg, &BackFlipImg, &LeftFlipImg, &RightFlipImg};
    engine::GameObject* banner = banners[int(move.flip)]->get();
    if (!banner) return;
    banner->setActive(true);
    // The same banner object serves every flip of its kind, so its animation is started over each
    // time.
    if (auto* tween = banner->getComponent<engine::TweenAnimation>()) tween->restart();
    engine::Ref<engine::GameObject> shown = banner;
    engine::Ref<GameManager> self = this;
    const bool pitches = move.pitches();
    engine::TweenEngine::current()
        .delayedCall(pitches ? std::max(kBannerSeconds, move.duration) : kBannerSeconds,
                     [shown, self, pitches] {
                         if (shown) shown->setActive(false);
                         // Without a banner object this call is not scheduled, and `CompleteStunt`
                         // alone resets the camera.
                         if (self && pitches) self->StuntDone();
                     })
        .setLink(banner);
}

void GameManager::CompleteStunt(const FlipMove& move) {
    // One flip uses up the permission; the next has to wait until `CanStunt` is set again.
    if (playerBicycle) playerBicycle->CanStunt = false;
    // Each flip is counted twice over, in the stored total for its direction and towards the daily
    // missions.
    switch (move.flip) {
        case Flip::Front:
            GameData::SetFrontFlipsPerformed(GameData::GetFrontFlipsPerformed() + 1);
            DailyMissionManager::OnFlipCompleted(DailyMissionManager::FlipDirection::Front);
            break;
        case Flip::Back:
            GameData::SetBackFlipsPerformed(GameData::GetBackFlipsPerformed() + 1);
            DailyMissionManager::OnFlipCompleted(DailyMissionManager::FlipDirection::Back);
            break;
        case Flip::Left:
            GameData::SetLeftFlipsPerformed(GameData::GetLeftFlipsPerformed() + 1);
            DailyMissionManager::OnFlipCompleted(DailyMissionManager::FlipDirection::Left);
            break;
        case Flip::Right:
            GameData::SetRightFlipsPerformed(GameData::GetRightFlipsPerformed() + 1);
            DailyMissionManager::OnFlipCompleted(DailyMissionManager::FlipDirection::Right);
            break;
    }
    // The reward goes through the same counter as the coins picked up on the track.
    if (BicycleBehaviour* pickups = BicycleBehaviour::agent.get()) pickups->AddCoins(kFlipReward);
    if (auto* report = engine::GameObject::findObjectOfType<RaceReport>()) report->AddFlips(1);
    isStuntComepleted = true;
    if (BicycleCamera* camera = StuntCamera(); camera && move.pitches()) camera->stuntStarted = false;
}

void GameManager::StuntDone() {
    // Works on the race's own third-person camera, while `CompleteStunt` resets the one found in
    // the scene.
    if (BicycleCamera* camera = TPCamera ? TPCamera->getComponent<BicycleCamera>() : nullptr)
        camera->stuntStarted = false;
}

// ---- nitro and the boosters ----

void GameManager::NitroPressed() {
    // The flag goes up before the routine starts, and the routine does not lower it. Further
    // presses therefore do nothing, during the boost or after it, for as long as it stays up.
    if (isNitroON) return;
    isNitroON = true;
    startRoutine(BicycleNitro());
}

engine::Routine GameManager::BicycleNitro() {
    engine::Ref<BicycleController> bicycle = playerBicycle;
    if (!bicycle) co_return;
    // The boost is added now and the same amounts are subtracted at the end, so other changes to
    // torque or top speed in between are kept. The two boost values must not change while it runs.
    bicycle->torque += BicycleBoostedTorque;
    bicycle->topSpeed += BicycleBoostedTopSpeed;
    if (Hud()) Hud()->NitroUsed = true;
    if (bicycle->SpeedParticles) bicycle->SpeedParticles->setActive(true);
    bicycle->pedalAdjustments.pedalingSpeed = 8;
    if (myAudioManager) myAudioManager->PlaySound("StuntBg", myAudioManager->UIAudioSource);
    co_await engine::WaitForSeconds{kNitroSeconds};
    // The bicycle may have been destroyed during the wait, so it is tested again before the boost
    // is taken off.
    if (!bicycle) co_return;
    bicycle->torque -= BicycleBoostedTorque;
    bicycle->topSpeed -= BicycleBoostedTopSpeed;
    if (bicycle->SpeedParticles) bicycle->SpeedParticles->setActive(false);
    // Set to a fixed 3, not to the value it had before the boost.
    bicycle->pedalAdjustments.pedalingSpeed = 3;
}

void GameManager::NitroBoosterAdBtn() {
    if (Hud()) Hud()->NitroBoosterAd();
}

void GameManager::MagnetBoosterAdBtn() {
    // Without an advert controller the click does nothing. With one, the magnet comes from the
    // callback and not from the click itself.
    if (!RewardedAdController::instance) return;
    engine::Ref<GameManager> self = this;
    RewardedAdController::instance->ShowAd([self] {
        if (self) self->MagnetBooster();
    });
}

void GameManager::MagnetBooster() {
    // A bicycle carries one `Magnet` at most, so a repeated reward adds none.
    if (CurrentBicycle && !CurrentBicycle->getComponent<Magnet>()) CurrentBicycle->addComponent<Magnet>();
    // Releases the start as well, unless the tutorial is still showing.
    CloseBoosterPanel();
    if (MagnetBoosterBtn) MagnetBoosterBtn->setInteractable(false);
}

// ---- cameras and sound ----

void GameManager::OnClick_CameraSwitch() { RideCameras::Switch(FPCamera.get(), TPCamera.get()); }

void GameManager::SwitchToTPCamera() { RideCameras::ToThirdPerson(FPCamera.get(), TPCamera.get()); }

void GameManager::SwitchToFPCamera() { RideCameras::ToFirstPerson(FPCamera.get(), TPCamera.get()); }

// The player's source is muted but left enabled, whereas those of the computer riders are
// disabled.
void GameManager::MuteOnBicycleSounds() {
    if (auto* source = CurrentBicycle ? CurrentBicycle->getComponent<engine::AudioSource>() : nullptr)
        source->setMute(true);
    if (!SpawnAI) return;
    for (const auto* rider : {&AI1, &AI2})
        if (auto* source = *rider ? (*rider)->getComponent<engine::AudioSource>() : nullptr) source->setEnabled(false);
}

void GameManager::MuteOffBicycleSounds() {
    if (auto* source = CurrentBicycle ? CurrentBicycle->getComponent<engine::AudioSource>() : nullptr) {
        source->setMute(false);
        // Enabled as well as unmuted, because `Silence` disabled the source when the bicycle was
        // built.
        source->setEnabled(true);
    }
    if (!SpawnAI) return;
    for (const auto* rider : {&AI1, &AI2})
        if (auto* source = *rider ? (*rider)->getComponent<engine::AudioSource>() : nullptr) source->setEnabled(true);
}

// Holds the bicycle upright for ten frames instead of setting it once, since physics steps between
// frames could tip it again.
engine::Routine GameManager::StabalizePlayer() {
    constexpr int kFrames = 10;
    for (int i = 0; i < kFrames; ++i) {
        // Tested in every round, as the bicycle may disappear while the routine waits for the end
        // of a frame.
        if (!playerBicycle) co_return;
        if (engine::Rigidbody* body = playerBicycle->rb.get()) {
            // The spin is stopped first; otherwise it would turn the bicycle away from the pose
            // set below.
            body->setAngularVelocity(Vec3(0));
            body->setConstraints(engine::RigidbodyConstraints::FreezeRotationY);
        }
        // Upright, keeping the heading.
        const float heading = playerBicycle->transform().eulerAngles().y;
        playerBicycle->transform().setEulerAngles(Vec3(0, heading, 0));
        co_await engine::WaitForEndOfFrame{};
    }
}

}  // namespace game
