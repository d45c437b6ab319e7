#pragma once
// Helpers that shape synthesized sounds: levels, fades, DC removal and seamless loops.
#include <cstddef>
#include <vector>

namespace engine {

namespace SoundTools {

// Scales so that the largest magnitude is `peak` (silence stays silent).
void normalize(std::vector<float>& s, float peak);
void scale(std::vector<float>& s, float gain);
void fadeIn(std::vector<float>& s, float seconds, int sampleRate);
void fadeOut(std::vector<float>& s, float seconds, int sampleRate);
// Removes the mean and very low frequencies (below about `cutoffHz`).
void removeDc(std::vector<float>& s, float cutoffHz, int sampleRate);
// The same for a loop: the filter runs around the loop, so the seam stays continuous.
void removeDcLoop(std::vector<float>& loop, float cutoffHz, int sampleRate);
// `s` holds a loop of `loopFrames` followed by at least `fadeFrames` more; the extra is
// cross-faded (equal power) into the start, so the end joins the start seamlessly.
void closeLoop(std::vector<float>& s, size_t loopFrames, size_t fadeFrames);
// Adds `src` × gain into `dst` at `offset`; what passes the end wraps to the start.
void addCircular(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain);
// Adds `src` × gain into `dst` at `offset`; what passes the end is dropped.
void add(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain);
// A gentle saturation: magnitudes above `threshold` bend smoothly toward `ceiling` and never
// reach it.
void softLimit(std::vector<float>& s, float threshold, float ceiling = 1);
// Scales to a loudness (RMS), then bends any peak above `ceiling` × 0.8 softly under `ceiling`.
void normalizeLoudness(std::vector<float>& s, float rms, float ceiling);

}  // namespace SoundTools

}  // namespace engine
