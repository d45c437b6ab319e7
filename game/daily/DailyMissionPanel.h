#pragma once
// Builds the daily-missions panel into a menu in one call: three mission slots, each with its type
// badge, progress bar, coin reward, skip-by-advert and claim buttons, and the button that opens the
// panel with the notification badge on it. The menu places the button where it likes.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {
class Button;
}

namespace game {

class DailyContent;
class DailyMissionManager;
class PanelNavigator;

struct DailyMissionPanel {
    DailyMissionManager* manager = nullptr;  // on the panel: it starts when the panel first opens
    PanelNavigator* navigator = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ui::Button* openButton = nullptr;
    engine::ui::Button* closeButton = nullptr;

    static DailyMissionPanel Build(engine::Transform& parent, const DailyContent& content);
};

}  // namespace game
