#pragma once
// The controller of one race: publishes itself in `Agent`, starts the map's music, adds the map's
// environment scene, spawns the player's bicycle and the two computer riders at their start marks,
// gives out the riders' indices and holds the race at time scale 0 until the start is released.
// Its start presentation is over once `SA.isAnimOver` is set, which frees the keyboard, the
// computer riders and the bicycles' sound (they ask through `RideSession`).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/bicycle/RideSession.h"
#include "game/race/FlipMove.h"
#include "game/race/SwipeDetector.h"

namespace engine {
class AudioSource;
class TweenAnimation;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BicycleCamera;
class BicycleController;
struct BicycleTemplate;
class MyAudioManager;
class NameTag;
class StartAnimation;

// `CurrentBicycle` and `TPCamera` come from `RideSession`.
class GameManager : public RideSession {
public:
    static inline engine::Ref<GameManager> Agent;

    // The rider models on the track until the riders give their own count.
    static constexpr int kRiderModels = 10;

    bool SpawnAI = true;
    engine::Ref<engine::GameObject> FPCamera;
    engine::Ref<engine::GameObject> InActiveColliders;
    engine::Ref<engine::GameObject> AI1, AI2;
    std::vector<const BicycleTemplate*> mBicycles;  // one per bicycle index
    int CurrentBicycleIndex = 0;
    int CurrentCharacterIndex = 0;
    int CurrentMapIndex = 0;
    int CurrentLevelIndex = 0;
    // The start marks. They stand in the environment scene, which is added after this scene is
    // built, so marks left unset are taken by name ("PlayerStart", "AI1Start", "AI2Start") at
    // first activation.
    engine::Ref<engine::Transform> PlayerInstantiationPosition, AI1_InstantiationPosition, AI2_InstantiationPosition;
    // Builds a name tag (flag and name) for a computer rider.
    std::function<NameTag&()> PlayerNameUI;
    std::vector<engine::ui::Sprite> Flags;
    std::vector<std::string> AINames;
    // Builds the speed meter for the player's bicycle and binds it to it; returns the meter.
    std::function<engine::GameObject&(BicycleController&)> SpeedmeterUI;
    engine::Ref<engine::GameObject> temp;
    engine::Ref<engine::ui::Text> SpeedText;
    std::vector<const BicycleTemplate*> mBicycle;  // the computer riders' candidates, shuffled
    std::vector<int> characterIndices;
    engine::Ref<StartAnimation> SA;
    bool isStuntComepleted = true;
    engine::Ref<BicycleController> playerBicycle;
    engine::Ref<MyAudioManager> myAudioManager;
    engine::Ref<engine::GameObject> SpeedUI;
    std::array<engine::Ref<engine::GameObject>, 2> AIFollowObj;
    float BicycleBoostedTopSpeed = 10;
    float BicycleBoostedTorque = 60;
    bool isNitroON = false;
    std::vector<engine::Ref<engine::AudioSource>> AllAudio;
    std::vector<engine::Ref<engine::TweenAnimation>> StopGameStart;
    // The flips' banners, each with a tween animation that plays it in.
    engine::Ref<engine::GameObject> FrontFlipImg, BackFlipImg, RightFlipImg, LeftFlipImg;
    engine::Ref<engine::ui::Button> MagnetBoosterBtn;
    // Z, X, K and M swipe down, up, right and left.
    bool debugWithArrowKeys = true;
    SwipeDetector swipe;
    static inline bool swipedRight = false, swipedLeft = false, swipedUp = false, swipedDown = false;
    // Coins paid for every completed flip.
    static constexpr int kFlipReward = 50;
    static constexpr float kNitroSeconds = 5;
    static constexpr float kBannerSeconds = 1.4f;
    engine::Ref<engine::GameObject> SpeedParticles;
    // Race-only parts every spawned bicycle gets (progress, timer), as its race template would
    // carry them; `DestroyComponents` takes the player-only ones off the computer riders again.
    std::function<void(engine::GameObject&)> raceParts;

    void awake() override;
    void start() override;
    void update() override;

    bool StartPresentationOver() const override;

    void AddBicycleData();
    void ShuffleList();
    static std::vector<int> Shuffle_(const std::vector<int>& list);
    void AIInstantiation();
    void PlayerInstantiation();
    void DestroyComponents();
    void CheckForParticles(bool isOn);
    void PauseAllAudio();
    void UnPauseAllAudio();
    void CloseBoosterPanel();
    void CloseTut();
    void SetAnim();
    // Play: a jump of the player's bicycle, and putting it back at its last respawn point.
    void PLayerJump();
    // `cause` is kept for the trace, as the bicycle's own respawns keep theirs (a literal).
    void RespawnPlayer(const char* cause = "respawn");
    engine::Routine ResetFPCamera();

    // Flips, while the bicycle may stunt (it has taken off high enough): see `FlipMove`.
    void PerformStunt(int index);
    void StuntDone();
    // The nitro burst: once, then again only after the meter has filled up.
    void NitroPressed();
    engine::Routine BicycleNitro();
    // The boosters behind rewarded adverts: a full nitro meter, and the coin magnet.
    void NitroBoosterAdBtn();
    void MagnetBoosterAdBtn();
    void MagnetBooster();
    // The camera button, and its key C (a game controller's Y).
    void OnClick_CameraSwitch();
    void SwitchToTPCamera();
    void SwitchToFPCamera();
    void MuteOnBicycleSounds();
    void MuteOffBicycleSounds();
    // Holds the player's bicycle upright on its heading for a few frames.
    engine::Routine StabalizePlayer();

    // The music of a map: "forestA", "snowA" or "dessertA".
    static const char* MapMusic(int map);

private:
    void FindStartMarks();
    void SpawnComputerRider(bool first);
    void AttachNameTag(engine::GameObject& follow);
    void PlaceSpeedMeterAndCamera(BicycleController& bicycle);
    void PutCameraBehind(BicycleController& bicycle);
    void ReleaseStart();
    void ReadStuntInput();
    void CompleteStunt(const FlipMove& move);
    void ShowBanner(const FlipMove& move);
    void CameraKey();
    BicycleCamera* StuntCamera() const;
};

}  // namespace game
