#pragma once
// The OpenAL Soft backend: one OpenAL source per voice, one buffer per clip. It opens either the
// system's default device or the loopback renderer, which mixes into memory with no device at
// all (deterministic; tests and offline rendering use it).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    // nullptr when no device opens.
    static std::unique_ptr<OpenAlAudioBackend> openDevice();
    static std::unique_ptr<OpenAlAudioBackend> openLoopback(int sampleRate = 44100);
    ~OpenAlAudioBackend() override;

    const char* name() const override;
    bool isLoopback() const;
    int sampleRate() const;

    int createVoice() override;
    void destroyVoice(int voice) override;
    void setClip(int voice, std::shared_ptr<const AudioClip> clip) override;
    void setGain(int voice, float gain) override;
    void setPitch(int voice, float pitch) override;
    void setLooping(int voice, bool loop) override;
    void play(int voice) override;
    void pause(int voice) override;
    void stop(int voice) override;
    VoiceState state(int voice) override;
    double position(int voice) override;
    void setPosition(int voice, double seconds) override;
    void setListenerGain(float gain) override;
    void advance(double seconds) override;

    // Loopback only: renders `frames` stereo frames (interleaved floats) now.
    void render(float* out, int frames);
    // Loopback only: what the last advance rendered, interleaved stereo.
    const std::vector<float>& lastRendered() const;

    struct Impl;

private:
    explicit OpenAlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
