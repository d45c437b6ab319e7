/*
 * Turns float samples into 16-bit PCM once, at construction, and converts back to floats on
 * request.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(std::clamp(channels, 1, 2)), sampleRate_(std::max(1, sampleRate)) {
    // Drops an incomplete last frame: 7 stereo samples become 6. It uses the clamped channel
    // count, which is at least 1.
    samples.resize(samples.size() - samples.size() % size_t(channels_));
    pcm_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm_[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples) {
    return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

std::vector<float> AudioClip::samples() const {
    std::vector<float> out(pcm_.size());
    // The same factor as in the constructor, so full scale comes back as exactly 1, while 0.5 is
    // stored as 16384 and returns slightly above 0.5.
    for (size_t i = 0; i < pcm_.size(); ++i) out[i] = float(pcm_[i]) / 32767.0f;
    return out;
}

}  // namespace engine
