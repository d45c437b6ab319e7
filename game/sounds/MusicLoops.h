#pragma once
// The three music loops, one per environment, composed here and synthesized by our own code:
// "forestA" (a folk tune on flute and guitar), "snowA" (bells over a soft pad) and "dessertA"
// (a plucked lute over goblet drums). Each repeats seamlessly.
#include <vector>

namespace game {

namespace MusicLoops {

// Music is rendered at 32 kHz: everything it holds lies below 16 kHz, and it is the bulk of
// the start-up synthesis.
inline constexpr int sampleRate = 32000;

std::vector<float> forest();
std::vector<float> snow();
std::vector<float> desert();

}  // namespace MusicLoops

}  // namespace game
