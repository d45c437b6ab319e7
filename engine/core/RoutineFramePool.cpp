#include "engine/core/RoutineFramePool.h"

#include <new>

namespace engine {

namespace {

struct FreeFrame {
    FreeFrame* next;
};

constexpr std::size_t kClasses = RoutineFramePool::kLargest / RoutineFramePool::kGrain;

// Plain data with no destructor: a routine ended during static destruction still finds its list.
// The pooled frames stay reachable from here until the process ends.
FreeFrame* g_free[kClasses] = {};

std::size_t classOf(std::size_t size) { return (size + RoutineFramePool::kGrain - 1) / RoutineFramePool::kGrain - 1; }

}  // namespace

void* RoutineFramePool::allocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t c = classOf(size);
    if (FreeFrame* f = g_free[c]) {
        g_free[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kGrain);
}

void RoutineFramePool::release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = classOf(size);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_free[c];
    g_free[c] = f;
}

}  // namespace engine
