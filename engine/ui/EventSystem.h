#pragma once
// Turns touches (the mouse is finger 0) into widget events: a press goes to the top-most graphic
// under the finger and up its hierarchy to the nearest object with a component that takes presses,
// and every such component of that object gets it (a button and the game's own handler on it); a
// release on the same object is a click; moving past a small threshold starts a drag on the
// nearest object that takes drags (which cancels the click when that is another object, e.g. a
// list scrolled by a finger that landed on one of its buttons). Every finger is followed on its own.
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

    // The nearest object from `object` upward with a component that takes presses (or drags),
    // and all such components of it, in their order on the object.
    static std::vector<Component*> pressHandlers(GameObject* object);
    static std::vector<Component*> dragHandlers(GameObject* object);

private:
    using Handlers = std::vector<Ref<Component>>;
    struct Pointer {
        int id;
        Handlers press;
        Handlers drag;
        GameObject* pressObject = nullptr;  // compared only, never followed
        GameObject* dragObject = nullptr;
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
