#pragma once
// What the audio device needs from a sound backend: voices that play one clip each, with gain,
// pitch, looping, a playback position and a state, and a global listener gain. Voice 0 is none.
#include <memory>

namespace engine {

class AudioClip;

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    // 0 when the backend has no voice left.
    virtual int createVoice() = 0;
    virtual void destroyVoice(int voice) = 0;
    // Stops the voice and sets (or, with nullptr, clears) its clip.
    virtual void setClip(int voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void setGain(int voice, float gain) = 0;
    virtual void setPitch(int voice, float pitch) = 0;
    virtual void setLooping(int voice, bool loop) = 0;
    // From a stopped voice: from its position; from a paused one: resumes; a playing one restarts.
    virtual void play(int voice) = 0;
    virtual void pause(int voice) = 0;
    // Stops and rewinds to the start.
    virtual void stop(int voice) = 0;
    virtual VoiceState state(int voice) = 0;
    // Seconds into the clip.
    virtual double position(int voice) = 0;
    virtual void setPosition(int voice, double seconds) = 0;
    virtual void setListenerGain(float gain) = 0;
    // Time moved on by `seconds` of real time: the null backend advances its voices by it, the
    // loopback renderer renders that much sound, a real device needs nothing.
    virtual void advance(double seconds) = 0;
};

}  // namespace engine
