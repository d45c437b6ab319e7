#pragma once
// The race HUD: owns every on-screen element of a race and publishes itself in `Agent`. It derives
// from `ControlsHud`, so the player's bicycle binds its on-screen controls from it. It picks the
// stored control layout (buttons, joystick, or tilt with the pedal buttons only), and at first
// activation takes the three riders' controllers and the player's progress from the race
// controller. The in-race panel stays hidden until the start presentation ends.
//
// On a desktop the keys ride as well as the screen: while the on-screen pedal buttons are bound
// they decide the pedal input, so keys in use hand the bicycle back to the keys (its on-screen
// controls unbound), and the next press on the screen binds them again. A press of the hop button
// jumps and the R key puts the bicycle back, through the race controller.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/ui/Sprite.h"
#include "game/bicycle/ControlsHud.h"
#include "game/race/FinishRewards.h"
#include "game/race/FinishUnlock.h"

namespace engine::ui {
class Button;
class FocusNavigator;
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace game {

class BicycleController;
class DistanceTravelled;
class GameManager;
class MobileButtonHandler;

class GameplayUIManager : public ControlsHud {
public:
    static inline engine::Ref<GameplayUIManager> Agent;

    engine::Ref<GameManager> GM;
    // The nitro meters of every layout, kept equal (entry 0 is the one read), and the nitro buttons.
    std::vector<engine::Ref<engine::ui::Image>> NitroFill;
    std::vector<engine::Ref<engine::GameObject>> NitroButton;
    engine::Ref<engine::GameObject> ButtonControls, JoystickControls, GyroControls;
    engine::Ref<engine::ui::Button> FpCameraButton;
    engine::Ref<engine::ui::Button> frontFlip, backFlip;
    engine::Ref<engine::GameObject> TutorialPanel;
    engine::Ref<engine::ui::Slider> DistanceSlider;
    engine::Ref<engine::ui::Image> PlayericonImg;
    std::vector<engine::ui::Sprite> PlayerIcon;  // portraits by rider index
    engine::Ref<engine::ui::Slider> AI1_Slider;
    engine::Ref<engine::ui::Slider> AI2_Slider;
    engine::Ref<engine::ui::Image> AI1IconImg;
    engine::Ref<engine::ui::Image> AI2IconImg;
    std::vector<engine::ui::Sprite> AIIcon;  // portraits by rider index
    engine::Ref<engine::ui::Text> TimerText;
    engine::Ref<engine::GameObject> WrongWayPanel;
    engine::Ref<engine::ui::Text> Ranking;
    engine::Ref<engine::GameObject> GameplayUIPanel;
    // The pause panel, and the buttons the finish hides.
    engine::Ref<engine::GameObject> SettingsUIPanel;
    engine::Ref<engine::GameObject> cambutton, Pausebutton, Restartbutton;
    // Shown when the connectivity test fails; its control reloads the race.
    engine::Ref<engine::GameObject> retryPopup;
    std::vector<engine::Ref<engine::GameObject>> AdLoading;
    // The player's bicycle has been turned to the last waypoint after the finish.
    bool LookSetPlayer = false;
    engine::Ref<engine::ui::Text> coinsCollectedText, gemCollectedText;
    // The player has passed the finish plane.
    bool isLevelOver = false;
    // A nitro burst is draining the meter.
    bool NitroUsed = false;
    engine::Ref<DistanceTravelled> distancetravelWp;
    engine::Ref<BicycleController> AI1Controller;
    engine::Ref<BicycleController> AI2Controller;
    engine::Ref<BicycleController> PlayerController;
    // The connectivity test's result; true until a test says otherwise (the probe is off by default).
    bool ConnectionSuccesfull = true;
    // How long the connectivity test waits for an answer, in seconds (at most 3).
    double connectionTimeout = 3;
    // The control layout has been applied again on the first late frame.
    bool tempGyro = false;
    // Where the player's bicycle says it is stuck; hidden until then.
    engine::Ref<engine::ui::Text> wedgeNotice;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;

    // The layout by `GameData.GetCurrentControls()`: 1 joystick, 0 buttons, anything else tilt.
    void DefaultControls();
    void ControlButtons();
    void ControlJoystick();
    // Tilt steers; of the button layout only the pedal buttons stay.
    void ControlGyro();

    // The player has crossed the finish plane: the race's controls go, the finish steering starts.
    void OnPreMissionFinished();
    // A full nitro meter after a rewarded advert, once a race.
    void NitroBoosterAd();
    void NitroFillBooster();
    engine::Ref<engine::ui::Button> NitroBoosterBtn;

    // Pause, resume, leave and restart; the Ad variants show an advert first.
    void OnPauseGame();
    void OnResumeGame();
    void AdResume();
    void OnHome();
    void AdHomeBtn();
    void OnRestart();
    void OnRestartAdbutton();
    void TryCharacterAdBtn();
    void OnTryRandomCharacter();
    void RetryConnection();
    void DisableAdLoading();
    // Home and Restart open their scene through this (the race scene's loader, with its loading
    // screen); unset, they open it at once.
    std::function<void(int scene)> sceneLoader;
    bool Paused() const;

    static constexpr int kMenuScene = 1;
    static constexpr int kRaceScene = 2;
    // Below this speed the finished bicycle is stopped dead; above it, it brakes.
    static constexpr float kFinishStopSpeed = 4;

    // The meter drains at this rate (of a full meter per second) while a burst lasts.
    static constexpr float kNitroDrain = 0.5f;

    // Shows the computer riders' portraits on their progress bars, by their rider indices.
    virtual void DistanceSliderIcons();

    // ---- the finish ----
    // The finish panel: its winner's and loser's parts, the stars (entry 2 lights first), the four
    // reward lines (coins, gems, air-time bonus, finish reward), the total and the place line.
    engine::Ref<engine::GameObject> MissionFinishPanel, VictoryElements, FailedElements;
    std::array<engine::Ref<engine::GameObject>, 3> missionStars;
    std::array<engine::Ref<engine::ui::Text>, 4> rewardsText;
    engine::Ref<engine::ui::Text> totalRewardtText, finishRankText;
    // Taken over from the main camera at the finish plane.
    engine::Ref<engine::GameObject> finishCamera;
    // The reward animation's coin icons, where they fly (the coin balance) and their holder.
    std::vector<engine::Ref<engine::GameObject>> coins;
    engine::Ref<engine::Transform> targetPos;
    engine::Ref<engine::GameObject> coinParentObj;
    // The doubled reward has been granted.
    bool isRewarded = false;
    // The finish reward by place (1st, 2nd, 3rd), times the mission's number.
    std::vector<int> levelFinishReward{50, 30, 15};
    // The player's stars over every mission.
    engine::Ref<engine::ui::Text> StarText1;
    bool Victory = false;
    // This finish has been counted for the daily missions.
    bool rewarded = false;
    engine::Ref<engine::GameObject> DoubleRewardsBtn;
    // Shown when a win has unlocked a mission to go on to.
    engine::Ref<engine::GameObject> NextMissionBtn;
    // More of the race's screen that goes at the finish (the speed meter, the nitro meter's ring).
    std::vector<engine::Ref<engine::GameObject>> hiddenAtFinish;
    // Keyboard and controller focus over the panel's buttons (the arrows also move it sideways).
    engine::Ref<engine::ui::FocusNavigator> finishFocus;
    // The player's final place (1..3).
    int temprank = 0;
    // Seconds from the finish plane to the finish panel, and from the panel to the reward animation
    // (negative: only a control starts it).
    float finishPanelDelay = 5;
    float rewardAnimationDelay = 0.8f;
    // Seconds after both computer riders have finished by which a player not yet over the finish
    // line has failed the level (negative: never).
    float levelFailAfter = 60;

    // What the finish gave, for whoever reports on the race.
    struct FinishOutcome {
        bool panelShown = false;
        bool failed = false;  // the level was failed, not finished
        int place = 0;
        FinishRewards rewards;
        bool doubled = false;
        bool animationDone = false;
        float coinsCredited = 0, gemsCredited = 0;
        std::optional<FinishUnlock::Unlocked> unlocked;
    };
    const FinishOutcome& finishOutcome() const { return finishOutcome_; }
    // Told when the finish panel comes up.
    engine::Signal<> finishPanelShown;

    // Step B of the finish: the panel, 5 s after the finish plane.
    engine::Routine OnMissionFinished();
    // The doubled reward behind a rewarded advert, credited at once, once.
    void DoubleRewards();
    void DoubledADRewards();
    // The coin icons fly to the balance, each crediting its share of the total.
    void PlayAnimation();
    engine::Routine PlayCoinAnimation(std::vector<engine::Ref<engine::GameObject>> array,
                                      engine::Ref<engine::Transform> to, bool isCoin, int totalCoins);
    // Home through an advert; the next mission, when a win has unlocked it.
    void OnNext();
    void OnNextMission();
    // The finish panel in its failed form: third place's reward, credited at once.
    void ActivateLevelFail();

private:
    void BindControls();
    void JumpAndRespawn();
    void UpdateNitroMeter();
    void CheckConnection();
    void PauseKeys();
    void FinishSteering();
    void DesktopTilt();
    void StopFinishParticles();
    void ShowPlace(int rank);
    void ShowRewards(const FinishRewards& shown);
    int CollectedCoins() const;
    int CollectedGems() const;
    int PlayerAirTime() const;
    void FollowAdvertReadiness();
    void LevelFailWatch();
    void FinishPanelKeys();
    void OpenScene(int scene);

    static constexpr float kIconStep = 0.05f;  // between two coin icons of the reward animation
    static constexpr float kWholeSnap = 0.01f;
    FinishOutcome finishOutcome_;
    bool animationStarted_ = false;
    bool leaving_ = false;  // Esc on the finish panel has started going home
    float bothAhead_ = 0;   // seconds since both computer riders finished with the player still riding

    engine::Vec3 tiltWritten_{0};  // the tilt last fed from the stick or the mouse
};

}  // namespace game
