#pragma once
// A small room reverb (parallel damped combs into series all-passes) for loops: it runs around
// the loop, warmed up on the loop's end, so the tail of the last bar rings into the first and the
// seam stays seamless.
#include <vector>

namespace engine {

namespace LoopReverb {

struct Settings {
    float roomSize = 0.8f;  // comb feedback, 0..0.95
    float damping = 0.35f;  // high-frequency loss in the tail, 0..1
    float wet = 0.25f;
};
// Adds the reverberation of `send` (a loop of the same length) to `loop`.
void apply(std::vector<float>& loop, const std::vector<float>& send, int sampleRate, const Settings& s);

}  // namespace LoopReverb

}  // namespace engine
