#pragma once
// The race clock on the player's bicycle: runs from the entry plane to the destination plane and
// shows minutes, seconds and hundredths on the race HUD; in the training ground it also counts the
// training time limit down.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class TimerController : public engine::Component {
public:
    engine::Ref<engine::ui::Text> timerText;
    float rawTime = 0;
    bool canRunTimer = false;
    std::string minutes, seconds, milliseconds;
    bool inTraining = false;
    float RawTimeCountDown = 0;

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    void DisplayTimer();
    void CountDownTimerDisplay();

private:
    void Show(float t);
};

}  // namespace game
