/*
 * Plays nothing but moves a clock for each voice. Voices live in a vector and are named by index +
 * 1, which leaves 0 for no voice; find turns such a number into its slot. The control methods only
 * change the slot's fields, and advance moves the positions and ends or wraps the playing voices.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

// Null for zero, negative, out-of-range or freed numbers, which the callers treat as nothing to
// do. The pointer holds only until createVoice grows the vector.
NullAudioBackend::Voice* NullAudioBackend::find(int voice) {
    if (voice <= 0 || size_t(voice) > voices_.size()) return nullptr;
    Voice& v = voices_[size_t(voice - 1)];
    return v.used ? &v : nullptr;
}

int NullAudioBackend::createVoice() {
    // Reuses the first free slot; slots are never erased, so the numbers of other voices stay
    // valid.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].used) {
            voices_[i] = Voice{};
            voices_[i].used = true;
            return int(i + 1);
        }
    voices_.push_back(Voice{});
    voices_.back().used = true;
    return int(voices_.size());
}

void NullAudioBackend::destroyVoice(int voice) {
    if (Voice* v = find(voice)) *v = Voice{};
}

void NullAudioBackend::setClip(int voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = find(voice)) {
        v->clip = std::move(clip);
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

void NullAudioBackend::setGain(int voice, float gain) {
    if (Voice* v = find(voice)) v->gain = gain;
}

void NullAudioBackend::setPitch(int voice, float pitch) {
    if (Voice* v = find(voice)) v->pitch = std::max(0.0f, pitch);
}

void NullAudioBackend::setLooping(int voice, bool loop) {
    if (Voice* v = find(voice)) v->loop = loop;
}

void NullAudioBackend::play(int voice) {
    Voice* v = find(voice);
    if (!v || !v->clip || v->clip->frames() == 0) return;
    // Playing again restarts. A paused voice resumes where it was, and a stopped one starts from
    // any position set beforehand.
    if (v->state == VoiceState::Playing) v->position = 0;
    v->state = VoiceState::Playing;
}

void NullAudioBackend::pause(int voice) {
    if (Voice* v = find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::stop(int voice) {
    if (Voice* v = find(voice)) {
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

VoiceState NullAudioBackend::state(int voice) {
    Voice* v = find(voice);
    return v ? v->state : VoiceState::Stopped;
}

double NullAudioBackend::position(int voice) {
    Voice* v = find(voice);
    return v ? v->position : 0;
}

void NullAudioBackend::setPosition(int voice, double seconds) {
    Voice* v = find(voice);
    if (!v || !v->clip) return;
    const double length = v->clip->length();
    // Stops one sample short of the end, since advance would end or wrap a voice placed at the
    // full length.
    v->position = std::clamp(seconds, 0.0, std::max(0.0, length - 1.0 / v->clip->sampleRate()));
}

float NullAudioBackend::gain(int voice) {
    Voice* v = find(voice);
    return v ? v->gain : 0;
}

void NullAudioBackend::advance(double seconds) {
    for (Voice& v : voices_) {
        if (!v.used || v.state != VoiceState::Playing || !v.clip) continue;
        const double length = v.clip->length();
        // Positions are in clip seconds, so pitch 2 covers them twice as fast and pitch 0 stands
        // still.
        v.position += seconds * v.pitch;
        if (v.position < length) continue;
        if (v.loop && length > 0) {
            // Keeps the overshoot: a 2 s loop that reaches 2.4 continues at 0.4, even after
            // several laps in one step.
            v.position = std::fmod(v.position, length);
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0;
        }
    }
}

}  // namespace engine
