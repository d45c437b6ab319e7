#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

template <class Wants>
Component* nearestHandler(GameObject* object, Wants wants) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && wants(*h)) return c.get();
        }
    return nullptr;
}

PointerHandler* handler(const Ref<Component>& ref) {
    Component* c = ref.get();
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

}  // namespace

Component* EventSystem::pressHandler(GameObject* object) {
    return nearestHandler(object, [](const PointerHandler& h) { return h.takesPress(); });
}

Component* EventSystem::dragHandler(GameObject* object) {
    return nearestHandler(object, [](const PointerHandler& h) { return h.takesDrag(); });
}

EventSystem::Pointer* EventSystem::find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::process(UiSystem& ui, const Input& input) {
    // Fingers that vanished without an end (a device reset) are released without a click.
    for (size_t i = 0; i < pointers_.size();) {
        const bool present = std::any_of(input.touches().begin(), input.touches().end(),
                                         [&](const Touch& t) { return t.fingerId == pointers_[i].id; });
        if (present) {
            ++i;
            continue;
        }
        end(ui, pointers_[i], pointers_[i].lastPosition, false);
    }
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began) {
            if (Pointer* stale = find(t.fingerId)) end(ui, *stale, stale->lastPosition, false);
            begin(ui, t.fingerId, t.position);
            continue;
        }
        Pointer* p = find(t.fingerId);
        if (!p) continue;
        if (t.phase == TouchPhase::Moved) move(*p, t.position);
        else if (t.phase == TouchPhase::Ended) {
            if (t.position != p->lastPosition) move(*p, t.position);
            end(ui, *p, t.position, true);
        }
    }
}

void EventSystem::begin(UiSystem& ui, int id, Vec2 position) {
    Graphic* hit = ui.raycast(position);
    GameObject* object = hit ? &hit->gameObject() : nullptr;
    Pointer p{id, pressHandler(object), dragHandler(object), position, position};
    pointers_.push_back(p);
    const PointerEvent e{id, position, position, Vec2(0)};
    if (PointerHandler* h = handler(p.press)) h->onPointerDown(e);
    Pointer& stored = pointers_.back();
    if (stored.drag.get() && stored.drag.get() == stored.press.get()) {
        // The pressed widget is also the dragged one (a slider, a stick): it follows at once.
        stored.dragging = true;
        if (PointerHandler* h = handler(stored.drag)) h->onBeginDrag(e);
    }
}

void EventSystem::move(Pointer& p, Vec2 position) {
    const PointerEvent e{p.id, position, p.pressPosition, position - p.lastPosition};
    p.lastPosition = position;
    if (!p.dragging && p.drag.get() && glm::length(position - p.pressPosition) > dragThresholdPx) {
        p.dragging = true;
        if (p.drag.get() != p.press.get()) p.clickAllowed = false;
        if (PointerHandler* h = handler(p.drag)) h->onBeginDrag(e);
    }
    if (p.dragging)
        if (PointerHandler* h = handler(p.drag)) h->onDrag(e);
}

void EventSystem::end(UiSystem& ui, Pointer& p, Vec2 position, bool clickable) {
    const PointerEvent e{p.id, position, p.pressPosition, Vec2(0)};
    const Pointer done = p;
    std::erase_if(pointers_, [&](const Pointer& q) { return q.id == done.id; });
    if (done.dragging)
        if (PointerHandler* h = handler(done.drag)) h->onEndDrag(e);
    PointerHandler* pressed = handler(done.press);
    if (!pressed) return;
    pressed->onPointerUp(e);
    if (!clickable || !done.clickAllowed) return;
    // A click needs the finger to come up over the widget it went down on.
    Graphic* hit = ui.raycast(position);
    if (hit && pressHandler(&hit->gameObject()) == done.press.get())
        if (PointerHandler* h = handler(done.press)) h->onPointerClick(e);
}

}  // namespace engine::ui
