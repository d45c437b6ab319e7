#pragma once
// The training HUD: the riding controls (buttons or joystick, as in a race), the time left, pause,
// restart and home, the warning of the last seconds and the pop-up when the time is up, which
// offers five minutes more after a rewarded advert. It publishes itself in `Agent` and, as a
// `ControlsHud`, is what the player's bicycle binds its on-screen controls from. The countdown is
// the `TimerController` on the HUD's own object; `timerlimiter` watches it every 0.1 s of game
// time, so a paused training neither counts down nor runs out.
//
// On a desktop the keys ride as well as the screen, as in a race: keys in use hand the bicycle back
// to the keys, and the next press on the screen binds the on-screen controls again. Esc (a game
// controller's Start) pauses and resumes, R puts the bicycle back, the hop button jumps.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/bicycle/ControlsHud.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class MobileButtonHandler;
class TimerController;

class TrainingUIManager : public ControlsHud {
public:
    static inline engine::Ref<TrainingUIManager> Agent;

    static constexpr int kMenuScene = 1;
    static constexpr int kTrainingScene = 6;
    static constexpr float kCheckEvery = 0.1f;
    static constexpr float kWarnBelow = 6;
    static constexpr float kTimeUpBelow = 1;
    static constexpr float kExtendedSeconds = 300;
    static constexpr float kExtendedMinutes = 5;

    engine::Ref<engine::ui::Button> FPCameraButton;
    engine::Ref<engine::ui::Text> TimerText;
    engine::Ref<engine::ui::Text> _StuntRewardsText;
    engine::Ref<engine::GameObject> JoystickControls, ButtonControls;
    // The pause panel and the in-play panel.
    engine::Ref<engine::GameObject> SettingsUIPanel, GameplayUIPanel;
    engine::Ref<engine::GameObject> dynamicJoystick;
    int tempsec = 0, tempmin = 0;
    engine::Ref<engine::GameObject> TimeDone;
    // With the extend, restart and home controls.
    engine::Ref<engine::GameObject> TimeupPopup;
    float timelimit = 1;  // minutes
    // Greyed out once the visit's one nitro burst is spent, by the button or by key B.
    engine::Ref<engine::ui::Button> NitroButton;
    // Keyboard and controller focus for the pause panel and the time-up pop-up. It is on only
    // while one of them shows: while riding, the arrows and Space ride.
    engine::Ref<engine::Component> popupFocus;

    void awake() override;
    void start() override;
    void update() override;

    void timerlimiter();
    void ControlButtons();
    void ControlJoystick();
    void OnPauseGame();
    void OnResumeGame();
    void HomeADBtn();
    void OnHome();
    void OnRestart();
    void OnNext();
    void ExtendTime();
    void TimeExtended();
    bool Paused() const;
    bool TimeUp() const;

private:
    TimerController* Timer() const;
    void StartWatching();
    void BindControls();
    void JumpAndRespawn();
    void PauseKeys();
    void FocusPopups(bool on);
};

}  // namespace game
