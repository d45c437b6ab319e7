/*
 * Plays one clip on a main voice, opened on first need and then reused, and each one-shot on a
 * voice of its own. Settings live in the source and are pushed to open voices when they change, so
 * they outlast a change of backend. The device calls back to release finished one-shots, or all
 * voices when the backend goes away. Voice 0 means none, so uses of the main voice test for it
 * first.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

AudioSource::AudioSource() : device_(&AudioDevice::current()) { device_->attach(*this); }

AudioSource::~AudioSource() {
    // Voices go back to the backend before the device forgets this source.
    releaseVoices();
    device_->detach(*this);
}

int AudioSource::mainVoice() {
    if (voice_) return voice_;
    // When the backend has no voice left this stays 0, and the next call tries again.
    voice_ = device_->backend().createVoice();
    if (voice_) {
        device_->backend().setClip(voice_, clip_);
        applySettings(voice_, 1);
    }
    return voice_;
}

void AudioSource::applySettings(int voice, float gainScale) {
    AudioBackend& b = device_->backend();
    b.setGain(voice, gain() * gainScale);
    b.setPitch(voice, pitch_);
    // Only the main voice loops. A looping one-shot would not reach Stopped, and so would never be
    // released.
    b.setLooping(voice, voice == voice_ && loop_);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again must not disturb playback, since the backend's setClip stops the
    // voice.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (voice_) device_->backend().setClip(voice_, clip_);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) applySettings(voice_, 1);
    for (const OneShot& o : oneShots_) applySettings(o.voice, o.scale);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::max(0.0f, pitch);
    if (voice_) applySettings(voice_, 1);
    for (const OneShot& o : oneShots_) applySettings(o.voice, o.scale);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_) applySettings(voice_, 1);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (voice_) applySettings(voice_, 1);
    for (const OneShot& o : oneShots_) applySettings(o.voice, o.scale);
}

void AudioSource::play() {
    if (!isActiveAndEnabled() || !clip_) return;
    const int v = mainVoice();
    if (!v) return;
    AudioBackend& b = device_->backend();
    // Rewinds a playing or paused voice, as play alone would resume a paused one. A stopped voice
    // is left alone, so a position given by setTime beforehand is where it starts.
    if (b.state(v) != VoiceState::Stopped) b.stop(v);
    b.play(v);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip || clip->frames() == 0) return;
    AudioBackend& b = device_->backend();
    // A fresh voice per call lets one-shots overlap each other and the main clip; with none left
    // the sound is dropped.
    const int v = b.createVoice();
    if (!v) return;
    // Has no upper limit, unlike the volume: a scale of 2 is passed on as 2.
    const float scale = std::max(0.0f, volumeScale);
    b.setClip(v, std::move(clip));
    oneShots_.push_back({v, scale});
    applySettings(v, scale);
    b.play(v);
}

void AudioSource::stop() {
    if (voice_) device_->backend().stop(voice_);
    dropOneShots();
}

void AudioSource::pause() {
    AudioBackend& b = device_->backend();
    if (voice_) b.pause(voice_);
    for (const OneShot& o : oneShots_) b.pause(o.voice);
}

void AudioSource::unPause() {
    AudioBackend& b = device_->backend();
    // The state test matters because play would restart a playing voice and start a stopped one.
    if (voice_ && b.state(voice_) == VoiceState::Paused) b.play(voice_);
    for (const OneShot& o : oneShots_)
        if (b.state(o.voice) == VoiceState::Paused) b.play(o.voice);
}

bool AudioSource::isPlaying() const {
    AudioBackend& b = device_->backend();
    if (voice_ && b.state(voice_) == VoiceState::Playing) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& o) { return b.state(o.voice) == VoiceState::Playing; });
}

// Looks at the main voice only; paused one-shots do not count.
bool AudioSource::isPaused() const { return voice_ && device_->backend().state(voice_) == VoiceState::Paused; }

double AudioSource::time() const { return voice_ ? device_->backend().position(voice_) : 0.0; }

void AudioSource::setTime(double seconds) {
    if (!clip_) return;
    // Opens the voice if needed, so the position can be set before the first play.
    if (const int v = mainVoice()) device_->backend().setPosition(v, seconds);
}

void AudioSource::onEnable() {
    // Runs on each enable, not just the first, so re-enabling starts the clip again.
    if (playOnAwake && clip_) play();
}

// Stops rather than pauses, so the position is lost and pending one-shots are dropped.
void AudioSource::onDisable() { stop(); }

void AudioSource::dropOneShots() {
    AudioBackend& b = device_->backend();
    for (const OneShot& o : oneShots_) b.destroyVoice(o.voice);
    oneShots_.clear();
}

void AudioSource::releaseVoices() {
    dropOneShots();
    if (voice_) device_->backend().destroyVoice(voice_);
    // Cleared so that mainVoice opens a new voice next time instead of using a destroyed one.
    voice_ = 0;
}

void AudioSource::releaseFinishedOneShots() {
    AudioBackend& b = device_->backend();
    std::erase_if(oneShots_, [&](const OneShot& o) {
        // Paused one-shots are kept, so unPause can still resume them.
        if (b.state(o.voice) != VoiceState::Stopped) return false;
        b.destroyVoice(o.voice);
        return true;
    });
}

}  // namespace engine
