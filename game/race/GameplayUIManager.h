#pragma once
// The race HUD: owns every on-screen element of a race and publishes itself in `Agent`. It derives
// from `ControlsHud`, so the player's bicycle binds its on-screen controls from it.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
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

class GameplayUIManager : public ControlsHud {
public:
    static inline engine::Ref<GameplayUIManager> Agent;

    engine::Ref<GameManager> GM;
    engine::Ref<engine::ui::Button> FpCameraButton;
    engine::Ref<engine::GameObject> TutorialPanel;
    engine::Ref<engine::ui::Slider> DistanceSlider;
    engine::Ref<engine::ui::Image> PlayericonImg;
    engine::Ref<engine::ui::Slider> AI1_Slider;
    engine::Ref<engine::ui::Slider> AI2_Slider;
    engine::Ref<engine::ui::Image> AI1IconImg;
    engine::Ref<engine::ui::Image> AI2IconImg;
    engine::Ref<engine::ui::Text> TimerText;
    engine::Ref<engine::GameObject> WrongWayPanel;
    engine::Ref<engine::ui::Text> Ranking;
    engine::Ref<engine::GameObject> GameplayUIPanel;
    engine::Ref<DistanceTravelled> distancetravelWp;
    engine::Ref<BicycleController> AI1Controller;
    engine::Ref<BicycleController> AI2Controller;
    engine::Ref<BicycleController> PlayerController;
    // The connectivity test's result; true until a test says otherwise (the probe is off by default).
    bool ConnectionSuccesfull = true;

    void awake() override;
    void start() override;

    // Shows the computer riders' portraits on their progress bars, by their rider indices.
    virtual void DistanceSliderIcons();
};

}  // namespace game
