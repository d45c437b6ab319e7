#pragma once
// The designs of the game's sound effects and riding loops, synthesized by our own code. Every
// design is repeatable (fixed seeds) and mono at `sampleRate`. Loops join seamlessly end to start.
// The recipes know nothing of the sounds' names: the clip library decides which plays as what.
#include <vector>

namespace game {

namespace SoundEffects {

inline constexpr int sampleRate = 44100;

// Effects, each ending in silence.
std::vector<float> buttonClick();
std::vector<float> popup();
std::vector<float> collectCoin();
std::vector<float> collectGem();
std::vector<float> entry();
std::vector<float> stuntWhoosh();
std::vector<float> nitroBurst();
std::vector<float> crowdCheer();
std::vector<float> skid();
// Loops: riding and ambience.
std::vector<float> chain();
std::vector<float> pedals();
std::vector<float> coasting();
std::vector<float> wood();
std::vector<float> wind();
std::vector<float> river();
std::vector<float> waterfall();
std::vector<float> forestRide();
std::vector<float> snowRide();
std::vector<float> desertRide();

}  // namespace SoundEffects

}  // namespace game
