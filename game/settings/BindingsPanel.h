#pragma once
// The key and controller bindings of every action, each rebound by choosing its slot and pressing
// the new key or button ("Press a key…"; Esc cancels). A key or button bound to two actions shows
// in the danger colour, with a line that names them; Reset puts the game's own keys back. Every
// change is stored in the save at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputBindings.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BindingsPanel : public engine::Component {
public:
    enum class Device { Keyboard, Controller };
    Device device = Device::Keyboard;

    struct Slot {
        engine::InputAction action;
        int slot;  // key slot 0 or 1; 0 for the controller's button
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::ui::Text> caption;
    };
    std::vector<Slot> slots;
    engine::Ref<engine::ui::Text> conflictText;
    engine::Ref<engine::GameObject> prompt;  // "Press a key…", shown while waiting
    engine::Ref<engine::ui::Text> promptText;

    void Rebind(engine::InputAction action, int slot);
    void CancelRebind();
    void ResetToDefaults();
    bool waiting() const { return waiting_; }
    // Waiting, or done waiting in this frame: the frame's keys were the rebinding's.
    bool busy() const;
    // The captions, colours and the conflict line from the bindings as they are now.
    void Refresh();

    void onEnable() override { Refresh(); }
    void onDisable() override;
    void update() override;

    static std::string ConflictLine(const engine::InputBindings& bindings, Device device);

private:
    void Assign(engine::Key key, engine::PadButton button);
    void HoldNavigation(bool held);

    bool waiting_ = false;
    engine::InputAction action_ = engine::InputAction::Pedal;
    int slot_ = 0;
    uint64_t startFrame_ = 0;
    uint64_t doneFrame_ = UINT64_MAX;
    int releaseNavigationIn_ = 0;  // frames until the focus keys act again
};

}  // namespace game
