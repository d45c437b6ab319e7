#pragma once
// Runs the timed routines and scheduled calls of all components.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(Component& owner);
    size_t runningRoutines() const { return entries_.size(); }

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
    struct Entry {
        uint64_t id;
        Component* owner;
        ObjectId ownerId;
        std::vector<Routine::Handle> stack;  // awaited child routines on top
        bool stopped = false;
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

    // Resumes until the routine waits or ends; files it under its wait.
    void run(Entry& entry);
    void file(Entry& entry);
    void finish(uint64_t id);
    bool ready(const Entry& entry) const;
    void resumeBucket(std::vector<uint64_t>& bucket);

    const Time& time_;
    uint64_t nextId_ = 1;
    std::vector<uint64_t> running_;  // routines in the middle of a resume, innermost last
    std::unordered_map<uint64_t, Entry> entries_;
    std::vector<uint64_t> frameWaits_, endOfFrameWaits_, fixedWaits_;
    std::vector<Call> calls_;
};

}  // namespace engine
