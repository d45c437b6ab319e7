/*
 * Gives each Object a slot in one process-wide table and an id made of slot index and generation.
 * Destruction empties the slot and advances its generation, so resolve() turns an id from an
 * earlier occupant into nullptr even when the slot holds a new object.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// One table for the whole process: objects are only touched from the frame-loop thread.
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    uint32_t live = 0;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

}  // namespace

Object::Object() {
    SlotTable& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    SlotTable& t = table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    // Generation 0 marks an id that names nothing, so a wrap from 4294967295 goes on to 1.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id_.index);
    --t.live;
}

Object* Object::resolve(ObjectId id) {
    const SlotTable& t = table();
    if (id.generation == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

uint32_t Object::liveCount() { return table().live; }

}  // namespace engine
