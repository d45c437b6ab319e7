/*
 * Composes three background loops and renders each to a buffer of samples. Every loop follows the
 * same path: a sequencer is set to a tempo and 64 beats, instruments are added as tracks, a loop
 * over 16 bars writes the chords, bass and drums, and tune() and play() lay the melody on top.
 * Tracks come first because notes refer to them by the number addTrack returns. Only then is the
 * whole score rendered and passed through master(), so loudness is set on the finished mix.
 */
#include "game/sounds/MusicLoops.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/audio/Instruments.h"
#include "engine/audio/NoiseGenerator.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundTools.h"

namespace game {

namespace Instruments = engine::Instruments;
using engine::NoiseGenerator;
using engine::Sequencer;
namespace SoundTools = engine::SoundTools;

namespace {

constexpr int R = MusicLoops::sampleRate;

struct Note {
    float beat, length;
    int midi;  // -1: rest
};

// Reads a tune written as "E5:1 G5:.5 r:1": a note name with its octave (C4 = 60), or r for a
// rest, then its length in beats. The tunes are ours and well formed; anything unreadable is
// skipped.
std::vector<Note> tune(const std::string& text, float startBeat = 0) {
    // Semitones above C, indexed by letter - 'A', so the table starts at A = 9 and a name must
    // begin with A to G.
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    std::vector<Note> notes;
    float beat = startBeat;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const size_t colon = text.find(':', i);
        if (colon == std::string::npos) break;
        size_t end = text.find(' ', colon);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(i, colon - i);
        const float length = std::stof(text.substr(colon + 1, end - colon - 1));
        int midi = -1;
        if (!name.empty() && name[0] != 'r') {
            const char letter = char(std::toupper(name[0]));
            int pitch = semitone[letter - 'A'];
            size_t k = 1;
            if (k < name.size() && name[k] == '#') {
                ++pitch;
                ++k;
            } else if (k < name.size() && name[k] == 'b') {
                --pitch;
                ++k;
            }
            // C4 must come out as 60, hence the octave plus one. F#5 is 5 + 1 for the sharp, then
            // 12 * 6 more, which makes 78.
            midi = pitch + 12 * (std::stoi(name.substr(k)) + 1);
        }
        // A rest is kept with midi -1 and still moves beat on, so the notes after it stay in
        // place; play() skips it.
        notes.push_back({beat, length, midi});
        beat += length;
        i = end;
    }
    return notes;
}

// Writes a melody with small random shifts, so it sounds less mechanical. The shift is in beats:
// 0.012 at 104 beats a minute is about 7 ms. legato scales the sounding length only, so a 2-beat
// note lasts 1.9 at 0.95 while the next still starts on time.
void play(Sequencer& s, int track, const std::vector<Note>& notes, NoiseGenerator& humanize, float legato = 0.95f) {
    for (const Note& n : notes)
        if (n.midi >= 0)
            s.note(track, n.beat + humanize.range(-0.012f, 0.012f), n.length * legato, float(n.midi),
                   humanize.range(0.85f, 1.0f));
}

// Every loop at the same loudness, its few loudest peaks bent softly under the ceiling.
std::vector<float> master(std::vector<float> loop) {
    SoundTools::normalizeLoudness(loop, 0.14f, 0.9f);
    return loop;
}

// Guitar voicings (open chords), lowest string first.
const std::vector<int>& guitarChord(char chord) {
    static const std::vector<int> G{43, 47, 50, 55, 59, 67}, D{50, 57, 62, 66}, Em{40, 47, 52, 55, 59, 64},
        C{48, 52, 55, 60, 64};
    switch (chord) {
        case 'G': return G;
        case 'D': return D;
        case 'E': return Em;
        default: return C;
    }
}

}  // namespace

// G major, 104 beats a minute: flute melody, strummed guitar, bass, kick, brushes and shaker.
std::vector<float> MusicLoops::forest() {
    // 64 beats are 16 bars of four, about 37 seconds at this tempo. The chord string, the bar loop
    // and the melody must all fill exactly that.
    Sequencer s(R, 104, 64);
    // One generator serves the strum, the drums and the flute in call order, so an extra draw
    // anywhere changes every later value in this loop.
    NoiseGenerator human(1001);
    const int flute = s.addTrack(
        [](float p, float hold) { return Instruments::flute(Instruments::midiToHz(p), hold, R, 7); }, 0.34f, 0.35f);
    const int guitar = s.addTrack(
        [](float p, float hold) {
            return Instruments::pluck(Instruments::midiToHz(p), hold, R, 0.55f, 2.2f, uint32_t(p) * 13);
        },
        0.16f, 0.25f);
    const int bass = s.addTrack(
        [](float p, float hold) { return Instruments::bass(Instruments::midiToHz(p), hold, R); }, 0.42f, 0.05f);
    const int kick = s.addTrack([](float, float) { return Instruments::kick(R); }, 0.5f, 0.05f, false);
    const int brush = s.addTrack([](float, float) { return Instruments::snare(R, true); }, 0.22f, 0.3f, false);
    const int shaker = s.addTrack([](float, float) { return Instruments::shaker(R, 5); }, 0.14f, 0.1f, false);

    // One letter a bar, 16 in all. guitarChord() and rootOf both treat any other letter as C, so a
    // new chord needs an entry in each.
    const std::string chords = "GDECGDCDECGDECDG";  // E = E minor
    const int roots[] = {43, 38, 40, 36};           // G D E C, an octave down
    auto rootOf = [&](char c) { return c == 'G' ? roots[0] : c == 'D' ? roots[1] : c == 'E' ? roots[2] : roots[3]; };
    for (int bar = 0; bar < 16; ++bar) {
        const float b0 = float(bar) * 4;
        const char c = chords[size_t(bar)];
        const auto& strings = guitarChord(c);
        // Down, down-up, up-down-up: the strum of a campfire song.
        const float strums[] = {0, 1, 1.5f, 2.5f, 3, 3.5f};
        const bool down[] = {true, true, false, false, true, false};
        for (int k = 0; k < 6; ++k) {
            const float at = b0 + strums[k] + human.range(-0.01f, 0.01f);
            // Each strum rings until the next one is due, and the last until the bar ends: the
            // third lasts 2.5 - 1.5 = 1 beat, the sixth 4 - 3.5 = 0.5.
            const float len = (k + 1 < 6 ? strums[k + 1] : 4.0f) - strums[k];
            const float vel = (down[k] ? 1.0f : 0.6f) * human.range(0.85f, 1.0f);
            for (size_t i = 0; i < strings.size(); ++i) {
                // An upstroke starts at the highest string and stops after four, so on a
                // six-string chord it plays 5, 4, 3, 2. Each string follows the one before by
                // 0.025 beat, about 14 ms, which makes it a strum and not a block chord.
                const size_t str = down[k] ? i : strings.size() - 1 - i;
                if (!down[k] && i > 3) break;
                s.note(guitar, at + float(i) * 0.025f, len, float(strings[str]), vel);
            }
        }
        const int root = rootOf(c);
        // Seven semitones up is the fifth and twelve the octave: in a G bar the bass plays 43, 43,
        // 50, 55.
        const int fifth = root + 7;
        s.note(bass, b0, 1.4f, float(root));
        s.note(bass, b0 + 1.5f, 0.45f, float(root));
        s.note(bass, b0 + 2, 0.9f, float(fifth));
        s.note(bass, b0 + 3, 0.9f, float(root + 12));
        s.hit(kick, b0);
        s.hit(kick, b0 + 2);
        if (bar % 4 == 3) s.hit(kick, b0 + 2.5f, 0.7f);
        s.hit(brush, b0 + 1, human.range(0.85f, 1.0f));
        s.hit(brush, b0 + 3, human.range(0.85f, 1.0f));
        for (int e = 0; e < 8; ++e)
            s.hit(shaker, b0 + float(e) * 0.5f, (e % 2 ? 1.0f : 0.55f) * human.range(0.8f, 1.0f));
    }
    // Each row is one bar and its lengths add up to 4. tune() only sums lengths, so a row that is
    // off by half a beat pushes all later rows off the chords.
    play(s, flute,
         tune("B4:.5 D5:.5 G5:1.5 F#5:.5 E5:.5 D5:.5 "
              "A4:1 D5:.5 E5:.5 F#5:2 "
              "G5:.5 F#5:.5 E5:1 B4:1 E5:1 "
              "C5:.5 D5:.5 E5:1 G5:1 E5:1 "
              "D5:.5 G5:.5 B5:1.5 A5:.5 G5:1 "
              "F#5:1 A5:1 D5:2 "
              "E5:.5 F#5:.5 G5:1 E5:1 C5:1 "
              "D5:1.5 E5:.5 F#5:1 A5:1 "
              "B5:1.5 A5:.5 G5:1 E5:1 "
              "G5:1.5 E5:.5 C5:1 E5:1 "
              "D5:1 G5:1 B5:1 D6:1 "
              "A5:2 F#5:1 r:1 "
              "G5:.5 A5:.5 B5:1 E6:1.5 D6:.5 "
              "C6:1 B5:.5 A5:.5 G5:1 E5:1 "
              "F#5:1 G5:.5 A5:.5 D5:1 F#5:1 "
              "G5:3 r:1"),
         human);
    return master(s.render({0.78f, 0.4f, 0.22f}));
}

// D major and B minor, 88 beats a minute: icy bells, a music-box ostinato, a soft pad, sub bass,
// sleigh bells and a gentle half-time beat.
std::vector<float> MusicLoops::snow() {
    Sequencer s(R, 88, 64);
    NoiseGenerator human(2002);
    // Chord pads: pitch codes 0..5 name the chords below.
    static const std::vector<std::vector<int>> chordNotes{{59, 62, 66}, {55, 59, 62}, {57, 62, 66},
                                                          {57, 61, 64}, {55, 59, 64}, {54, 57, 61}};  // Bm G D A Em F#m
    const int bells = s.addTrack(
        [](float p, float) { return Instruments::bell(Instruments::midiToHz(p), 0, R, 3.5f, 1.6f, 1.4f); }, 0.3f, 0.55f,
        false);
    const int box = s.addTrack(
        [](float p, float) { return Instruments::bell(Instruments::midiToHz(p), 0, R, 2.0f, 0.6f, 0.7f); }, 0.12f, 0.5f,
        false);
    const int pad = s.addTrack(
        [](float code, float hold) {
            // The pitch here is an index into chordNotes, so one note on this track sounds a whole
            // chord. It must be a whole number from 0 to 5.
            std::vector<float> hz;
            for (int m : chordNotes[size_t(code)]) hz.push_back(Instruments::midiToHz(float(m)));
            return Instruments::pad(hz, hold, R, 0.6f);
        },
        0.16f, 0.5f);
    const int bass = s.addTrack(
        [](float p, float hold) { return Instruments::bass(Instruments::midiToHz(p), hold, R); }, 0.38f, 0.1f);
    const int kick = s.addTrack([](float, float) { return Instruments::kick(R); }, 0.4f, 0.1f, false);
    const int brush = s.addTrack([](float, float) { return Instruments::snare(R, true); }, 0.2f, 0.5f, false);
    const int sleigh = s.addTrack([](float, float) { return Instruments::jingle(R, 9); }, 0.1f, 0.3f, false);

    const int progression[16] = {0, 1, 2, 3, 0, 1, 4, 3, 1, 3, 5, 0, 1, 3, 2, 2};
    // Kept apart from chordNotes because the lowest pad note is not always the root: D is voiced
    // 57, 62, 66 with A at the bottom, while its root here is 38.
    const int rootNotes[6] = {35, 31, 38, 33, 40, 42};  // B1 G1 D2 A1 E2 F#2
    for (int bar = 0; bar < 16; ++bar) {
        const float b0 = float(bar) * 4;
        const int chord = progression[bar];
        s.note(pad, b0, 3.9f, float(chord));
        const int root = rootNotes[chord];
        s.note(bass, b0, 1.9f, float(root));
        // The second half of the bar rises an octave in even bars and a fifth in odd ones: B goes
        // from 35 to 47 in bar 0, G from 31 to 38 in bar 1.
        s.note(bass, b0 + 2, 1.9f, float(root + (bar % 2 ? 7 : 12)));
        // The music box walks the chord up and down in eighth notes, an octave above the pad.
        const auto& tones = chordNotes[size_t(chord)];
        // Positions in the chord, so each chord needs three notes. Bar 0 gives 71 74 78 74 71 78
        // 74 78.
        const int walk[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e)
            s.note(box, b0 + float(e) * 0.5f, 0.5f, float(tones[size_t(walk[e])] + 12), e % 2 ? 0.7f : 1.0f);
        s.hit(kick, b0);
        s.hit(kick, b0 + 2.5f, 0.6f);
        s.hit(brush, b0 + 2, human.range(0.85f, 1.0f));
        for (int e = 0; e < 8; ++e)
            s.hit(sleigh, b0 + float(e) * 0.5f, (e % 2 ? 0.5f : 1.0f) * human.range(0.8f, 1.0f));
    }
    play(s, bells,
         tune("F#5:1 B5:1 D6:1 C#6:1 "
              "B5:2 G5:1 A5:1 "
              "F#5:1.5 E5:.5 D5:1 F#5:1 "
              "E5:3 r:1 "
              "F#5:1 B5:1 D6:1 E6:1 "
              "F#6:1.5 E6:.5 D6:1 B5:1 "
              "G5:1 B5:1 E6:1 D6:.5 C#6:.5 "
              "C#6:2 A5:2 "
              "D6:1 B5:1 G5:1 B5:1 "
              "C#6:1 E6:1 A6:2 "
              "F#6:1 E6:.5 C#6:.5 A5:2 "
              "B5:3 r:1 "
              "D6:1 E6:1 F#6:1 G6:1 "
              "A6:1.5 G6:.5 F#6:1 E6:1 "
              "F#6:1 D6:1 A5:1 D6:1 "
              "D6:3 r:1"),
         human);
    return master(s.render({0.86f, 0.3f, 0.32f}));
}

// E with a raised third (a Phrygian dominant mode), 96 beats a minute: a plucked lute melody, a
// lute bass, a drone pad, goblet drums in the classic four-beat pattern, and jingles.
std::vector<float> MusicLoops::desert() {
    Sequencer s(R, 96, 64);
    NoiseGenerator human(3003);
    // Each pair is a root and the fifth above it, with no third; the melody's G sharp supplies the
    // raised third over E.
    static const std::vector<std::vector<int>> drones{{40, 47}, {41, 48}, {38, 45}, {45, 52}, {43, 50}};  // E F Dm Am G
    const int oud = s.addTrack(
        [](float p, float hold) {
            return Instruments::pluck(Instruments::midiToHz(p), hold, R, 0.7f, 1.1f, uint32_t(p) * 7 + 1);
        },
        0.6f, 0.3f);
    const int lowOud = s.addTrack(
        [](float p, float hold) {
            return Instruments::pluck(Instruments::midiToHz(p), hold, R, 0.45f, 1.5f, uint32_t(p) * 5 + 3);
        },
        0.28f, 0.1f);
    const int drone = s.addTrack(
        [](float code, float hold) {
            std::vector<float> hz;
            for (int m : drones[size_t(code)]) hz.push_back(Instruments::midiToHz(float(m)));
            return Instruments::pad(hz, hold, R, 0.45f);
        },
        0.08f, 0.3f);
    const int doum = s.addTrack([](float, float) { return Instruments::doum(R); }, 0.24f, 0.1f, false);
    const int tek = s.addTrack([](float, float) { return Instruments::tek(R, 17); }, 0.3f, 0.2f, false);
    const int jingles = s.addTrack([](float, float) { return Instruments::jingle(R, 19); }, 0.08f, 0.2f, false);
    const int clap = s.addTrack([](float, float) { return Instruments::clap(R, 23); }, 0.16f, 0.4f, false);

    const int progression[16] = {0, 0, 1, 0, 0, 2, 1, 0, 3, 4, 1, 0, 3, 4, 1, 0};
    for (int bar = 0; bar < 16; ++bar) {
        const float b0 = float(bar) * 4;
        const int chord = progression[bar];
        s.note(drone, b0, 3.95f, float(chord));
        // Taken an octave below the drone, then raised again by 12 and 19, so the lute doubles the
        // drone's two notes: in an E bar 28 gives 40, 40 and 47.
        const int root = drones[size_t(chord)][0] - 12;
        s.note(lowOud, b0, 1.4f, float(root + 12));
        s.note(lowOud, b0 + 2, 0.9f, float(root + 12));
        s.note(lowOud, b0 + 3, 0.9f, float(root + 19));
        // Doum tek - tek doum - tek -: the four-beat goblet-drum pattern, with quiet fills.
        s.hit(doum, b0);
        s.hit(tek, b0 + 0.5f, 0.9f);
        s.hit(tek, b0 + 1.5f, 0.9f);
        s.hit(doum, b0 + 2);
        s.hit(tek, b0 + 3, 0.9f);
        s.hit(tek, b0 + 2.5f, 0.35f);
        s.hit(tek, b0 + 3.5f, 0.4f);
        if (bar % 2) s.hit(tek, b0 + 3.75f, 0.3f);
        for (int e = 0; e < 8; ++e)
            s.hit(jingles, b0 + float(e) * 0.5f, (e % 2 ? 1.0f : 0.5f) * human.range(0.8f, 1.0f));
        // Claps join on the second and fourth beats from bar 8, which is beat 32 and 20 seconds
        // in, as the Am G F E descent begins.
        if (bar >= 8) {
            s.hit(clap, b0 + 1);
            s.hit(clap, b0 + 3);
        }
    }
    // Full legato: each pluck is held right up to the next note, without the 5 percent gap of the
    // other two melodies.
    play(s, oud,
         tune("E4:.5 F4:.5 G#4:1 A4:.5 G#4:.5 F4:.5 E4:.5 "
              "B4:1 A4:.5 G#4:.5 F4:1 E4:1 "
              "F4:.5 G#4:.5 A4:1 C5:1 B4:.5 A4:.5 "
              "G#4:2 F4:.5 E4:1.5 "
              "E5:1 D5:.5 C5:.5 B4:1 A4:.5 G#4:.5 "
              "A4:1 F4:.5 A4:.5 D5:2 "
              "C5:.5 B4:.5 A4:.5 G#4:.5 A4:1 F4:1 "
              "E4:3 r:1 "
              "A4:.5 B4:.5 C5:1 E5:1 D5:.5 C5:.5 "
              "B4:1 D5:1 G4:1 B4:1 "
              "A4:.5 C5:.5 F5:1 E5:.5 D5:.5 C5:1 "
              "B4:1.5 C5:.5 B4:.5 A4:.5 G#4:1 "
              "E5:1 F5:.5 E5:.5 D5:1 C5:1 "
              "D5:1 C5:.5 B4:.5 G4:2 "
              "A4:1 G#4:.5 A4:.5 C5:1 B4:.5 A4:.5 "
              "G#4:1 F4:.5 E4:2.5"),
         human, 1.0f);
    return master(s.render({0.8f, 0.45f, 0.2f}));
}

}  // namespace game
