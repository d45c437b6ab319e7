#pragma once
// Base of everything that lives in a scene (game objects and components). Each object holds a
// slot in a generation-checked table, so handles to it can tell whether it still exists.
#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object behind an id, or nullptr once it is gone.
    static Object* resolve(ObjectId id);
    static uint32_t liveCount();

private:
    ObjectId id_;
};

}  // namespace engine
