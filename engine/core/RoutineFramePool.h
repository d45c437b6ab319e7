#pragma once
// Where routine frames live. A bicycle starts a short routine on every grounded step, so frames
// come from per-size free lists instead of the heap: once a size has been used, making and ending
// a routine of that size costs no allocation. Frames are only made on the frame-loop thread.
#include <cstddef>

namespace engine {

namespace RoutineFramePool {

void* allocate(std::size_t size);
void release(void* frame, std::size_t size) noexcept;

// Frames up to this size are pooled; larger ones go to the heap.
inline constexpr std::size_t kLargest = 2048;
inline constexpr std::size_t kGrain = 64;

}  // namespace RoutineFramePool

}  // namespace engine
