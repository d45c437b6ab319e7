/*
 * Keeps track of one focused button and draws a ring of four bars around it. Each update turns
 * keys or the stick into a step of one button, which moveFocus applies to a freshly built list,
 * and may then click the focused button. The late update drops a focus that is no longer usable
 * and shows, hides or moves the ring. The flag for keys being in use links the two: it decides
 * both whether the ring shows and whether a press counts.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The walk goes on to the top of the hierarchy, so with nested canvases the outermost one wins;
// null if there is none.
Canvas* canvasOf(GameObject& object) {
    Canvas* found = nullptr;
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;  // the root canvas
    return found;
}

// Only the one point is tested, so a button half scrolled out of a mask still counts while its
// centre is inside. A mask on the object itself is not looked at, as the walk starts at its
// parent.
bool insideMasks(GameObject& object, Vec2 point) {
    for (Transform* t = object.transform().parent(); t; t = t->parent()) {
        if (!t->gameObject().getComponent<RectMask>()) continue;
        auto* rect = t->gameObject().getComponent<RectTransform>();
        if (rect && !rect->containsScreenPoint(point)) return false;
    }
    return true;
}

}  // namespace

std::vector<Button*> FocusNavigator::Focusable() {
    struct Candidate {
        Button* button;
        int order;
        Vec2 centre;
    };
    std::vector<Candidate> all;
    // Lower than or equal to any sort order, so canvases with negative orders can take the focus
    // too.
    int top = INT32_MIN;
    for (Button* b : GameObject::findObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled() || !b->interactable()) continue;
        auto* rect = b->getComponent<RectTransform>();
        Canvas* canvas = canvasOf(b->gameObject());
        if (!rect || !canvas || rect->rect().empty()) continue;
        const Vec2 centre = rect->screenCenter();
        if (!insideMasks(b->gameObject(), centre)) continue;
        all.push_back({b, canvas->sortOrder, centre});
        top = std::max(top, canvas->sortOrder);
    }
    // The highest order is known only once every candidate has been seen, hence a second pass.
    std::erase_if(all, [top](const Candidate& c) { return c.order != top; });
    // Rows first (screen y is up), within a few pixels counting as one row.
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        if (std::abs(a.centre.y - b.centre.y) > 8) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    std::vector<Button*> out;
    out.reserve(all.size());
    for (const Candidate& c : all) out.push_back(c.button);
    return out;
}

void FocusNavigator::focus(Button* button) { focused_ = button; }

void FocusNavigator::moveFocus(int step) {
    keysInUse_ = true;
    const std::vector<Button*> buttons = Focusable();
    if (buttons.empty()) {
        focused_ = nullptr;
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
    const int n = int(buttons.size());
    int index;
    if (at == buttons.end()) index = step >= 0 ? 0 : n - 1;
    else index = ((int(at - buttons.begin()) + step) % n + n) % n;
    focused_ = buttons[size_t(index)];
}

void FocusNavigator::awake() {
    // The ring lives on a canvas of its own, drawn over everything it may surround.
    GameObject& canvas = GameObject::create("FocusRing");
    auto& rect = canvas.addComponent<RectTransform>();
    rect.stretchToParent();
    canvas.addComponent<Canvas>().sortOrder = kRingSortOrder;
    for (int i = 0; i < 4; ++i) {
        GameObject& edge = GameObject::create("Edge", &canvas.transform());
        edge.addComponent<RectTransform>();
        auto& image = edge.addComponent<Image>();
        image.color = ringColor;
        // The ring lies over the button it marks and must not catch the pointer in its place.
        image.raycastTarget = false;
        edges_.emplace_back(&image);
    }
    canvas.setActive(false);
    ring_ = &canvas;
}

void FocusNavigator::onDestroy() {
    // The ring has no parent, so it does not go away with this component's object.
    if (ring_) GameObject::destroy(ring_.get());
}

bool FocusNavigator::ringShown() const { return ring_ && ring_->activeSelf(); }

void FocusNavigator::update() {
    const Input& input = Engine::current().service<Input>();
    // Pointer use hides the ring but keeps the focused button, so the next step goes on from
    // there. This comes before the keys are read, so a step in the same update switches the ring
    // back on.
    if (input.lastDevice() == InputDevice::Pointer) keysInUse_ = false;
    const bool shift = input.getKey(Key::LeftShift) || input.getKey(Key::RightShift);
    int step = 0;
    if (input.getKeyDown(Key::Tab)) step = shift ? -1 : 1;
    if (input.getKeyDown(Key::DownArrow)) step = 1;
    if (input.getKeyDown(Key::UpArrow)) step = -1;
    // A controller's stick steps once each time it is pushed up or down past half way.
    if (input.lastDevice() == InputDevice::Controller) {
        const float stick = input.getAxisRaw("Vertical");
        // The two limits keep a stick trembling near half way from stepping repeatedly: 0.6 steps
        // once, falling to 0.4 changes nothing, and only below 0.3 can it step again.
        if (stickReleased_ && std::abs(stick) > 0.5f) {
            step = stick < 0 ? 1 : -1;
            stickReleased_ = false;
        } else if (std::abs(stick) < 0.3f) stickReleased_ = true;
    }
    if (step != 0) {
        keysInUse_ = true;
        moveFocus(step);
    }
    const bool press = input.getKeyDown(Key::Return) || input.getKeyDown(Key::Space);
    if (press && keysInUse_ && focused_ && focused_->isActiveAndEnabled()) focused_->click();
}

void FocusNavigator::lateUpdate() {
    // A button that went away or was disabled gives the focus up.
    const bool usable = focused_ && focused_->isActiveAndEnabled() && focused_->interactable();
    if (!usable) focused_ = nullptr;
    const bool show = keysInUse_ && focused_;
    if (ring_ && ring_->activeSelf() != show) ring_->setActive(show);
    if (!show) return;
    auto* rect = focused_->getComponent<RectTransform>();
    if (rect) placeRing(rect->screenBounds());
}

// The top and bottom bars reach past both sides by the bar's width to fill the corners; the side
// bars fit between them. At scale factor 2 and ring width 4, the bars are 2 units thick, and a
// button from x = 100 to 200 pixels gets inner edges at 48.5 and 101.5 units.
void FocusNavigator::placeRing(const Rect& screen) {
    auto* canvas = ring_ ? ring_->getComponent<Canvas>() : nullptr;
    if (!canvas) return;
    // Canvas units per pixel, so the ring's edges are `ringWidth` pixels on any screen.
    const float perPixel = 1.0f / canvas->scaleFactor(Screen::width(), Screen::height());
    const float w = ringWidth * perPixel, gap = 3 * perPixel;
    const Rect r{(screen.min - Vec2(gap)) * perPixel, (screen.max + Vec2(gap)) * perPixel};
    const Rect bars[4] = {{{r.min.x - w, r.max.y}, {r.max.x + w, r.max.y + w}},
                          {{r.min.x - w, r.min.y - w}, {r.max.x + w, r.min.y}},
                          {{r.min.x - w, r.min.y}, {r.min.x, r.max.y}},
                          {{r.max.x, r.min.y}, {r.max.x + w, r.max.y}}};
    for (size_t i = 0; i < edges_.size() && i < 4; ++i) {
        if (!edges_[i]) continue;
        auto* edge = edges_[i]->getComponent<RectTransform>();
        // With anchors and pivot at the bottom left, the position is simply the bar's lower left
        // corner.
        edge->setAnchors({0, 0}, {0, 0});
        edge->pivot = {0, 0};
        edge->anchoredPosition = bars[i].min;
        edge->sizeDelta = bars[i].size();
        edges_[i]->color = ringColor;
    }
}

}  // namespace engine::ui
