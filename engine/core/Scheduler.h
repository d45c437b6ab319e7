#pragma once
// Runs the timed routines and scheduled calls of all components.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();

    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(Component& owner);
    size_t runningRoutines() const { return liveRoutines_; }

    void invoke(Component& owner, const std::string& name, float delay, float repeatRate, std::function<void()> call);
    void cancelInvoke(Component& owner, const std::string* name);
    bool isInvoking(const Component& owner, const std::string* name) const;
    // Drops the scheduled calls of a destroyed component.
    void forget(Component& owner);

    // Frame-loop phases.
    void resumeFixedStep();
    void resumeFrame();  // next-frame and second-based waits, then due scheduled calls
    void resumeEndOfFrame();

private:
    // A routine's slot. Slots are reused; the generation tells a slot's routines apart, so an id
    // or a bucket entry of an ended routine names nothing.
    struct Entry {
        uint32_t generation = 1;
        bool inUse = false;
        bool running = false;  // in the middle of a resume
        bool stopped = false;  // stopped while running: freed once it returns control
        Component* owner = nullptr;
        ObjectId ownerId;
        Routine::Handle top;  // innermost awaited routine; each frame knows the one awaiting it
    };
    struct Call {
        Component* owner;
        ObjectId ownerId;
        std::string name;
        double due;
        double rate;  // < 0: once
        std::function<void()> call;
        bool cancelled = false;
    };
    // The routines waiting for one phase. `due` holds the ones being resumed, while those that
    // wait again (or start) are filed in `waiting`; both keep their storage between frames.
    struct Bucket {
        std::vector<uint64_t> waiting, due;
    };

    // Resumes until the routine waits or ends; files it under its wait.
    void run(uint32_t index);
    void file(uint32_t index);
    void finish(uint32_t index);
    bool ready(const Entry& entry) const;
    void resumeBucket(Bucket& bucket);
    uint64_t idOf(uint32_t index) const;
    // The slot of a live routine's id, or -1.
    int64_t slotOf(uint64_t id) const;

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> freeEntries_;
    size_t liveRoutines_ = 0;
    Bucket frameWaits_, endOfFrameWaits_, fixedWaits_;
    std::vector<Call> calls_;
};

}  // namespace engine
