#pragma once
// Measurements of a sound, for checking synthesized clips without listening: levels, clipping,
// DC offset, the jump at a loop's seam and where the energy sits in the spectrum.
#include <cstddef>
#include <vector>

namespace engine {

namespace SoundAnalysis {

struct Levels {
    float peak = 0;
    float rms = 0;
    float dc = 0;           // mean value
    size_t clipped = 0;     // samples at or beyond full scale
    float meanStep = 0;     // mean |x[i+1] - x[i]|
    float largestStep = 0;  // max |x[i+1] - x[i]| inside the sound
    float seamStep = 0;     // |x[0] - x[last]|: the step a loop takes at its seam
};
Levels levels(const std::vector<float>& s);
// For a loop: the step across its seam over the largest step within `window` samples on
// either side of it. Above 1 the seam jumps more than the sound does around it: a click.
float seamRatio(const std::vector<float>& loop, size_t window);

// Share of the energy between `loHz` and `hiHz`, from an averaged spectrum.
float bandShare(const std::vector<float>& s, int sampleRate, float loHz, float hiHz);
// The energy-weighted mean frequency.
float centroid(const std::vector<float>& s, int sampleRate);
// The averaged power spectrum (Hann windows of `size`, a power of two), bins 0..size/2.
std::vector<float> spectrum(const std::vector<float>& s, size_t size = 4096);

}  // namespace SoundAnalysis

}  // namespace engine
