#pragma once
// The sound output of the engine: one backend (OpenAL Soft on a sound card, OpenAL's loopback
// renderer, or the silent null backend), the global listener volume and mute, and the voices of
// every audio source. It starts on the null backend; the program opens the real one at start-up:
//
//   engine::AudioDevice::open(options.headless, options.mute);
//
// Each frame, before anything else runs, the backend's time moves on by the real time since the
// last frame and finished one-shot sounds are released.
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"

namespace engine {

class AudioBackend;
class AudioSource;
class Engine;
class OpenAlAudioBackend;

class AudioDevice {
public:
    explicit AudioDevice(Engine& engine);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The device of the current engine.
    static AudioDevice& current();
    // Headless: the null backend. Otherwise the default sound device, or the null backend (with a
    // log line) when none opens. `mute` silences the listener.
    static AudioDevice& open(bool headless, bool mute);

    void openNull();
    bool openDefault();
    // The deterministic in-memory renderer; false (and the backend unchanged) when unavailable.
    bool openLoopback(int sampleRate = 44100);

    AudioBackend& backend() { return *backend_; }
    const char* backendName() const;
    bool isNull() const;
    // The OpenAL backend when one is in use, else nullptr.
    OpenAlAudioBackend* openAl() { return openAl_; }

    // The global listener volume, 0..1.
    void setListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }
    // Mute silences everything whatever the listener volume.
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // Moves the backend's time on; the frame loop calls it.
    void advance(double seconds);

    // Audio sources register so that they can follow a change of backend.
    void attach(AudioSource& source);
    void detach(AudioSource& source);

private:
    void useBackend(std::unique_ptr<AudioBackend> backend, OpenAlAudioBackend* openAl);
    void applyListenerGain();

    Engine& engine_;
    HookId hook_;
    double lastRealtime_ = 0;
    std::unique_ptr<AudioBackend> backend_;
    OpenAlAudioBackend* openAl_ = nullptr;
    std::vector<AudioSource*> sources_;
    float listenerVolume_ = 1;
    bool muted_ = false;
};

}  // namespace engine
