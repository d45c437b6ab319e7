#pragma once
// The player's controls: each action of the game (pedal, brake, steer, sprint, hop, jump, respawn,
// nitro, the four flips, camera, pause) is bound to up to two keys and one controller button. The
// defaults are the game's own keys; every binding can be changed and is kept in the save under
// "KeyBinding_<action>" (e.g. "W,UpArrow") and "PadBinding_<action>" (e.g. "A").
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/PadButton.h"

namespace engine {

enum class InputAction : unsigned char {
    Pedal,
    Brake,
    SteerLeft,
    SteerRight,
    Sprint,
    Hop,
    Jump,
    Respawn,
    Nitro,
    FrontFlip,
    BackFlip,
    LeftFlip,
    RightFlip,
    Camera,
    Pause,
    Count
};

struct ActionBinding {
    std::array<Key, 2> keys{Key::None, Key::None};
    PadButton button = PadButton::None;
    friend bool operator==(const ActionBinding&, const ActionBinding&) = default;
};

class InputBindings {
public:
    static constexpr int kKeySlots = 2;
    static constexpr int kActions = int(InputAction::Count);
    static constexpr const char* kKeyPrefix = "KeyBinding_";
    static constexpr const char* kPadPrefix = "PadBinding_";

    InputBindings() { resetToDefaults(); }

    static const ActionBinding& defaultBinding(InputAction action);
    // "Pedal", "SteerLeft"...: the stored name.
    static std::string_view actionName(InputAction action);
    // "Pedal", "Steer left"...: what the settings show.
    static std::string_view actionCaption(InputAction action);
    // "Left Shift", "Up", "1"...: a key as the settings show it; "—" for none.
    static std::string keyCaption(Key key);
    static std::string buttonCaption(PadButton button);
    // The keys of `action` as a player reads them: "W / Up"; "—" with none bound.
    std::string keysCaption(InputAction action) const;
    // Two actions side by side, slot by slot: "A, D / Left, Right".
    std::string keysCaption(InputAction first, InputAction second) const;

    const ActionBinding& binding(InputAction action) const { return bindings_[size_t(action)]; }
    bool boundToKey(InputAction action, Key key) const;
    bool boundToButton(InputAction action, PadButton button) const;
    // A key already on another slot of the same action moves rather than appearing twice.
    void setKey(InputAction action, int slot, Key key);
    void setButton(InputAction action, PadButton button);
    void resetToDefaults();

    // The other actions that share the key in `slot` of `action` (none for an empty slot).
    std::vector<InputAction> keyConflicts(InputAction action, int slot) const;
    std::vector<InputAction> buttonConflicts(InputAction action) const;

    // Through the preferences store; a stored value that does not parse leaves the default.
    void load();
    void save() const;

    static std::string keysText(const ActionBinding& binding);
    static bool parseKeys(std::string_view text, ActionBinding& into);

private:
    std::array<ActionBinding, size_t(InputAction::Count)> bindings_;
};

}  // namespace engine
