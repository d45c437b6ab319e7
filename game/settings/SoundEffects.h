#pragma once
// The designs of the game's sound effects and riding loops, synthesized by our own code. Every
// design is repeatable (fixed seeds) and mono at `sampleRate`. Loops join seamlessly end to start.
#include <vector>

#include "game/settings/SFX.h"

namespace game {

class SoundEffects {
public:
    static constexpr int sampleRate = 44100;

    // The samples of a sound effect or loop; empty for the music names (see MusicLoops).
    static std::vector<float> make(SFX sound);
    // Whether the sound is made to repeat (ambience and riding loops).
    static bool isLoop(SFX sound);

    static std::vector<float> buttonClick();
    static std::vector<float> popup();
    static std::vector<float> collectCoin();
    static std::vector<float> collectGem();
    static std::vector<float> entry();
    static std::vector<float> stuntWhoosh();
    static std::vector<float> nitroBurst();
    static std::vector<float> crowdCheer();
    static std::vector<float> skid();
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
