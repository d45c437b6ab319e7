/*
 * Turns the frame's touches into press, drag and click calls on widgets. Each finger that goes
 * down gets a Pointer record holding the handlers found under it, and its later events go to those
 * handlers wherever it moves. process() drives begin(), move() and end() for each finger. Handlers
 * are held as weak references, since any call may destroy a widget.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Climbs from the object towards the root and stops at the first one with a willing handler,
// returning all such handlers on it. Disabled components are skipped, so the search can pass on to
// a parent. A null object gives an empty list.
template <class Wants>
std::vector<Component*> nearestHandlers(GameObject* object, Wants wants) {
    std::vector<Component*> found;
    for (Transform* t = object ? &object->transform() : nullptr; t && found.empty(); t = t->parent())
        for (const auto& c : t->gameObject().components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && wants(*h)) found.push_back(c.get());
        }
    return found;
}

GameObject* ownerOf(const std::vector<Component*>& handlers) {
    return handlers.empty() ? nullptr : &handlers.front()->gameObject();
}

std::vector<Ref<Component>> refs(const std::vector<Component*>& handlers) { return {handlers.begin(), handlers.end()}; }

// Calls `event` on every handler still alive (one may destroy another).
template <class Event>
void each(const std::vector<Ref<Component>>& handlers, Event event) {
    for (const Ref<Component>& ref : handlers)
        if (Component* c = ref.get())
            if (auto* h = dynamic_cast<PointerHandler*>(c)) event(*h);
}

}  // namespace

std::vector<Component*> EventSystem::pressHandlers(GameObject* object) {
    return nearestHandlers(object, [](const PointerHandler& h) { return h.takesPress(); });
}

std::vector<Component*> EventSystem::dragHandlers(GameObject* object) {
    return nearestHandlers(object, [](const PointerHandler& h) { return h.takesDrag(); });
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
        // end() erases this record, so `i` already stands at the next one and must not advance.
        end(ui, pointers_[i], pointers_[i].lastPosition, false);
    }
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began) {
            // A finger that begins again while still recorded missed its end; closing the old
            // press first keeps one record per finger.
            if (Pointer* stale = find(t.fingerId)) end(ui, *stale, stale->lastPosition, false);
            begin(ui, t.fingerId, t.position);
            continue;
        }
        Pointer* p = find(t.fingerId);
        if (!p) continue;
        if (t.phase == TouchPhase::Moved) move(*p, t.position);
        else if (t.phase == TouchPhase::Ended) {
            // A finger can move and lift in one step. Handling the move first delivers the last
            // stretch of a drag and can still turn the press into one.
            if (t.position != p->lastPosition) move(*p, t.position);
            end(ui, *p, t.position, true);
        }
    }
}

void EventSystem::begin(UiSystem& ui, int id, Vec2 position) {
    Graphic* hit = ui.raycast(position);
    GameObject* object = hit ? &hit->gameObject() : nullptr;
    // The two searches are separate, so a button inside a scrolling list can take the press while
    // the list takes the drag.
    const std::vector<Component*> press = pressHandlers(object), drag = dragHandlers(object);
    Pointer p{id, refs(press), refs(drag), ownerOf(press), ownerOf(drag), position, position};
    // The pressed object is also the dragged one (a slider, a stick): it follows at once.
    p.dragging = p.dragObject && p.dragObject == p.pressObject;
    pointers_.push_back(p);
    const PointerEvent e{id, position, position, Vec2(0)};
    each(p.press, [&](PointerHandler& h) { h.onPointerDown(e); });
    if (p.dragging) each(p.drag, [&](PointerHandler& h) { h.onBeginDrag(e); });
}

void EventSystem::move(Pointer& p, Vec2 position) {
    // Built before lastPosition changes, or the step since the last event would be zero.
    const PointerEvent e{p.id, position, p.pressPosition, position - p.lastPosition};
    p.lastPosition = position;
    // Measured from the press point, so slow drift adds up until it passes the threshold.
    if (!p.dragging && p.dragObject && glm::length(position - p.pressPosition) > dragThresholdPx) {
        p.dragging = true;
        // Once the list around a button starts to scroll, lifting the finger no longer clicks the
        // button, though it still gets onPointerUp().
        if (p.dragObject != p.pressObject) p.clickAllowed = false;
        each(p.drag, [&](PointerHandler& h) { h.onBeginDrag(e); });
    }
    if (p.dragging) each(p.drag, [&](PointerHandler& h) { h.onDrag(e); });
}

void EventSystem::end(UiSystem& ui, Pointer& p, Vec2 position, bool clickable) {
    const PointerEvent e{p.id, position, p.pressPosition, Vec2(0)};
    // `p` lives in `pointers_`, so it is copied before the erase. The record is gone before any
    // handler runs.
    const Pointer done = p;
    std::erase_if(pointers_, [&](const Pointer& q) { return q.id == done.id; });
    if (done.dragging) each(done.drag, [&](PointerHandler& h) { h.onEndDrag(e); });
    each(done.press, [&](PointerHandler& h) { h.onPointerUp(e); });
    if (!clickable || !done.clickAllowed || !done.pressObject) return;
    // A click needs the finger to come up over the object it went down on.
    Graphic* hit = ui.raycast(position);
    // Compares the owners of the handlers and not the graphics, so going down on a button's label
    // and coming up on its background still clicks.
    if (hit && ownerOf(pressHandlers(&hit->gameObject())) == done.pressObject)
        each(done.press, [&](PointerHandler& h) { h.onPointerClick(e); });
}

}  // namespace engine::ui
