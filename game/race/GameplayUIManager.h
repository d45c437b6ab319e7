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
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/bicycle/ControlsHud.h"

namespace engine::ui {
class Button;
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
    // Every riding button of the layouts, to tell when the screen is pressed.
    std::vector<engine::Ref<MobileButtonHandler>> riderButtons;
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
    bool Paused() const;

    static constexpr int kMenuScene = 1;
    static constexpr int kRaceScene = 2;
    // Below this speed the finished bicycle is stopped dead; above it, it brakes.
    static constexpr float kFinishStopSpeed = 4;

    // The meter drains at this rate (of a full meter per second) while a burst lasts.
    static constexpr float kNitroDrain = 0.5f;

    // Shows the computer riders' portraits on their progress bars, by their rider indices.
    virtual void DistanceSliderIcons();

private:
    void BindControls();
    void ShareWithKeys();
    bool ScreenHeld() const;
    void JumpAndRespawn();
    void UpdateNitroMeter();
    void CheckConnection();
    void PauseKeys();
    void FinishSteering();
    void DesktopTilt();

    engine::Vec3 tiltWritten_{0};  // the tilt last fed from the stick or the mouse

    bool onScreen_ = false;  // the player's bicycle is bound to the on-screen controls
    bool hopWasHeld_ = false;
};

}  // namespace game
