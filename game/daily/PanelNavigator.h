#pragma once
// Keyboard and game-controller use of a panel's buttons. The arrows (the pad's cross) move a focus
// ring between the buttons that are shown and can be pressed, in the order they were added; Return
// or Space (the pad's A) presses the focused one; Escape (the pad's Start or B) presses the back
// button. The ring is shown only while the keys or a controller are in use, so a mouse or finger
// player never sees it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

namespace game {

class PanelNavigator : public engine::Component {
public:
    engine::Ref<engine::ui::Button> backButton;

    // Adds a button in reading order and gives it a focus ring.
    void Add(engine::ui::Button& button);
    engine::ui::Button* focused() const;

    void update() override;
    void onDisable() override;

private:
    struct Entry {
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::GameObject> ring;
    };
    bool Usable(size_t index) const;
    void Move(int step);
    void ShowRing(bool keysInUse);

    std::vector<Entry> entries_;
    int focus_ = -1;
};

}  // namespace game
