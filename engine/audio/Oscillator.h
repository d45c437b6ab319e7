#pragma once
// A band-limited oscillator (the saw and square take the polynomial step correction, so high
// notes do not alias harshly) with a fast table sine.
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace detail {
inline constexpr int kSineTableSize = 4096;
std::array<float, kSineTableSize + 1> makeSineTable();
inline const std::array<float, kSineTableSize + 1> sineTable = makeSineTable();
}  // namespace detail

class Oscillator {
public:
    Oscillator() = default;
    Oscillator(float frequency, float sampleRate, float phase = 0) : phase_(phase) {
        setFrequency(frequency, sampleRate);
    }

    void setFrequency(float frequency, float sampleRate) { increment_ = frequency / sampleRate; }
    float increment() const { return increment_; }
    float phase() const { return phase_; }

    float sine() { return advance(fastSin(phase_)); }
    float saw() { return advance(2 * phase_ - 1 - blep(phase_)); }
    float square() {
        float v = phase_ < 0.5f ? 1.0f : -1.0f;
        v += blep(phase_);
        float shifted = phase_ + 0.5f;
        if (shifted >= 1) shifted -= 1;
        v -= blep(shifted);
        return advance(v);
    }
    float triangle() {
        const float p = phase_;
        return advance(p < 0.5f ? 4 * p - 1 : 3 - 4 * p);
    }

    // sin(2π × phase) for any phase (whole cycles wrap), from a table.
    static float fastSin(float phase) {
        const float x = phase * float(detail::kSineTableSize);
        int i = int(x);
        if (x < float(i)) --i;  // floor for negative phases
        const float f = x - float(i);
        const float* t = detail::sineTable.data() + (i & (detail::kSineTableSize - 1));
        return t[0] + (t[1] - t[0]) * f;
    }

private:
    float advance(float value) {
        phase_ += increment_;
        if (phase_ >= 1) phase_ -= 1;
        return value;
    }
    float blep(float t) const {
        const float dt = increment_;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }

    float phase_ = 0;
    float increment_ = 0;
};

}  // namespace engine
