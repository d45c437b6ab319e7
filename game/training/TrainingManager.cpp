/*
 * Sets up one visit to the training ground, then turns input into flips, a nitro burst, jumps and
 * camera switches. `awake` publishes the manager and reads the chosen bicycle's index; `start`
 * finds the start mark, builds the bicycle and keeps its controller in `playerBicycle`, through
 * which flips, nitro and jumps act. While the clock runs, `update` reads keys and touch, and a
 * swipe ends in `PerformStunt`, whose tween shows a banner at its start and calls `CompleteStunt`
 * at its end. With no bicycle built, the riding methods do nothing, since they test that reference
 * first.
 */
#include "game/training/TrainingManager.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/camera/BicycleCamera.h"
#include "game/camera/RideCameras.h"
#include "game/content/BicycleTemplate.h"
#include "game/garage/Upgrades.h"
#include "game/level/LevelGenerator.h"
#include "game/race/BicycleBehaviour.h"
#include "game/race/DistanceTravelled.h"
#include "game/race/GameManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/PlayerFraming.h"
#include "game/rider/BicycleCharacters.h"
#include "game/state/GameData.h"
#include "game/training/TrainingUIManager.h"

namespace game {

using engine::Vec3;

namespace {

engine::Time& Clock() { return engine::Engine::current().time(); }

// Null when no object carries the tag or the tagged one has no follow camera, so both callers test
// the result.
BicycleCamera* MainFollowCamera() {
    engine::GameObject* camera = engine::GameObject::findWithTag("MainCamera");
    return camera ? camera->getComponent<BicycleCamera>() : nullptr;
}

BicycleController* ControllerOf(const engine::Ref<engine::GameObject>& bicycle) {
    return bicycle ? bicycle->getComponent<BicycleController>() : nullptr;
}

engine::AudioSource* SoundOf(const engine::Ref<engine::GameObject>& bicycle) {
    return bicycle ? bicycle->getComponent<engine::AudioSource>() : nullptr;
}

// A race HUD is not normally live here; the steps that address it are skipped then.
GameplayUIManager* RaceHud() { return GameplayUIManager::Agent.get(); }

}  // namespace

// ---- creation ----

void TrainingManager::awake() {
    // Published under its own type and as `Training`, before `start`, so the HUD can reach the
    // manager through `Agent`.
    Agent = this;
    Training = this;
    // The follow camera rests until there is a bicycle to follow. `PlayerInstantiation` switches
    // it on again; if no bicycle can be built, it stays off.
    if (BicycleCamera* follow = MainFollowCamera()) follow->setEnabled(false);
    CurrentBicycleIndex = GameData::GetCurrentBicycleIndex();
}

// ---- first activation: time runs from the start ----

void TrainingManager::start() {
    // A mark set beforehand wins over the search by name. With neither, the bicycle is built at a
    // default `StartPose`.
    if (!PlayerInstantiationPosition)
        if (engine::GameObject* mark = engine::GameObject::find("PlayerStart"))
            PlayerInstantiationPosition = &mark->transform();
    // The order matters: `AddBicycleData` fills the list that `ShuffleList` mixes, and
    // `playerBicycle` can be taken only once `PlayerInstantiation` has set `CurrentBicycle`.
    AddBicycleData();
    ShuffleList();
    PlayerInstantiation();
    ShareOutRiders();
    playerBicycle = ControllerOf(CurrentBicycle);
}

// Gives the riders in the scene different models, none of them the equipped one. With 10 models
// and number 3 equipped, the nine indices 0-2 and 4-9 are shuffled and dealt in turn; a tenth
// rider would keep the index it had.
void TrainingManager::ShareOutRiders() {
    const std::vector<BicycleCharacters*> riders = engine::GameObject::findObjectsOfType<BicycleCharacters>();
    // The first rider's model count stands for all of them. The constant steps in only when no
    // rider is found, and then the last loop has nobody to deal to.
    const int models = riders.empty() ? kRiderModels : int(riders.front()->mCharacters.size());
    const int equipped = GameData::GetCurrentEquipedCharacterIndex();
    for (int i = 0; i < models; ++i)
        if (i != equipped) characterIndices.push_back(i);
    characterIndices = Shuffle_(characterIndices);
    for (size_t i = 0; i < riders.size() && i < characterIndices.size(); ++i) riders[i]->myIndex = characterIndices[i];
}

// Rebuilds the list of the other bicycles, leaving out the player's own and null entries. Places
// shift by this: with the player on index 1 of four, places 0, 1 and 2 hold bicycles 0, 2 and 3,
// so a place in `mBicycle` is not a bicycle index.
void TrainingManager::AddBicycleData() {
    mBicycle.clear();
    for (size_t i = 0; i < mBicycles.size(); ++i)
        if (int(i) != CurrentBicycleIndex && mBicycles[i]) mBicycle.push_back(mBicycles[i]);
}

// Shuffles the whole list again until neither of the first two places holds a premium bicycle. A
// place past the end counts as not premium, so an empty list passes at once; a longer one needs
// enough ordinary bicycles to fill both places.
void TrainingManager::ShuffleList() {
    const auto premium = [this](size_t i) { return i < mBicycle.size() && mBicycle[i]->controller.isPremium; };
    const int count = int(mBicycle.size());
    do {
        // Each place swaps with a random one from itself onward, so every entry stays in the list
        // exactly once. This relies on `Range` leaving out its upper bound, as `count` is already
        // past the end.
        for (int i = 0; i < count; ++i)
            std::swap(mBicycle[size_t(i)], mBicycle[size_t(engine::Random::Range(i, count))]);
    } while (premium(0) || premium(1));
}

std::vector<int> TrainingManager::Shuffle_(const std::vector<int>& list) { return GameManager::Shuffle_(list); }

// ---- the player's bicycle ----

void TrainingManager::PlayerInstantiation() {
    // An index outside the list or a null template leaves `CurrentBicycle` empty, and everything
    // below is skipped.
    if (CurrentBicycleIndex < 0 || size_t(CurrentBicycleIndex) >= mBicycles.size()) return;
    const BicycleTemplate* bicycle = mBicycles[size_t(CurrentBicycleIndex)];
    if (!bicycle) return;
    StartPose at;
    if (PlayerInstantiationPosition)
        at = {PlayerInstantiationPosition->position(), PlayerInstantiationPosition->rotation()};
    BicycleFactory::Options options;
    options.name = "Player";
    options.tag = "Player";
    BicycleController& player = BicycleFactory::Build(*bicycle, at.position, at.rotation, options);
    BicycleCharacters::AddTo(player, *bicycle);
    // Set before the camera routine starts, because `ResetFPCamera` finds the bicycle through this
    // reference and not through an argument.
    CurrentBicycle = &player.gameObject();
    // The flips' count of the visit, as a race's bicycle carries it; it has no race progress.
    player.gameObject().addComponent<BicycleBehaviour>();
    // The player's bought upgrades ride here as in a race.
    player.gameObject().addComponent<Upgrades>();
    if (auto* progress = player.getComponent<DistanceTravelled>()) engine::GameObject::destroy(progress);
    if (FPCamera) {
        // The camera becomes a child of the bicycle now, but gets its local place only when the
        // routine wakes, 0.1 s later.
        FPCamera->transform().setParent(&player.transform());
        startRoutine(ResetFPCamera());
    }
    // The bicycle starts silent; `MuteOffBicycleSounds` resumes the same source.
    if (auto* source = player.getComponent<engine::AudioSource>()) source->pause();
    if (InActiveColliders) {
        InActiveColliders->transform().setParent(&player.transform());
        // Parenting alone does not put the object at the bicycle's origin, so its local position
        // is zeroed as well.
        InActiveColliders->transform().setLocalPosition(Vec3(0));
        if (auto* status = player.getComponent<BicycleStatus>()) status->inactiveColliders = InActiveColliders;
    }
    if (SpeedText) player.speedtext = SpeedText;
    if (BicycleCamera* follow = MainFollowCamera()) follow->setEnabled(true);
    player.gameObject().setTag("Player");
    // The link goes both ways: the camera learns whom to follow and the controller learns which
    // camera follows it. It is made before the framing and the first placement below, which work
    // on the same camera.
    if (BicycleCamera* follow = TPCamera ? TPCamera->getComponent<BicycleCamera>() : nullptr) {
        follow->CurrentController = &player;
        player.TPCameraDistance = follow;
    }
    PlaceSpeedMeterAndCamera(player);
    PutCameraBehind(player);
    // The first-person button stays usable only for a fat, off-road or mountain bicycle that is
    // not premium. A penny-farthing or a premium bicycle has a place in `FirstPersonPlace`, yet
    // its button is switched off here.
    const bool firstPersonBicycle = !player.isPremium &&
                                    (player.isFatBike || player.isOffroadBike || player.isMountainBike);
    if (TrainingUIManager* hud = TrainingUIManager::Agent.get(); !firstPersonBicycle && hud && hud->FPCameraButton)
        hud->FPCameraButton->setInteractable(false);
}

// The same table as a race's: the speed meter's place and the follow camera's framing by bicycle.
void TrainingManager::PlaceSpeedMeterAndCamera(BicycleController& bicycle) {
    SpeedUI = PlayerFraming::PlaceSpeedMeterAndCamera(SpeedmeterUI, bicycle, TPCamera.get(), CurrentBicycleIndex,
                                                      CurrentCharacterIndex);
}

// The first frame shows the bicycle from where the camera will follow it.
void TrainingManager::PutCameraBehind(BicycleController& bicycle) {
    PlayerFraming::PutCameraBehind(TPCamera.get(), bicycle);
}

// The place is in the bicycle's local space, and the first matching kind wins. A bicycle that is
// both fat and premium therefore gets the fat one's zero offset; one of no listed kind gets the
// last line.
Vec3 TrainingManager::FirstPersonPlace(const BicycleController& bicycle) {
    if (bicycle.isFatBike) return Vec3(0);
    if (bicycle.isMountainBike) return {0, 0, 0.24f};
    if (bicycle.isOffroadBike) return {0, 0, 0.18f};
    if (bicycle.isPennyFarthing) return {0, 18.5f, 5};
    if (bicycle.isPremium) return {0, 0.5f, -0.1f};
    return {0, 0, 0.16f};
}

// Waits in real time, so a stopped clock does not hold it up. The camera and the bicycle are
// looked up after the wait, since either may have gone meanwhile.
engine::Routine TrainingManager::ResetFPCamera() {
    co_await engine::WaitForSecondsRealtime{0.1f};
    BicycleController* bicycle = ControllerOf(CurrentBicycle);
    if (!FPCamera || !bicycle) co_return;
    FPCamera->transform().setLocalPosition(FirstPersonPlace(*bicycle));
    FPCamera->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
}

// ---- every frame: keys, swipes and flips ----

void TrainingManager::update() {
    // Cleared before the pause test below, so a swipe is reported for one frame only and cannot
    // linger through a pause.
    swipedRight = swipedLeft = swipedUp = swipedDown = false;
    // A stopped clock is a pause (or an advert): its keys belong to the panel over the park.
    if (engine::Engine::current().time().timeScale() == 0) return;
    const auto& input = engine::Engine::current().service<engine::Input>();
    if (input.getActionDown(engine::InputAction::Camera)) OnClick_CameraSwitch();
    if (input.getActionDown(engine::InputAction::Nitro)) NitroPressed();
    ReadStuntInput();
}

void TrainingManager::ReadStuntInput() {
    const auto& input = engine::Engine::current().service<engine::Input>();
    if (input.touchCount() > 0) {
        const engine::Touch& touch = input.getTouch(0);
        // Only the release is tested for lateness; a finger still down is passed on to the
        // detector, whatever its age. The age is measured from `swipe.startTime`.
        const bool late = touch.phase == engine::TouchPhase::Ended &&
                          Clock().timeAsDouble() - swipe.startTime > MAX_SWIPE_TIME;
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
    // Keys are merged into the same flags as swipes, so a key and a swipe for the same flip in one
    // frame start it once.
    if (debugWithArrowKeys) {
        swipedDown = swipedDown || input.getActionDown(engine::InputAction::BackFlip);
        swipedUp = swipedUp || input.getActionDown(engine::InputAction::FrontFlip);
        swipedRight = swipedRight || input.getActionDown(engine::InputAction::RightFlip);
        swipedLeft = swipedLeft || input.getActionDown(engine::InputAction::LeftFlip);
    }
    // The flags are tested one by one, so two directions in one frame make two calls, each checked
    // against `CanStunt`.
    if (swipedLeft) PerformStunt(int(Flip::Left));
    if (swipedRight) PerformStunt(int(Flip::Right));
    if (swipedUp) PerformStunt(int(Flip::Front));
    if (swipedDown) PerformStunt(int(Flip::Back));
}

// Builds the turn for a flip from the current pitch `e`, in degrees. The pitch change always
// brings `e` to a whole number of turns: at 350 the front flip adds 370 and reaches 720, the back
// flip adds -350 and reaches 0, and a side flip adds 10 and reaches 360. Side flips also add 720
// degrees of yaw, with the sign giving the side. An index other than 0, 1 or 2 is a right flip.
FlipMove TrainingManager::StuntMove(int index, float e) {
    using engine::RotateMode;
    switch (index) {
        case 0: return {Flip::Front, {360 - (e - 360), 0, 0}, 1.5f, RotateMode::FastBeyond360};
        case 1: return {Flip::Back, {-360 - (e - 360), 0, 0}, 1.0f, RotateMode::FastBeyond360};
        case 2: return {Flip::Left, {360 - e, 720, 0}, 1.5f, RotateMode::WorldAxisAdd};
        default: return {Flip::Right, {360 - e, -720, 0}, 1.5f, RotateMode::WorldAxisAdd};
    }
}

// Starts a flip if the controller allows one at this moment. The statistics change only when the
// tween completes, so a flip cut short is not counted.
void TrainingManager::PerformStunt(int index) {
    BicycleController* bicycle = playerBicycle.get();
    if (!bicycle || !bicycle->CanStunt) return;
    isStuntComepleted = true;
    // Brings the pitch into the range from 0 up to 360 that `StuntMove` expects; -10 becomes 350.
    const float e = engine::Mathf::Repeat(bicycle->transform().eulerAngles().x, 360);
    const FlipMove move = StuntMove(index, e);
    // The callbacks hold a reference that they test before use, as the tween may outlast the
    // manager.
    engine::Ref<TrainingManager> self = this;
    engine::Tween& tween = engine::TweenEngine::current()
                               .rotate(bicycle->transform(), move.rotation, move.duration, move.mode)
                               .setRelative()
                               .setLink(&bicycle->gameObject())
                               .onStart([self, move] {
                                   if (self) self->ShowBanner(move.flip);
                               })
                               .onComplete([self, move] {
                                   if (self) self->CompleteStunt(move);
                               });
    // Moves that do not pitch speed up and slow down smoothly; the others keep the tween's default
    // easing.
    if (!move.pitches()) tween.setEase(engine::Ease::InOutCubic);
}

void TrainingManager::ShowBanner(Flip flip) {
    // The flip's number is the index here, so this order must match the values of `Flip`. The
    // header declares the right banner before the left, which is not the order needed.
    const engine::Ref<engine::GameObject>* banners[] = {&FrontFlipImg, &BackFlipImg, &LeftFlipImg, &RightFlipImg};
    engine::GameObject* banner = banners[int(flip)]->get();
    if (!banner) return;
    banner->setActive(true);
    // Restarted by hand, so the banner's animation plays from its beginning at every flip and not
    // just the first.
    if (auto* tween = banner->getComponent<engine::TweenAnimation>()) tween->restart();
    engine::Ref<engine::GameObject> shown = banner;
    engine::TweenEngine::current()
        .delayedCall(kBannerSeconds,
                     [shown] {
                         if (shown) shown->setActive(false);
                     })
        .setLink(banner);
}

// Only the statistics count: the player's coins and the daily missions are the race's.
void TrainingManager::CompleteStunt(const FlipMove& move) {
    // Switching `CanStunt` off here is what ends the jump's flips; a front flip leaves it as it
    // was.
    if (move.flip != Flip::Front && playerBicycle) playerBicycle->CanStunt = false;
    switch (move.flip) {
        case Flip::Front: GameData::SetFrontFlipsPerformed(GameData::GetFrontFlipsPerformed() + 1); break;
        case Flip::Back: GameData::SetBackFlipsPerformed(GameData::GetBackFlipsPerformed() + 1); break;
        case Flip::Left: GameData::SetLeftFlipsPerformed(GameData::GetLeftFlipsPerformed() + 1); break;
        case Flip::Right: GameData::SetRightFlipsPerformed(GameData::GetRightFlipsPerformed() + 1); break;
    }
    // The count shows on a race HUD only, and none is live here.
    if (BicycleBehaviour* pickups = BicycleBehaviour::agent.get()) pickups->AddCoins(kFlipReward);
}

// ---- nitro ----

void TrainingManager::NitroPressed() {
    // The flag goes up before the routine starts, so a second press during the burst cannot add
    // the boost twice. The HUD reads the same flag to grey out its button.
    if (isNitroON) return;
    isNitroON = true;
    startRoutine(BicycleNitro());
}

// Adds the boost, waits, then takes the same amounts off, so other changes made to torque or top
// speed during the burst survive. With the default boost of 60, a torque of 400 becomes 460 and
// then 400 again. The boost fields are read a second time at the end, so they must not change
// while a burst runs.
engine::Routine TrainingManager::BicycleNitro() {
    engine::Ref<BicycleController> bicycle = playerBicycle;
    if (!bicycle) co_return;
    bicycle->torque += BicycleBoostedTorque;
    bicycle->topSpeed += BicycleBoostedTopSpeed;
    if (RaceHud()) RaceHud()->NitroUsed = true;
    co_await engine::WaitForSeconds{kNitroSeconds};
    // The bicycle may have been destroyed during the wait; then there is nothing to restore.
    if (!bicycle) co_return;
    bicycle->torque -= BicycleBoostedTorque;
    bicycle->topSpeed -= BicycleBoostedTopSpeed;
}

// ---- cameras, jump and sound ----

void TrainingManager::OnClick_CameraSwitch() { RideCameras::Switch(FPCamera.get(), TPCamera.get()); }

void TrainingManager::SwitchToTPCamera() { RideCameras::ToThirdPerson(FPCamera.get(), TPCamera.get()); }

void TrainingManager::SwitchToFPCamera() { RideCameras::ToFirstPerson(FPCamera.get(), TPCamera.get()); }

void TrainingManager::PLayerJump() {
    if (playerBicycle) playerBicycle->Jump();
}

void TrainingManager::RespawnPlayer(const char* cause) {
    if (playerBicycle) playerBicycle->RespawnCycle(cause);
}

// Pauses the source and does not stop it, so its counterpart below can carry on from the same
// point.
void TrainingManager::MuteOnBicycleSounds() {
    if (engine::AudioSource* source = SoundOf(CurrentBicycle)) source->pause();
}

void TrainingManager::MuteOffBicycleSounds() {
    if (engine::AudioSource* source = SoundOf(CurrentBicycle)) source->unPause();
}

}  // namespace game
