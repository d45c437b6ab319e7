#pragma once
// The controller of the training ground, the race controller's twin: it publishes itself in
// `Agent`, spawns the player's bicycle at the start mark (no computer riders, no start hold), and
// turns swipes and keys into flips and the one nitro burst of a visit. Here a swipe up flips
// forward and a swipe down backward; front flips may follow one another in one jump, and any
// other flip ends the jump's flips. A flip counts in the flip statistics and nowhere else: no
// coins for the player, no daily mission.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/bicycle/RideSession.h"
#include "game/race/FlipMove.h"
#include "game/race/SwipeDetector.h"

namespace engine {
class Transform;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BicycleController;
struct BicycleTemplate;
class MyAudioManager;

// `CurrentBicycle` and `TPCamera` come from `RideSession`.
class TrainingManager : public RideSession {
public:
    static inline engine::Ref<TrainingManager> Agent;

    // The rider models until the riders give their own count, as in a race.
    static constexpr int kRiderModels = 10;
    static constexpr float kNitroSeconds = 5;
    static constexpr float kBannerSeconds = 1.4f;
    // Paid into the bicycle's own count of the visit, as a race pays a flip.
    static constexpr int kFlipReward = 50;

    bool SpawnAI = false;  // the training ground has no computer riders
    engine::Ref<engine::GameObject> FPCamera;
    engine::Ref<engine::GameObject> InActiveColliders;
    std::vector<const BicycleTemplate*> mBicycles;  // one per bicycle index
    int CurrentBicycleIndex = 0;
    int CurrentCharacterIndex = 0;
    // The start mark; left unset, the one named "PlayerStart" is taken at first activation.
    engine::Ref<engine::Transform> PlayerInstantiationPosition;
    // Builds the speed meter for the player's bicycle and binds it to it; returns the meter.
    std::function<engine::GameObject&(BicycleController&)> SpeedmeterUI;
    engine::Ref<engine::ui::Text> SpeedText;
    engine::Ref<engine::ui::Slider> SpeedSlider;
    std::vector<const BicycleTemplate*> mBicycle;
    std::vector<int> characterIndices;
    bool isStuntComepleted = true;
    engine::Ref<BicycleController> playerBicycle;
    engine::Ref<MyAudioManager> myAudioManager;
    engine::Ref<engine::GameObject> FrontFlipImg, BackFlipImg, RightFlipImg, LeftFlipImg;
    engine::Ref<engine::GameObject> SpeedUI;
    float BicycleBoostedTopSpeed = 10;
    float BicycleBoostedTorque = 60;
    // Set by the first burst; nothing here clears it, so a visit has one burst.
    bool isNitroON = false;
    static constexpr float MAX_SWIPE_TIME = SwipeDetector::MAX_SWIPE_TIME;
    static constexpr float MIN_SWIPE_DISTANCE = 0.17f;
    static inline bool swipedRight = false, swipedLeft = false, swipedUp = false, swipedDown = false;
    // Z, X, K and M swipe down, up, right and left.
    bool debugWithArrowKeys = true;
    SwipeDetector swipe;  // the swipe's start place and time

    void awake() override;
    void start() override;
    void update() override;

    void AddBicycleData();
    void ShuffleList();
    static std::vector<int> Shuffle_(const std::vector<int>& list);
    void PlayerInstantiation();
    engine::Routine ResetFPCamera();
    void PerformStunt(int index);
    void NitroPressed();
    engine::Routine BicycleNitro();
    void OnClick_CameraSwitch();
    void SwitchToTPCamera();
    void SwitchToFPCamera();
    void PLayerJump();
    void RespawnPlayer(const char* cause = "respawn");
    void MuteOnBicycleSounds();
    void MuteOffBicycleSounds();

    // The flips of the training ground: a whole front turn, and side flips of two turns.
    static FlipMove StuntMove(int index, float e);
    // Where the first-person camera sits on a bicycle of this kind.
    static engine::Vec3 FirstPersonPlace(const BicycleController& bicycle);

private:
    void ShareOutRiders();
    void PlaceSpeedMeterAndCamera(BicycleController& bicycle);
    void PutCameraBehind(BicycleController& bicycle);
    void ReadStuntInput();
    void CompleteStunt(const FlipMove& move);
    void ShowBanner(Flip flip);
};

}  // namespace game
