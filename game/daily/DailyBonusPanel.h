#pragma once
// Builds the daily bonus into a menu: the calendar panel with its seven entries, the button that
// opens it (with the notification marker on it), the full-screen blocker, and the day tracker
// that hands the calendar a new day. One call; the menu places the button where it likes.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {
class Button;
}

namespace game {

class DailyBonusManager;
class DailyContent;
class DayRecorder;
class PanelNavigator;

struct DailyBonusPanel {
    DailyBonusManager* manager = nullptr;
    DayRecorder* recorder = nullptr;
    PanelNavigator* navigator = nullptr;
    engine::GameObject* panel = nullptr;    // the calendar, hidden until opened
    engine::GameObject* barrier = nullptr;  // covers `parent` while a new day's reward is prepared
    engine::ui::Button* openButton = nullptr;
    engine::GameObject* marker = nullptr;  // on the open button

    // `parent` is a full-screen object of a canvas (the menu's root).
    static DailyBonusPanel Build(engine::Transform& parent, const DailyContent& content);
};

}  // namespace game
