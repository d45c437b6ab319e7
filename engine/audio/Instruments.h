#pragma once
// Synthesized instruments: each renders one note (or one drum hit) into a new buffer at a sample
// rate, starting at full level and ending in silence. Tuned notes take a frequency in hertz and
// the time the note is held; the buffer runs on for the note's natural release.
#include <cstdint>
#include <vector>

namespace engine {

namespace Instruments {

using Buffer = std::vector<float>;

// A plucked string (guitar, oud): `brightness` 0..1, `ring` seconds to fade by 60 dB.
Buffer pluck(float hz, float hold, int rate, float brightness, float ring, uint32_t seed);
// A struck metal bar or bell: frequency modulation with a fading index.
Buffer bell(float hz, float hold, int rate, float ratio, float index, float ring);
// A breathy flute-like lead with a delayed vibrato.
Buffer flute(float hz, float hold, int rate, uint32_t seed);
// A warm, slowly opening pad of detuned saws playing every frequency of a chord.
Buffer pad(const std::vector<float>& chordHz, float hold, int rate, float brightness);
// A round synthesized bass with a short filter pluck.
Buffer bass(float hz, float hold, int rate);

Buffer kick(int rate);
Buffer snare(int rate, bool brushed);
Buffer hat(int rate, bool open, uint32_t seed);
Buffer shaker(int rate, uint32_t seed);
// Goblet drum: the deep centre stroke and the sharp rim stroke.
Buffer doum(int rate);
Buffer tek(int rate, uint32_t seed);
// A bunch of small bells shaken once.
Buffer jingle(int rate, uint32_t seed);
Buffer clap(int rate, uint32_t seed);

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiToHz(float note);

}  // namespace Instruments

}  // namespace engine
