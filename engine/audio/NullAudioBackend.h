#pragma once
// The silent backend, used headless and when no sound device opens. It keeps the real timing of
// every voice (position moving with real time and pitch, looping, ending), so game logic that
// asks whether a sound is playing, or where it is, behaves as with a sound card.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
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
    void setListenerGain(float gain) override { listenerGain_ = gain; }
    void advance(double seconds) override;

    float listenerGain() const { return listenerGain_; }
    float gain(int voice);

private:
    struct Voice {
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
        float gain = 1, pitch = 1;
        bool loop = false;
        VoiceState state = VoiceState::Stopped;
        double position = 0;
    };
    Voice* find(int voice);

    std::vector<Voice> voices_;
    float listenerGain_ = 1;
};

}  // namespace engine
