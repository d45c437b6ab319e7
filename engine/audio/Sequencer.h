#pragma once
// Renders a loop of music from note events on instrument tracks. Notes are rendered once per
// distinct (track, pitch, length) and mixed in; whatever rings past the loop's end wraps to its
// start, and the reverb runs around the loop, so the loop repeats without a seam.
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/audio/LoopReverb.h"

namespace engine {

class Sequencer {
public:
    // Renders one note: `pitch` is a MIDI note number (or any code the track understands, e.g.
    // a chord), `hold` the seconds the note is held.
    using Render = std::function<std::vector<float>(float pitch, float hold)>;

    Sequencer(int sampleRate, float beatsPerMinute, float loopBeats);

    // A track whose notes sound the same however long they are held (drums, bells) is rendered
    // once per pitch: say so with `usesHold` false.
    int addTrack(Render render, float gain, float reverbSend, bool usesHold = true);
    void note(int track, float beat, float lengthBeats, float pitch, float velocity = 1);
    // A drum hit: a note of no length.
    void hit(int track, float beat, float velocity = 1) { note(track, beat, 0, 0, velocity); }

    float secondsPerBeat() const { return 60.0f / bpm_; }
    size_t frames() const;
    int sampleRate() const { return rate_; }
    std::vector<float> render(const LoopReverb::Settings& reverb);

private:
    struct Track {
        Render render;
        float gain;
        float send;
        bool usesHold;
    };
    struct Event {
        int track;
        float beat, length, pitch, velocity;
    };
    using Key = std::tuple<int, int, int>;

    const std::vector<float>& rendered(const Event& e);

    int rate_;
    float bpm_;
    float loopBeats_;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
    std::map<Key, std::vector<float>> cache_;
};

}  // namespace engine
