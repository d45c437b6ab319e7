#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(1, sampleRate)),
      samples_(std::move(samples)) {
    samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples) {
    return std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
}

std::vector<int16_t> AudioClip::toPcm16() const {
    std::vector<int16_t> out(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace engine
