/*
 * Shapes sample buffers in place, apart from the two adders, which mix a source into a destination
 * through mixInto. The DC removers share blockRun, which carries the filter state in x1 and y1 so
 * that a caller can run it over one range and continue on another. Loudness normalization chains
 * scale and softLimit.
 */
#include "engine/audio/SoundTools.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void SoundTools::normalize(std::vector<float>& s, float peak) {
    float hi = 0, lo = 0;
    for (float v : s) {
        hi = v > hi ? v : hi;
        lo = v < lo ? v : lo;
    }
    // Takes the larger side of an asymmetric wave: samples from -0.5 to 0.25 with a peak of 0.9
    // get a gain of 1.8.
    const float m = std::max(hi, -lo);
    if (m > 1e-9f) scale(s, peak / m);
}

void SoundTools::scale(std::vector<float>& s, float gain) {
    for (float& v : s) v *= gain;
}

void SoundTools::fadeIn(std::vector<float>& s, float seconds, int sampleRate) {
    // A fade longer than the sound is cut to its length. Four frames get gains 0, 0.25, 0.5 and
    // 0.75, so full level arrives on the first sample after the fade.
    const size_t n = std::min(s.size(), size_t(seconds * float(sampleRate)));
    for (size_t i = 0; i < n; ++i) s[i] *= float(i) / float(n);
}

void SoundTools::fadeOut(std::vector<float>& s, float seconds, int sampleRate) {
    const size_t n = std::min(s.size(), size_t(seconds * float(sampleRate)));
    // Counts back from the end, so the very last sample becomes zero.
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= float(i) / float(n);
}

namespace {

// dst[k] += src[k] × gain, four samples at a time (the compiler keeps this in vector registers).
void mixInto(float* dst, const float* src, size_t n, float gain) {
    typedef float Lane __attribute__((vector_size(16)));
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        Lane d, s;
        // memcpy allows any offset, where a direct vector access would need 16-byte alignment.
        std::memcpy(&d, dst + k, sizeof d);
        std::memcpy(&s, src + k, sizeof s);
        d += s * gain;
        std::memcpy(dst + k, &d, sizeof d);
    }
    for (; k < n; ++k) dst[k] += src[k] * gain;
}

// One-pole high-pass (DC blocker) coefficient for a cutoff.
float blockerCoefficient(float cutoffHz, int sampleRate) {
    // For example, 25 Hz at 44100 gives about 0.9964; a lower cutoff moves r closer to 1 and makes
    // the filter settle more slowly.
    return std::exp(-2 * 3.14159265f * cutoffHz / float(sampleRate));
}

// The DC blocker y[i] = x[i] - x[i-1] + r·y[i-1] over s[from..to), in place, carrying its state.
// Four outputs at a time from one step of the recursion: the chain of dependent multiplies is a
// quarter as long, which is what limits a filter like this.
void blockRun(float* s, size_t from, size_t to, float r, float& x1, float& y1, bool write) {
    const float r2 = r * r, r3 = r2 * r, r4 = r3 * r;
    size_t i = from;
    for (; i + 4 <= to; i += 4) {
        // All four differences, and the raw s[i + 3] kept in x1, must be read before the writes
        // below replace the inputs.
        const float d0 = s[i] - x1, d1 = s[i + 1] - s[i], d2 = s[i + 2] - s[i + 1], d3 = s[i + 3] - s[i + 2];
        x1 = s[i + 3];
        const float y0 = d0 + r * y1;
        // The recursion unrolled, with each output written in terms of the differences and the y1
        // from before this group; y1 may therefore change only after o3 is computed.
        const float ya = d1 + r * d0, yb = d2 + r * d1 + r2 * d0, yc = d3 + r * d2 + r2 * d1 + r3 * d0;
        const float o1 = ya + r2 * y1, o2 = yb + r3 * y1, o3 = yc + r4 * y1;
        if (write) {
            s[i] = y0;
            s[i + 1] = o1;
            s[i + 2] = o2;
            s[i + 3] = o3;
        }
        y1 = o3;
    }
    for (; i < to; ++i) {
        const float y = s[i] - x1 + r * y1;
        x1 = s[i];
        y1 = y;
        if (write) s[i] = y;
    }
}

}  // namespace

void SoundTools::removeDc(std::vector<float>& s, float cutoffHz, int sampleRate) {
    if (s.empty()) return;
    double mean = 0;
    for (float v : s) mean += v;
    mean /= double(s.size());
    // Without this, a constant offset c would pass the filter as a slowly decaying c, c·r, c·r² at
    // the start.
    for (float& v : s) v -= float(mean);
    float x1 = 0, y1 = 0;
    blockRun(s.data(), 0, s.size(), blockerCoefficient(cutoffHz, sampleRate), x1, y1, true);
}

void SoundTools::removeDcLoop(std::vector<float>& loop, float cutoffHz, int sampleRate) {
    if (loop.empty()) return;
    double mean = 0;
    for (float v : loop) mean += v;
    mean /= double(loop.size());
    for (float& v : loop) v -= float(mean);
    const float r = blockerCoefficient(cutoffHz, sampleRate);
    // Warm the filter up on the loop's end, then filter the loop once from its start.
    const size_t n = loop.size();
    // Two seconds, or the whole loop if it is shorter.
    const size_t warm = std::min(n, size_t(sampleRate) * 2);
    float x1 = 0, y1 = 0;
    // Only the state advances here; writing would filter the loop's end twice. Afterwards x1 holds
    // the last sample, so the next pass begins with the true step across the seam.
    blockRun(loop.data(), n - warm, n, r, x1, y1, false);
    blockRun(loop.data(), 0, n, r, x1, y1, true);
}

void SoundTools::closeLoop(std::vector<float>& s, size_t loopFrames, size_t fadeFrames) {
    // Limits the fade to the extra frames present; with none, the start is left as it is.
    fadeFrames = std::min({fadeFrames, loopFrames, s.size() > loopFrames ? s.size() - loopFrames : 0});
    for (size_t i = 0; i < fadeFrames; ++i) {
        const float t = (float(i) + 0.5f) / float(fadeFrames);
        // The squares of the two gains sum to 1. At i = 0 the tail dominates, so the new start
        // carries on from frame loopFrames - 1.
        const float in = std::sin(t * 1.5707963f), out = std::cos(t * 1.5707963f);
        s[i] = s[i] * in + s[loopFrames + i] * out;
    }
    s.resize(loopFrames);
}

void SoundTools::addCircular(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
    const size_t n = dst.size();
    if (n == 0) return;
    size_t at = offset % n;
    size_t i = 0;
    while (i < src.size()) {
        // A source longer than the loop goes round repeatedly: n = 100, offset 90 and 250 samples
        // give runs of 10, 100, 100 and 40.
        const size_t run = std::min(src.size() - i, n - at);
        mixInto(dst.data() + at, src.data() + i, run, gain);
        i += run;
        at = 0;
    }
}

void SoundTools::add(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
    if (offset >= dst.size()) return;
    const size_t run = std::min(src.size(), dst.size() - offset);
    mixInto(dst.data() + offset, src.data(), run, gain);
}

void SoundTools::softLimit(std::vector<float>& s, float threshold, float ceiling) {
    const float head = ceiling - threshold;
    if (head <= 0) return;
    for (float& v : s) {
        const float a = std::abs(v);
        if (a <= threshold) continue;
        // The curve leaves the threshold with slope 1, so there is no corner. With threshold 0.8
        // and ceiling 1, an input of 1.0 gives over = 1 and comes out at 0.9.
        const float over = (a - threshold) / head;
        v = std::copysign(threshold + head * (over / (1 + over)), v);
    }
}

void SoundTools::normalizeLoudness(std::vector<float>& s, float rms, float ceiling) {
    if (s.empty()) return;
    double squares = 0;
    for (float v : s) squares += double(v) * v;
    const double current = std::sqrt(squares / double(s.size()));
    if (current < 1e-9) return;
    scale(s, float(rms / current));
    // Limiting has to follow the gain, which can push peaks past the ceiling; bending them leaves
    // the final RMS somewhat below the target.
    softLimit(s, ceiling * 0.8f, ceiling);
}

}  // namespace engine
