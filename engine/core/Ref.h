#pragma once
// A liveness handle: a reference to a scene object that knows when its target has been destroyed.
// Use it for every reference that may outlive its target (static instance fields, references
// between controllers); testing it tells whether the target still exists.
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}

    T* get() const { return static_cast<T*>(Object::resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.id_.index == b.id_.index && a.id_.generation == b.id_.generation;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    ObjectId id_;
};

}  // namespace engine
