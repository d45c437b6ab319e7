/*
 * Notes queue up as events, and render mixes each into a dry buffer and, for tracks with a send,
 * into a second buffer that feeds the reverb. Track numbers from addTrack index tracks_ unchecked,
 * so a track must exist before render meets its notes.
 */
#include "engine/audio/Sequencer.h"

#include <cmath>

#include "engine/audio/SoundTools.h"

namespace engine {

Sequencer::Sequencer(int sampleRate, float beatsPerMinute, float loopBeats)
    : rate_(sampleRate), bpm_(beatsPerMinute), loopBeats_(loopBeats) {}

int Sequencer::addTrack(Render render, float gain, float reverbSend, bool usesHold) {
    tracks_.push_back({std::move(render), gain, reverbSend, usesHold});
    return int(tracks_.size()) - 1;
}

void Sequencer::note(int track, float beat, float lengthBeats, float pitch, float velocity) {
    events_.push_back({track, beat, lengthBeats, pitch, velocity});
}

size_t Sequencer::frames() const { return size_t(std::lround(loopBeats_ * secondsPerBeat() * float(rate_))); }

// The returned reference survives later insertions, because a map does not move its entries;
// clearing the cache ends it.
const std::vector<float>& Sequencer::rendered(const Event& e) {
    const Track& track = tracks_[size_t(e.track)];
    // Lengths to the nearest 20 ms and pitches to the cent share one rendering.
    const int holdSteps = track.usesHold ? int(std::lround(e.length * secondsPerBeat() * 50)) : 0;
    // The first note to claim a key sets the sound for the rest: pitches 60.001 and 60.004 both
    // map to 6000.
    const Key key{e.track, int(std::lround(e.pitch * 100)), holdSteps};
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, track.render(e.pitch, float(holdSteps) / 50)).first;
    return it->second;
}

std::vector<float> Sequencer::render(const LoopReverb::Settings& reverb) {
    const size_t n = frames();
    std::vector<float> dry(n, 0.0f), send(n, 0.0f);
    const double framesPerBeat = double(secondsPerBeat()) * rate_;
    for (const Event& e : events_) {
        const Track& t = tracks_[size_t(e.track)];
        const std::vector<float>& sound = rendered(e);
        // fmod keeps the sign, so beat -1 in a 16-beat loop becomes -1 + 16 = 15.
        const double beat = std::fmod(double(e.beat), double(loopBeats_)) + (e.beat < 0 ? loopBeats_ : 0);
        // A beat just before the loop's end can round up to n, which the modulo turns into frame
        // 0.
        const size_t at = size_t(std::lround(beat * framesPerBeat)) % n;
        SoundTools::addCircular(dry, sound, at, t.gain * e.velocity);
        if (t.send > 0) SoundTools::addCircular(send, sound, at, t.gain * e.velocity * t.send);
    }
    // Every note is mixed in: its rendering would only hold memory while the reverb runs.
    cache_.clear();
    LoopReverb::apply(dry, send, rate_, reverb);
    SoundTools::removeDcLoop(dry, 25, rate_);
    return dry;
}

}  // namespace engine
