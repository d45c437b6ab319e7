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
    // Returns the generation that was current, for a context made while another lives (a picture
    // drawn off screen during the game), which hands it back with `end(previous)` when it goes.
    static uint64_t begin() {
        const uint64_t previous = current_;
        current_ = ++counter_;
        return previous;
    }
    static void end(uint64_t previous = 0) { current_ = previous; }

private:
    static inline uint64_t current_ = 0;
    static inline uint64_t counter_ = 0;
};

}  // namespace engine
