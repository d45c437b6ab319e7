#pragma once
// An attack-decay-sustain-release envelope, one value per sample. Attack rises linearly; decay and
// release fall exponentially (times are to about -60 dB), which sounds natural and never clicks.
#include <cmath>
#include <cstddef>

namespace engine {

class Envelope {
public:
    // The note is held for `hold` seconds from its start, then released.
    Envelope(float attack, float decay, float sustain, float release, float hold, float sampleRate)
        : attackSamples_(max(1.0f, attack * sampleRate)),
          holdSamples_(size_t(max(0.0f, hold) * sampleRate)),
          sustain_(sustain),
          decayCoeff_(coefficient(decay, sampleRate)),
          releaseCoeff_(coefficient(release, sampleRate)) {}

    float next() {
        if (n_ >= holdSamples_) {
            level_ *= releaseCoeff_;
        } else if (float(n_) < attackSamples_) {
            level_ = float(n_ + 1) / attackSamples_;
        } else {
            level_ = sustain_ + (level_ - sustain_) * decayCoeff_;
        }
        ++n_;
        return level_;
    }
    float level() const { return level_; }

    // Per-sample factor that brings a level down by 60 dB in `seconds`.
    static float coefficient(float seconds, float sampleRate) {
        return seconds <= 0 ? 0.0f : std::exp(-6.9078f / (seconds * sampleRate));
    }

private:
    static float max(float a, float b) { return a > b ? a : b; }
    float attackSamples_;
    size_t holdSamples_;
    float sustain_;
    float decayCoeff_, releaseCoeff_;
    float level_ = 0;
    size_t n_ = 0;
};

}  // namespace engine
