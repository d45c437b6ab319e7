#pragma once
// Timed routines on C++20 coroutines. A routine is a member function returning `Routine` that
// uses `co_await` on one of the waits below; start it with Component::startRoutine.
//
//   Routine Landing::Delay() {
//       co_await WaitForSeconds{0.5f};   // game time: stops while the time scale is 0
//       co_await NextFrame{};
//       finish();
//   }
//
// A started routine runs at once until its first wait. It ends when it returns, when it is
// stopped, or when its owner is deactivated or destroyed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/RoutineFramePool.h"

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Routine };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitUntil = 0;                        // clock value for the second-based waits
        uint64_t waitFrame = 0;                      // frame or fixed-step count at the time of the wait
        std::coroutine_handle<promise_type> child;   // routine awaited by this one, until the scheduler takes it
        std::coroutine_handle<promise_type> caller;  // routine that awaits this one
        static void* operator new(std::size_t size) { return RoutineFramePool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::release(frame, size); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it as a child; the caller resumes when it has finished.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Helpers shared by the waits: they record what the routine waits for in its promise.
struct WaitBase {
    static void mark(Routine::Handle h, WaitKind kind, double until);
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Names a started routine so it can be stopped.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace engine
