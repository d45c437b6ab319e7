#pragma once
// Tracks which OpenGL context is alive, so that meshes, textures and programs made in one context
// are re-created in the next one and never deleted through a context that has gone.
#include <cstdint>

namespace engine {

class GraphicsContext {
public:
    // 0 while no context is current; a fresh number for every context made.
    static uint64_t generation() { return current_; }
    static bool alive(uint64_t generation) { return generation != 0 && generation == current_; }
    static void begin() { current_ = ++counter_; }
    static void end() { current_ = 0; }

private:
    static inline uint64_t current_ = 0;
    static inline uint64_t counter_ = 0;
};

}  // namespace engine
