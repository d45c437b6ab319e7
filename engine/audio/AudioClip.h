#pragma once
// A sound in memory: interleaved samples in -1..1 at a sample rate, made from floats and kept as
// 16-bit PCM, which is what every backend and sound file takes (half the memory of floats, and no
// copy to make when a backend takes the sound). Clips are shared by the sources that play them
// (std::shared_ptr), so a clip outlives every voice playing it.
#include <cstdint>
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
    size_t frames() const { return pcm_.size() / size_t(channels_); }
    double length() const { return double(frames()) / sampleRate_; }
    // The samples as floats, made afresh (for analysis).
    std::vector<float> samples() const;
    // 16-bit PCM: the floats clamped to -1..1 and rounded.
    const std::vector<int16_t>& pcm16() const { return pcm_; }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<int16_t> pcm_;
};

}  // namespace engine
