/*
 * Keeps the live bindings of the game's actions, seeded from a static table that also holds their
 * stored names and captions. Edits through setKey and setButton change only memory; save writes
 * them out through Prefs, and load starts from the defaults and lays the stored values over them.
 * Key::None and PadButton::None mean an empty place throughout, so the matching helpers refuse
 * them. Two actions may share a key or button; the conflict queries merely report it. Actions
 * index the table and the bindings directly, so an InputAction passed in must be below Count.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>

#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

struct ActionInfo {
    // Joined to the prefixes to form the preference keys, so renaming one orphans the bindings
    // already saved under it.
    std::string_view name;
    std::string_view caption;
    ActionBinding binding;
};

// The game's own keys; a controller's pad steers and pedals, A hops, B sprints, X fires nitro,
// Y switches camera, Start pauses, Back respawns and the shoulders flip.
const std::array<ActionInfo, size_t(InputAction::Count)>& infos() {
    // Rows are found by index, so they must stand in the order of InputAction; a row left out
    // would still compile but shift every later action.
    static const std::array<ActionInfo, size_t(InputAction::Count)> table = {{
        {"Pedal", "Pedal", {{Key::W, Key::UpArrow}, PadButton::DPadUp}},
        {"Brake", "Brake", {{Key::S, Key::DownArrow}, PadButton::DPadDown}},
        {"SteerLeft", "Steer left", {{Key::A, Key::LeftArrow}, PadButton::DPadLeft}},
        {"SteerRight", "Steer right", {{Key::D, Key::RightArrow}, PadButton::DPadRight}},
        {"Sprint", "Sprint", {{Key::LeftShift, Key::None}, PadButton::B}},
        {"Hop", "Bunny hop", {{Key::Space, Key::None}, PadButton::A}},
        {"Jump", "Jump", {{Key::J, Key::None}, PadButton::None}},
        {"Respawn", "Respawn", {{Key::R, Key::None}, PadButton::Back}},
        {"Nitro", "Nitro", {{Key::B, Key::None}, PadButton::X}},
        {"FrontFlip", "Front flip", {{Key::X, Key::None}, PadButton::RightShoulder}},
        {"BackFlip", "Back flip", {{Key::Z, Key::None}, PadButton::LeftShoulder}},
        {"LeftFlip", "Left flip", {{Key::M, Key::None}, PadButton::LeftStick}},
        {"RightFlip", "Right flip", {{Key::K, Key::None}, PadButton::RightStick}},
        {"Camera", "Camera", {{Key::C, Key::None}, PadButton::Y}},
        {"Pause", "Pause", {{Key::Escape, Key::None}, PadButton::Start}},
    }};
    return table;
}

// Walks the actions in enum order and leaves out `action` itself, which would otherwise be listed
// as sharing its own key or button.
std::vector<InputAction> others(InputAction action, const auto& shares) {
    std::vector<InputAction> out;
    for (int i = 0; i < InputBindings::kActions; ++i)
        if (InputAction(i) != action && shares(InputAction(i))) out.push_back(InputAction(i));
    return out;
}

}  // namespace

const ActionBinding& InputBindings::defaultBinding(InputAction action) { return infos()[size_t(action)].binding; }
std::string_view InputBindings::actionName(InputAction action) { return infos()[size_t(action)].name; }
std::string_view InputBindings::actionCaption(InputAction action) { return infos()[size_t(action)].caption; }

std::string InputBindings::keyCaption(Key key) {
    switch (key) {
        case Key::None: return "\xE2\x80\x94";
        case Key::LeftShift: return "Left Shift";
        case Key::RightShift: return "Right Shift";
        case Key::LeftControl: return "Left Ctrl";
        case Key::RightControl: return "Right Ctrl";
        case Key::LeftAlt: return "Left Alt";
        case Key::RightAlt: return "Right Alt";
        case Key::UpArrow: return "Up";
        case Key::DownArrow: return "Down";
        case Key::LeftArrow: return "Left";
        case Key::RightArrow: return "Right";
        case Key::Escape: return "Esc";
        default: break;
    }
    // Digits are caught before keyName, which would say "Alpha7": the offset from Alpha0 gives '0'
    // + 7, so "7". This needs Alpha0 to Alpha9 to stay consecutive in Key.
    if (key >= Key::Alpha0 && key <= Key::Alpha9) return std::string(1, char('0' + int(key) - int(Key::Alpha0)));
    return std::string(keyName(key));
}

std::string InputBindings::keysCaption(InputAction action) const {
    std::string text;
    for (Key key : binding(action).keys) {
        if (key == Key::None) continue;
        // The separator depends on the text so far, not on the slot, so an empty first slot leaves
        // no stray " / ": {None, UpArrow} gives "Up".
        text += (text.empty() ? "" : " / ") + keyCaption(key);
    }
    return text.empty() ? keyCaption(Key::None) : text;
}

std::string InputBindings::keysCaption(InputAction first, InputAction second) const {
    std::string text;
    for (int slot = 0; slot < kKeySlots; ++slot) {
        const Key a = binding(first).keys[size_t(slot)], b = binding(second).keys[size_t(slot)];
        // A slot filled for only one of the two actions is skipped, since half a pair would read
        // as belonging to the wrong action.
        if (a == Key::None || b == Key::None) continue;
        text += (text.empty() ? "" : " / ") + keyCaption(a) + ", " + keyCaption(b);
    }
    // With no slot filled on both sides, each action is captioned alone: A in the first slot
    // against an unbound action gives "A, —".
    return text.empty() ? keysCaption(first) + ", " + keysCaption(second) : text;
}

std::string InputBindings::buttonCaption(PadButton button) {
    switch (button) {
        case PadButton::None: return "\xE2\x80\x94";
        case PadButton::DPadUp: return "Pad up";
        case PadButton::DPadDown: return "Pad down";
        case PadButton::DPadLeft: return "Pad left";
        case PadButton::DPadRight: return "Pad right";
        default: return std::string(padButtonName(button));
    }
}

bool InputBindings::boundToKey(InputAction action, Key key) const {
    // Empty slots hold None, so without this test None would match every action with a free slot.
    if (key == Key::None) return false;
    const auto& keys = binding(action).keys;
    return keys[0] == key || keys[1] == key;
}

bool InputBindings::boundToButton(InputAction action, PadButton button) const {
    return button != PadButton::None && binding(action).button == button;
}

void InputBindings::setKey(InputAction action, int slot, Key key) {
    // The other slot is found below as 1 - slot, which holds only for slots 0 and 1.
    if (slot < 0 || slot >= kKeySlots || key == Key::Count) return;
    auto& keys = bindings_[size_t(action)].keys;
    // The displaced key goes to the other slot, so the two swap: with {W, UpArrow}, setting slot 0
    // to UpArrow gives {UpArrow, W}. None is exempt, as both slots may be empty.
    if (key != Key::None && keys[size_t(1 - slot)] == key) keys[size_t(1 - slot)] = keys[size_t(slot)];
    keys[size_t(slot)] = key;
}

void InputBindings::setButton(InputAction action, PadButton button) {
    if (button == PadButton::Count) return;
    bindings_[size_t(action)].button = button;
}

void InputBindings::resetToDefaults() {
    for (int i = 0; i < kActions; ++i) bindings_[size_t(i)] = infos()[size_t(i)].binding;
}

std::vector<InputAction> InputBindings::keyConflicts(InputAction action, int slot) const {
    if (slot < 0 || slot >= kKeySlots) return {};
    const Key key = binding(action).keys[size_t(slot)];
    return others(action, [&](InputAction other) { return boundToKey(other, key); });
}

std::vector<InputAction> InputBindings::buttonConflicts(InputAction action) const {
    const PadButton button = binding(action).button;
    // With no button bound, boundToButton refuses None, so two unbound actions do not count as a
    // conflict.
    return others(action, [&](InputAction other) { return boundToButton(other, button); });
}

// Both slots are written even when empty, which lets parseKeys insist on the comma: Space alone
// becomes "Space,None".
std::string InputBindings::keysText(const ActionBinding& binding) {
    return std::string(keyName(binding.keys[0])) + "," + std::string(keyName(binding.keys[1]));
}

bool InputBindings::parseKeys(std::string_view text, ActionBinding& into) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    const auto parse = [](std::string_view name) {
        // keyFromName does not accept "None", so the word keysText writes for an empty slot is
        // matched here, in exactly that case.
        return name == "None" ? std::optional(Key::None) : keyFromName(name);
    };
    const auto first = parse(text.substr(0, comma));
    const auto second = parse(text.substr(comma + 1));
    // Both halves must parse before `into` is touched: "W,Foo" fails as a whole and leaves the
    // keys as they were.
    if (!first || !second) return false;
    into.keys = {*first, *second};
    return true;
}

void InputBindings::load() {
    // Done before the store is checked, so a closed store or a missing entry leaves the defaults,
    // and unsaved edits are dropped.
    resetToDefaults();
    if (!PreferencesStore::isOpen()) return;
    for (int i = 0; i < kActions; ++i) {
        const auto action = InputAction(i);
        const std::string name(actionName(action));
        ActionBinding& b = bindings_[size_t(i)];
        if (Prefs::HasKey(kKeyPrefix + name)) {
            ActionBinding parsed = b;
            if (parseKeys(Prefs::GetString(kKeyPrefix + name), parsed)) b.keys = parsed.keys;
        }
        // Read apart from the keys, so one bad entry does not cost the other. padButtonFromName
        // accepts "None", so an action saved without a button comes back without one, not with its
        // default.
        if (Prefs::HasKey(kPadPrefix + name))
            if (const auto button = padButtonFromName(Prefs::GetString(kPadPrefix + name))) b.button = *button;
    }
}

void InputBindings::save() const {
    if (!PreferencesStore::isOpen()) return;
    for (int i = 0; i < kActions; ++i) {
        const auto action = InputAction(i);
        const std::string name(actionName(action));
        // Every action is written, unchanged ones included, so a later change to the default table
        // does not reach a player who has saved.
        Prefs::SetString(kKeyPrefix + name, keysText(binding(action)));
        Prefs::SetString(kPadPrefix + name, padButtonName(binding(action).button));
    }
}

}  // namespace engine
