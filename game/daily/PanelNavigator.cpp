/*
 * Keeps one index, focus_, into the list of added buttons, with -1 for no focus. A frame's update
 * moves it by the keys, repairs it if its button can no longer be used, then handles a press and
 * last redraws the rings. That order matters: a press acts on the repaired focus, and the rings
 * show what the press left behind.
 */
#include "game/daily/PanelNavigator.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace game {

using engine::Key;

void PanelNavigator::Add(engine::ui::Button& button) {
    engine::ui::UiBuilder ui;
    const engine::Color accent = ui.theme().colors.accent;
    engine::ui::Image& ring = ui.image("FocusRing", button.transform(), {10, 10},
                                       engine::Color{accent.r, accent.g, accent.b, 0.38f});
    // The negative inset makes the ring reach 5 units past the button on each side; the corner
    // radius grows by the same 5 so the curves stay parallel.
    engine::ui::UiBuilder::rect(ring.gameObject()).stretchToParent(-5);
    ring.cornerRadius = ui.theme().buttonRadius + 5;
    // The ring lies over the button and would otherwise take the pointer hits meant for it.
    ring.raycastTarget = false;
    ring.gameObject().setActive(false);
    entries_.push_back({&button, &ring.gameObject()});
}

engine::ui::Button* PanelNavigator::focused() const {
    return focus_ >= 0 && Usable(size_t(focus_)) ? entries_[size_t(focus_)].button.get() : nullptr;
}

bool PanelNavigator::Usable(size_t index) const {
    const engine::ui::Button* b = entries_[index].button.get();
    return b && b->gameObject().activeInHierarchy() && b->interactable();
}

void PanelNavigator::Move(int step) {
    const int n = int(entries_.size());
    // With no focus the search starts one step outside the list, so going forward tries entry 0
    // first and going back tries the last entry.
    int at = focus_ < 0 ? (step > 0 ? -1 : 0) : focus_;
    // The n-th try comes back to the starting button, so a sole usable button keeps its focus; if
    // none is usable the focus becomes -1.
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the index from going negative: from 0 with step -1 and three entries, -1
        // becomes 2.
        at = ((at + step) % n + n) % n;
        if (Usable(size_t(at))) {
            focus_ = at;
            return;
        }
    }
    focus_ = -1;
}

void PanelNavigator::update() {
    if (entries_.empty()) return;
    const engine::Input& input = engine::Engine::current().service<engine::Input>();
    const bool keysInUse = input.lastDevice() == engine::InputDevice::Keyboard ||
                           input.lastDevice() == engine::InputDevice::Controller;
    if (input.getKeyDown(Key::LeftArrow) || input.getKeyDown(Key::UpArrow)) Move(-1);
    if (input.getKeyDown(Key::RightArrow) || input.getKeyDown(Key::DownArrow) || input.getKeyDown(Key::Tab)) Move(1);
    if (focus_ >= 0 && !Usable(size_t(focus_))) Move(1);  // the focused button went away (a claim hides it)
    // An arrow handled above has already set a focus, so the first arrow press does not move two
    // places.
    if (focus_ < 0 && keysInUse) Move(1);
    if (input.getKeyDown(Key::Return) || input.getKeyDown(Key::Space)) {
        if (engine::ui::Button* b = focused()) b->click();
    } else if (input.getKeyDown(Key::Escape) || input.getKeyDown(Key::LeftShift)) {
        if (backButton && backButton->gameObject().activeInHierarchy()) backButton->click();
    }
    ShowRing(keysInUse);
}

// No update follows while the component is disabled, so a ring left on would stay lit.
void PanelNavigator::onDisable() { ShowRing(false); }

void PanelNavigator::ShowRing(bool keysInUse) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].ring) entries_[i].ring->setActive(keysInUse && int(i) == focus_ && Usable(i));
}

}  // namespace game
