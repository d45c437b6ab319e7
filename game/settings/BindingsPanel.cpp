/*
 * Runs one rebinding at a time as a small state machine: `Rebind` records the slot and starts
 * waiting, `update` polls for input, `Assign` stores it, and `CancelRebind` ends the wait after a
 * success as well as after Esc. Frame numbers keep the press that opens or ends a wait from being
 * read twice. `Refresh` draws the captions from the bindings, so a change to them has to end in
 * it.
 */
#include "game/settings/BindingsPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace game {

namespace {

engine::Input& Keys() { return engine::Engine::current().service<engine::Input>(); }

// Joins the names as a sentence does: `first` with two others gives "A, B and C", with one "A and
// B".
std::string Names(const std::vector<engine::InputAction>& actions, engine::InputAction first) {
    std::string out(engine::InputBindings::actionCaption(first));
    for (size_t i = 0; i < actions.size(); ++i)
        out += (i + 1 == actions.size() ? " and " : ", ") +
               std::string(engine::InputBindings::actionCaption(actions[i]));
    return out;
}

}  // namespace

// Returns the first clash only, in order of action and then slot, or an empty string. The
// controller has a single slot.
std::string BindingsPanel::ConflictLine(const engine::InputBindings& bindings, Device device) {
    using engine::InputAction;
    for (int a = 0; a < engine::InputBindings::kActions; ++a) {
        const auto action = InputAction(a);
        const int slotCount = device == Device::Keyboard ? engine::InputBindings::kKeySlots : 1;
        for (int s = 0; s < slotCount; ++s) {
            const auto others = device == Device::Keyboard ? bindings.keyConflicts(action, s)
                                                           : bindings.buttonConflicts(action);
            if (others.empty()) continue;
            const std::string what = device == Device::Keyboard
                                         ? engine::InputBindings::keyCaption(bindings.binding(action).keys[size_t(s)])
                                         : engine::InputBindings::buttonCaption(bindings.binding(action).button);
            return what + " is bound to " + Names(others, action);
        }
    }
    return "";
}

void BindingsPanel::Refresh() {
    const engine::InputBindings& bindings = Keys().bindings();
    const auto& theme = engine::ui::Theme::current();
    for (const Slot& s : slots) {
        if (!s.caption) continue;
        const engine::ActionBinding& b = bindings.binding(s.action);
        const bool clash = device == Device::Keyboard ? !bindings.keyConflicts(s.action, s.slot).empty()
                                                      : !bindings.buttonConflicts(s.action).empty();
        const bool current = waiting_ && s.action == action_ && s.slot == slot_;
        s.caption->setText(current                      ? "\xE2\x80\xA6"
                           : device == Device::Keyboard ? engine::InputBindings::keyCaption(b.keys[size_t(s.slot)])
                                                        : engine::InputBindings::buttonCaption(b.button));
        // A clash outranks the waiting colour: a slot in conflict stays in the danger colour even
        // while it waits.
        s.caption->color = clash ? theme.colors.danger : current ? theme.colors.accent : theme.colors.text;
    }
    if (conflictText) conflictText->setText(ConflictLine(bindings, device));
}

void BindingsPanel::Rebind(engine::InputAction action, int slot) {
    action_ = action;
    slot_ = slot;
    waiting_ = true;
    startFrame_ = engine::Engine::current().time().frameCount();
    if (promptText)
        promptText->setText(
            std::string(device == Device::Keyboard ? "Press a key\xE2\x80\xA6" : "Press a button\xE2\x80\xA6") + "\n" +
            std::string(engine::InputBindings::actionCaption(action)) + "  (Esc cancels)");
    if (prompt) prompt->setActive(true);
    HoldNavigation(true);
    Refresh();
}

// `doneFrame_` starts at the largest value, which no frame count reaches in practice, so a new
// panel is not busy.
bool BindingsPanel::busy() const { return waiting_ || doneFrame_ == engine::Engine::current().time().frameCount(); }

void BindingsPanel::CancelRebind() {
    if (!waiting_) return;
    waiting_ = false;
    doneFrame_ = engine::Engine::current().time().frameCount();
    if (prompt) prompt->setActive(false);
    // When the wait ends inside `update`, the countdown reaches 0 two updates later, so the key
    // that ended it is not taken as a focus key too.
    releaseNavigationIn_ = 2;
    Refresh();
}

// The last `Refresh` is needed because `CancelRebind` returns early when nothing is waiting, and
// otherwise draws the old bindings.
void BindingsPanel::ResetToDefaults() {
    CancelRebind();
    Keys().bindings().resetToDefaults();
    Keys().bindings().save();
    Refresh();
}

// A disabled panel gets no `update` to finish the countdown, so navigation is given back at once.
void BindingsPanel::onDisable() {
    CancelRebind();
    HoldNavigation(false);
    releaseNavigationIn_ = 0;
}

void BindingsPanel::HoldNavigation(bool held) {
    // While a key is awaited, the focus keys must not move or press anything.
    if (auto* navigator = engine::GameObject::findObjectOfType<engine::ui::FocusNavigator>())
        navigator->setEnabled(!held);
}

void BindingsPanel::update() {
    if (releaseNavigationIn_ > 0 && --releaseNavigationIn_ == 0) HoldNavigation(false);
    // The press that chose the slot is not the new key.
    if (!waiting_ || engine::Engine::current().time().frameCount() <= startFrame_) return;
    // If something else hid the prompt, the wait ends with it.
    if (prompt && !prompt->activeSelf()) {
        CancelRebind();
        return;
    }
    const engine::Input& input = Keys();
    const engine::Key key = input.keyboardKeyDown();
    // Esc is tested before the device, so it cancels a controller wait too and cannot be bound
    // here.
    if (key == engine::Key::Escape) {
        CancelRebind();
        return;
    }
    if (device == Device::Keyboard && key != engine::Key::None) Assign(key, engine::PadButton::None);
    else if (device == Device::Controller && input.buttonDown() != engine::PadButton::None)
        Assign(engine::Key::None, input.buttonDown());
}

// The binding is written and saved before `CancelRebind`, whose `Refresh` then shows the new one.
void BindingsPanel::Assign(engine::Key key, engine::PadButton button) {
    engine::InputBindings& bindings = Keys().bindings();
    if (device == Device::Keyboard) bindings.setKey(action_, slot_, key);
    else bindings.setButton(action_, button);
    bindings.save();
    CancelRebind();
}

}  // namespace game
