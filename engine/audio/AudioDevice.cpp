/*
 * Owns the single active backend and steps it from a begin-frame hook with the real time elapsed.
 * Each change of backend goes through useBackend, which makes the registered sources give up their
 * voices and then restores the listener gain. Sources are held as raw pointers, so each must
 * detach before it dies.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace engine {

AudioDevice::AudioDevice(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
    // Starting the clock here keeps the first frame's step from counting the time before the
    // device existed.
    lastRealtime_ = engine.time().realtimeSinceStartup();
    hook_ = engine.loop().addHook(FramePhase::BeginFrame, [this] {
        const double now = engine_.time().realtimeSinceStartup();
        advance(std::max(0.0, now - lastRealtime_));
        lastRealtime_ = now;
    });
}

AudioDevice::~AudioDevice() {
    // The hook captures this, so it must go before the device does. The voices are then released
    // while the backend still exists, as members are destroyed after this body.
    engine_.loop().removeHook(hook_);
    for (AudioSource* s : sources_) s->releaseVoices();
}

AudioDevice& AudioDevice::current() { return Engine::current().service<AudioDevice>(); }

AudioDevice& AudioDevice::open(bool headless, bool mute) {
    AudioDevice& device = current();
    if (headless) {
        device.openNull();
        Debug::log("Audio: headless, using the null audio device");
    } else if (device.openDefault()) {
        Debug::log(std::string("Audio: opened ") + device.backendName());
    } else {
        device.openNull();
        Debug::logWarning("Audio: no sound device could be opened; using the null audio device (silent)");
    }
    device.setMuted(mute);
    if (mute) Debug::log("Audio: muted");
    return device;
}

void AudioDevice::openNull() { useBackend(std::make_unique<NullAudioBackend>(), nullptr); }

bool AudioDevice::openDefault() {
    auto al = OpenAlAudioBackend::openDevice();
    if (!al) return false;
    // Kept because useBackend takes ownership as a plain AudioBackend; openAl_ points to the same
    // object.
    OpenAlAudioBackend* raw = al.get();
    useBackend(std::move(al), raw);
    return true;
}

bool AudioDevice::openLoopback(int sampleRate) {
    // Only one OpenAL context is current at a time: close the old one first.
    if (openAl_) openNull();
    auto al = OpenAlAudioBackend::openLoopback(sampleRate);
    if (!al) return false;
    OpenAlAudioBackend* raw = al.get();
    useBackend(std::move(al), raw);
    return true;
}

void AudioDevice::useBackend(std::unique_ptr<AudioBackend> backend, OpenAlAudioBackend* openAl) {
    // Voice numbers belong to the old backend, so they are returned before it is destroyed. Sounds
    // playing at this moment are cut off, and a source opens a new voice when next needed.
    for (AudioSource* s : sources_) s->releaseVoices();
    backend_.reset();
    backend_ = std::move(backend);
    openAl_ = openAl;
    // The new backend has not been told the volume or mute, which are kept here.
    applyListenerGain();
}

const char* AudioDevice::backendName() const { return backend_->name(); }

bool AudioDevice::isNull() const { return openAl_ == nullptr; }

void AudioDevice::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    applyListenerGain();
}

void AudioDevice::setMuted(bool muted) {
    muted_ = muted;
    applyListenerGain();
}

// Mute overrides the volume without changing it, so unmuting at volume 0.4 gives 0.4 again.
void AudioDevice::applyListenerGain() { backend_->setListenerGain(muted_ ? 0.0f : listenerVolume_); }

void AudioDevice::advance(double seconds) {
    // Time moves first, so one-shots that end within this step are released in the same call.
    backend_->advance(seconds);
    for (AudioSource* s : sources_) s->releaseFinishedOneShots();
}

void AudioDevice::attach(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioDevice::detach(AudioSource& source) { std::erase(sources_, &source); }

}  // namespace engine
