#pragma once
// The designs of the game's sound effects and riding loops, synthesized by our own code. Every
// design is repeatable (fixed seeds) and mono at `sampleRate`. Loops join seamlessly end to start.
// The recipes know nothing of the sounds' names: the clip library decides which plays as what.
#include <vector>

namespace game {

class SoundEffects {
public:
    static constexpr int sampleRate = 44100;

    // Effects, each ending in silence.
    static std::vector<float> buttonClick();
    static std::vector<float> popup();
    static std::vector<float> collectCoin();
    static std::vector<float> collectGem();
    static std::vector<float> entry();
    static std::vector<float> stuntWhoosh();
    static std::vector<float> nitroBurst();
    static std::vector<float> crowdCheer();
    static std::vector<float> skid();
    // Loops: riding and ambience.
    static std::vector<float> chain();
    static std::vector<float> pedals();
    static std::vector<float> coasting();
    static std::vector<float> wood();
    static std::vector<float> wind();
    static std::vector<float> river();
    static std::vector<float> waterfall();
    static std::vector<float> forestRide();
    static std::vector<float> snowRide();
    static std::vector<float> desertRide();
};

}  // namespace game
