#pragma once
// A sound channel on a game object: its own clip (played, paused, stopped, looped) plus any number
// of one-shot clips overlaid on it, all at the source's volume and pitch. A disabled or inactive
// source is silent: disabling stops it, and enabling it plays its clip again when `playOnAwake`.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioDevice;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    bool playOnAwake = true;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the source's own clip.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // 0 holds the sound still
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);

    // Plays the source's own clip from the start (or from a position set while stopped).
    void play();
    // Plays `clip` once over whatever the source plays, at volume × `volumeScale`.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    void stop();
    void pause();
    void unPause();
    // The own clip or a one-shot is playing (not paused).
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the own clip.
    double time() const;
    void setTime(double seconds);

    void onEnable() override;
    void onDisable() override;

    // For the audio device.
    void releaseVoices();
    void releaseFinishedOneShots();

private:
    int mainVoice();
    float gain() const { return mute_ ? 0.0f : volume_; }
    void applySettings(int voice, float gainScale);
    void dropOneShots();

    AudioDevice* device_;
    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1, pitch_ = 1;
    bool loop_ = false, mute_ = false;
    int voice_ = 0;
    struct OneShot {
        int voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
