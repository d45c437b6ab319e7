#pragma once
// Turns touches (the mouse is finger 0) into widget events: a press goes to the top-most graphic
// under the finger and up its hierarchy to the nearest widget that takes presses; a release on the
// same widget is a click; moving past a small threshold starts a drag on the nearest widget that
// takes drags (which cancels the click when that is another widget, e.g. a list scrolled by a
// finger that landed on one of its buttons). Every finger is followed on its own.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Component;
class GameObject;
class Input;
}  // namespace engine

namespace engine::ui {

class UiSystem;

class EventSystem {
public:
    float dragThresholdPx = 10;

    void process(UiSystem& ui, const Input& input);
    // Presses nothing is holding any more (a finger lifted); for tests.
    size_t activePointers() const { return pointers_.size(); }

    // The nearest component from `object` upward that takes presses (or drags).
    static Component* pressHandler(GameObject* object);
    static Component* dragHandler(GameObject* object);

private:
    struct Pointer {
        int id;
        Ref<Component> press;
        Ref<Component> drag;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging = false;
        bool clickAllowed = true;
    };
    Pointer* find(int id);
    void begin(UiSystem& ui, int id, Vec2 position);
    void move(Pointer& p, Vec2 position);
    void end(UiSystem& ui, Pointer& p, Vec2 position, bool clickable);

    std::vector<Pointer> pointers_;
};

}  // namespace engine::ui
