/*
 * Drives OpenAL sources, either on a sound device or on a loopback device that mixes into memory.
 * A voice number is a slot index + 1, and the slot ties a source to the clip it plays. Sample data
 * is uploaded once per clip and cached by bufferFor, and advance frees buffers whose clips are
 * gone. On a loopback device advance also pulls the mixed samples, so sound moves only as fast as
 * it is called. OpenAL calls act on the current context, which the open functions set.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

using LoopbackOpenFn = ALCdevice*(ALC_APIENTRY*)(const ALCchar*);
using RenderFormatSupportedFn = ALCboolean(ALC_APIENTRY*)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
using RenderSamplesFn = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);

// Holding the clip here keeps its cache entry from expiring, so a buffer is not deleted while a
// source still uses it.
struct Slot {
    bool used = false;
    ALuint source = 0;
    std::shared_ptr<const AudioClip> clip;
    double pendingOffset = 0;  // where a stopped voice starts when played
};

// A weak reference, so caching a buffer does not keep its clip alive.
struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
};

}  // namespace

struct OpenAlAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int rate = 44100;
    std::string name;
    RenderSamplesFn renderSamples = nullptr;
    std::vector<Slot> slots;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    std::vector<float> rendered;
    double renderCarry = 0;

    Slot* find(int voice) {
        if (voice <= 0 || size_t(voice) > slots.size()) return nullptr;
        Slot& s = slots[size_t(voice - 1)];
        return s.used ? &s : nullptr;
    }

    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        // The key is an address, and a new clip can be allocated where a dead one was. The expiry
        // check stops it from getting the old clip's sound.
        if (it != buffers.end() && !it->second.clip.expired()) return it->second.buffer;
        if (it != buffers.end()) {
            alDeleteBuffers(1, &it->second.buffer);
            buffers.erase(it);
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const std::vector<int16_t>& pcm = clip->pcm16();
        // alBufferData copies the samples and takes the size in bytes, hence the sizeof.
        alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(int16_t)), clip->sampleRate());
        buffers[clip.get()] = {clip, buffer};
        return buffer;
    }

    // Buffers of clips nobody holds any more.
    void collectBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALint stateOf(const Slot& s) const {
        // Stays AL_STOPPED if the query fails.
        ALint st = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &st);
        return st;
    }
};

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    if (!impl_) return;
    // The deletions below act on the current context, so this one has to be current first.
    alcMakeContextCurrent(impl_->context);
    // Sources go before buffers because OpenAL refuses to delete a buffer that is still attached.
    // The context is then released and destroyed before its device is closed. Freed slots have
    // source 0 and are skipped.
    for (Slot& s : impl_->slots)
        if (s.source) {
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
            alDeleteSources(1, &s.source);
        }
    for (auto& [clip, b] : impl_->buffers) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

namespace {

// Whether any sound output could open: a sound card, or a sound server's socket. Asking OpenAL on a
// machine with neither fills the terminal with the sound library's own complaints.
bool mayHaveSoundOutput() {
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("PULSE_SERVER")) return true;  // chosen explicitly
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtime);
        // With an error code, exists reports false on an unreadable path instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
#ifdef __linux__
    // Without a sound server, Linux plays through ALSA, whose cards the kernel lists here.
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return false;
    std::string first;
    std::getline(cards, first);
    // With no cards the kernel still lists a line saying so, so the text has to be checked as well
    // as its presence.
    return !first.empty() && first.find("no soundcards") == std::string::npos;
#else
    return true;
#endif
}

}  // namespace

// Returns null when no device or context can be had, after releasing whatever was already opened.
std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::openDevice() {
    if (!mayHaveSoundOutput()) return nullptr;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = device;
    impl->context = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    impl->name = std::string("OpenAL: ") + (name ? name : "default device");
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // If the device reports no rate, the default of 44100 stays.
    if (rate > 0) impl->rate = rate;
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

// Opens a device without hardware whose mix is fetched on request. Its functions belong to an
// extension, so they are looked up at run time, and a missing one means null.
std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::openLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LoopbackOpenFn>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<RenderFormatSupportedFn>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<RenderSamplesFn>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    // The device can refuse a rate or format, so this is asked before a context is created. Stereo
    // float is what render relies on: two floats per frame.
    if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCint attrs[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = device;
    impl->context = context;
    impl->loopback = true;
    impl->rate = sampleRate;
    impl->name = "OpenAL loopback";
    impl->renderSamples = render;
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

// The pointer stays valid as long as the backend lives.
const char* OpenAlAudioBackend::name() const { return impl_->name.c_str(); }
bool OpenAlAudioBackend::isLoopback() const { return impl_->loopback; }
int OpenAlAudioBackend::sampleRate() const { return impl_->rate; }

int OpenAlAudioBackend::createVoice() {
    ALuint source = 0;
    // Clears any earlier error, so that the check below reports on alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    // 0 is never a valid voice, so later calls with it do nothing.
    if (alGetError() != AL_NO_ERROR) return 0;
    // Interface sound: no distance attenuation, no panning.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    Slot slot;
    slot.used = true;
    slot.source = source;
    // Takes the lowest free slot, so the numbers of living voices never shift.
    for (size_t i = 0; i < impl_->slots.size(); ++i)
        if (!impl_->slots[i].used) {
            impl_->slots[i] = slot;
            return int(i + 1);
        }
    impl_->slots.push_back(slot);
    return int(impl_->slots.size());
}

void OpenAlAudioBackend::destroyVoice(int voice) {
    Slot* s = impl_->find(voice);
    if (!s) return;
    alSourceStop(s->source);
    // Detached before the slot lets go of its clip, so collectBuffers can delete the buffer later.
    alSourcei(s->source, AL_BUFFER, 0);
    alDeleteSources(1, &s->source);
    *s = Slot{};
}

void OpenAlAudioBackend::setClip(int voice, std::shared_ptr<const AudioClip> clip) {
    Slot* s = impl_->find(voice);
    if (!s) return;
    // OpenAL rejects a new buffer on a playing or paused source, so it is stopped first.
    alSourceStop(s->source);
    alSourceRewind(s->source);
    s->pendingOffset = 0;
    // An empty clip counts as no clip, and play then does nothing.
    const bool playable = clip && clip->frames() > 0;
    alSourcei(s->source, AL_BUFFER, playable ? ALint(impl_->bufferFor(clip)) : 0);
    // Comes last: the slot holds the old clip until the source has left its buffer, and `clip` is
    // moved from only after bufferFor has used it.
    s->clip = playable ? std::move(clip) : nullptr;
}

void OpenAlAudioBackend::setGain(int voice, float gain) {
    // OpenAL rejects a negative gain and would keep the old one; the clamp turns it into silence.
    if (Slot* s = impl_->find(voice)) alSourcef(s->source, AL_GAIN, std::max(0.0f, gain));
}

void OpenAlAudioBackend::setPitch(int voice, float pitch) {
    if (Slot* s = impl_->find(voice)) alSourcef(s->source, AL_PITCH, std::max(0.0f, pitch));
}

void OpenAlAudioBackend::setLooping(int voice, bool loop) {
    if (Slot* s = impl_->find(voice)) alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::play(int voice) {
    Slot* s = impl_->find(voice);
    if (!s || !s->clip) return;
    const ALint st = impl_->stateOf(*s);
    // A paused source keeps its own offset and resumes from it, and a playing one restarts from
    // the beginning.
    if ((st == AL_STOPPED || st == AL_INITIAL) && s->pendingOffset > 0)
        alSourcef(s->source, AL_SEC_OFFSET, float(s->pendingOffset));
    alSourcePlay(s->source);
    // Used up, so a later play from the stopped state starts at the beginning.
    s->pendingOffset = 0;
}

void OpenAlAudioBackend::pause(int voice) {
    Slot* s = impl_->find(voice);
    if (s && impl_->stateOf(*s) == AL_PLAYING) alSourcePause(s->source);
}

void OpenAlAudioBackend::stop(int voice) {
    if (Slot* s = impl_->find(voice)) {
        alSourceStop(s->source);
        alSourceRewind(s->source);
        s->pendingOffset = 0;
    }
}

VoiceState OpenAlAudioBackend::state(int voice) {
    Slot* s = impl_->find(voice);
    if (!s) return VoiceState::Stopped;
    switch (impl_->stateOf(*s)) {
        case AL_PLAYING: return VoiceState::Playing;
        case AL_PAUSED: return VoiceState::Paused;
        default: return VoiceState::Stopped;
    }
}

double OpenAlAudioBackend::position(int voice) {
    Slot* s = impl_->find(voice);
    if (!s || !s->clip) return 0;
    const ALint st = impl_->stateOf(*s);
    // A stopped source has no useful offset of its own, so the position waiting for the next play
    // is reported, or 0.
    if (st != AL_PLAYING && st != AL_PAUSED) return s->pendingOffset;
    ALfloat offset = 0;
    alGetSourcef(s->source, AL_SEC_OFFSET, &offset);
    return offset;
}

void OpenAlAudioBackend::setPosition(int voice, double seconds) {
    Slot* s = impl_->find(voice);
    if (!s || !s->clip) return;
    // Kept one sample before the end, so the offset stays inside the clip.
    seconds = std::clamp(seconds, 0.0, std::max(0.0, s->clip->length() - 1.0 / s->clip->sampleRate()));
    const ALint st = impl_->stateOf(*s);
    if (st == AL_PLAYING || st == AL_PAUSED) alSourcef(s->source, AL_SEC_OFFSET, float(seconds));
    else s->pendingOffset = seconds;
}

// Applies to the listener of the current context and so scales all the voices together.
void OpenAlAudioBackend::setListenerGain(float gain) { alListenerf(AL_GAIN, std::max(0.0f, gain)); }

void OpenAlAudioBackend::render(float* out, int frames) {
    // `out` must have room for frames × 2 floats. On a real device nothing is written.
    if (impl_->loopback && frames > 0) impl_->renderSamples(impl_->device, out, frames);
}

void OpenAlAudioBackend::advance(double seconds) {
    impl_->collectBuffers();
    // A real device mixes on its own in real time, so only the buffer clean-up above is needed.
    if (!impl_->loopback) return;
    // Carries the fraction of a frame over so that the clock does not drift. At 44100 Hz, steps of
    // 1/144 s ask for 306.25 frames: three calls render 306 and the fourth 307.
    const double exact = seconds * impl_->rate + impl_->renderCarry;
    const int frames = int(std::floor(exact));
    impl_->renderCarry = exact - frames;
    impl_->rendered.assign(size_t(frames) * 2, 0.0f);
    render(impl_->rendered.data(), frames);
}

// Interleaved stereo from the latest advance; the next one overwrites it.
const std::vector<float>& OpenAlAudioBackend::lastRendered() const { return impl_->rendered; }

}  // namespace engine
