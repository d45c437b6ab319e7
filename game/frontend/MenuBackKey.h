#pragma once
// Back on the keyboard (Escape, Backspace) and on a game controller (B): an open pop-up closes
// first; otherwise the menu's own Back (home, or the quit question on the home panel).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class TopPanel;

class MenuBackKey : public engine::Component {
public:
    engine::Ref<TopPanel> menu;
    std::vector<engine::Ref<engine::GameObject>> popups;  // closed by Back before anything else

    void update() override;
    static bool BackPressed();
};

}  // namespace game
