#pragma once
// Repeatable noise for sound synthesis: the same seed gives the same sound on every run.
#include <cstdint>

namespace engine {

class NoiseGenerator {
public:
    explicit NoiseGenerator(uint32_t seed = 1) : state_(seed ? seed : 0x9e3779b9u) {}

    uint32_t nextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // -1..1, flat spectrum.
    float white() { return float(int32_t(nextBits())) * (1.0f / 2147483648.0f); }
    float uniform01() { return float(nextBits() >> 8) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform01(); }
    // -1 dB per octave less than white falls: about -3 dB per octave (softer hiss).
    float pink() {
        const float w = white();
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
    }
    // -6 dB per octave: a rumble.
    float brown() {
        brown_ = 0.995f * brown_ + white() * 0.06f;
        return brown_;
    }

private:
    uint32_t state_;
    float b0_ = 0, b1_ = 0, b2_ = 0, brown_ = 0;
};

}  // namespace engine
