#pragma once
// A sound in memory: interleaved float samples in -1..1 at a sample rate. Clips are shared by the
// sources that play them (std::shared_ptr), so a clip outlives every voice playing it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    static std::shared_ptr<AudioClip> create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each).
    size_t frames() const { return samples_.size() / size_t(channels_); }
    double length() const { return double(frames()) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    // 16-bit PCM, clamped, for backends that want integers.
    std::vector<int16_t> toPcm16() const;

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace engine
