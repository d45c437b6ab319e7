#include "engine/core/RoutineFramePool.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {

struct FreeFrame {
    FreeFrame* next;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the address sanitizer then sees each frame come and go
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kClasses = RoutineFramePool::kLargest / RoutineFramePool::kGrain;

// Plain data with no destructor: a routine ended during static destruction still finds its list.
// Slabs are never given back; their frames are reused for the life of the process.
FreeFrame* g_free[kClasses] = {};

std::size_t classOf(std::size_t size) { return (size + RoutineFramePool::kGrain - 1) / RoutineFramePool::kGrain - 1; }

// Frames are carved from slabs of about this size, so a growing number of routines costs one
// allocation per slab rather than one per frame.
constexpr std::size_t kSlabBytes = 8192;

void refill(std::size_t c) {
    const std::size_t frameBytes = (c + 1) * RoutineFramePool::kGrain;
    const std::size_t frames = std::max<std::size_t>(4, kSlabBytes / frameBytes);
    char* slab = static_cast<char*>(::operator new(frames* frameBytes));
    for (std::size_t i = frames; i-- > 0;) {
        auto* f = reinterpret_cast<FreeFrame*>(slab + i * frameBytes);
        f->next = g_free[c];
        g_free[c] = f;
    }
}

}  // namespace

void* RoutineFramePool::allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t c = classOf(size);
    if (!g_free[c]) refill(c);
    FreeFrame* f = g_free[c];
    g_free[c] = f->next;
    return f;
}

void RoutineFramePool::release(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = classOf(size);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_free[c];
    g_free[c] = f;
}

}  // namespace engine
