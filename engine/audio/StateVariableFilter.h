#pragma once
// A resonant two-pole filter (trapezoidal state-variable form) with low-, band- and high-pass
// outputs at once. Stable under fast cutoff changes, so sweeps may retune it every few samples.
#include <algorithm>
#include <cmath>

namespace engine {

class StateVariableFilter {
public:
    struct Output {
        float low, band, high;
    };

    StateVariableFilter() = default;
    StateVariableFilter(float cutoffHz, float q, float sampleRate) { set(cutoffHz, q, sampleRate); }

    void set(float cutoffHz, float q, float sampleRate) {
        const float fc = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
        const float g = std::tan(3.14159265f * fc / sampleRate);
        k_ = 1.0f / std::max(0.05f, q);
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    Output process(float in) {
        const float v3 = in - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {v2, v1, in - k_ * v1 - v2};
    }
    float lowpass(float in) { return process(in).low; }
    float bandpass(float in) { return process(in).band; }
    float highpass(float in) { return process(in).high; }
    void reset() { ic1_ = ic2_ = 0; }

private:
    float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

}  // namespace engine
