#pragma once
// Builds the daily-mission pop-up into a menu in one call: three slots laid out as the pop-up reads
// them (background, frame, reward, description, progress, skip control, completed mark), a button
// that collects the rewards of complete missions, one that draws three new missions once all
// three are paid, and the button that opens it.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {
class Button;
}

namespace game {

class DailyContent;
class DailyMissionPopUp;
class PanelNavigator;

struct DailyMissionPopUpPanel {
    DailyMissionPopUp* popUp = nullptr;  // on the panel: it draws its slots each time it opens
    PanelNavigator* navigator = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ui::Button* openButton = nullptr;
    engine::ui::Button* collectButton = nullptr;
    engine::ui::Button* newMissionsButton = nullptr;

    static DailyMissionPopUpPanel Build(engine::Transform& parent, const DailyContent& content);
};

}  // namespace game
