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
    const float m = std::max(hi, -lo);
    if (m > 1e-9f) scale(s, peak / m);
}

void SoundTools::scale(std::vector<float>& s, float gain) {
    for (float& v : s) v *= gain;
}

void SoundTools::fadeIn(std::vector<float>& s, float seconds, int sampleRate) {
    const size_t n = std::min(s.size(), size_t(seconds * float(sampleRate)));
    for (size_t i = 0; i < n; ++i) s[i] *= float(i) / float(n);
}

void SoundTools::fadeOut(std::vector<float>& s, float seconds, int sampleRate) {
    const size_t n = std::min(s.size(), size_t(seconds * float(sampleRate)));
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= float(i) / float(n);
}

namespace {

// dst[k] += src[k] × gain, four samples at a time (the compiler keeps this in vector registers).
void mixInto(float* dst, const float* src, size_t n, float gain) {
    typedef float Lane __attribute__((vector_size(16)));
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        Lane d, s;
        std::memcpy(&d, dst + k, sizeof d);
        std::memcpy(&s, src + k, sizeof s);
        d += s * gain;
        std::memcpy(dst + k, &d, sizeof d);
    }
    for (; k < n; ++k) dst[k] += src[k] * gain;
}

// One-pole high-pass (DC blocker) coefficient for a cutoff.
float blockerCoefficient(float cutoffHz, int sampleRate) {
    return std::exp(-2 * 3.14159265f * cutoffHz / float(sampleRate));
}

}  // namespace

void SoundTools::removeDc(std::vector<float>& s, float cutoffHz, int sampleRate) {
    if (s.empty()) return;
    double mean = 0;
    for (float v : s) mean += v;
    mean /= double(s.size());
    const float r = blockerCoefficient(cutoffHz, sampleRate);
    float x1 = 0, y1 = 0;
    for (float& v : s) {
        const float x = v - float(mean);
        const float y = x - x1 + r * y1;
        x1 = x;
        y1 = y;
        v = y;
    }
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
    const size_t warm = std::min(n, size_t(sampleRate) * 2);
    float x1 = 0, y1 = 0;
    for (size_t i = n - warm; i < n; ++i) {
        const float y = loop[i] - x1 + r * y1;
        x1 = loop[i];
        y1 = y;
    }
    for (size_t i = 0; i < n; ++i) {
        const float y = loop[i] - x1 + r * y1;
        x1 = loop[i];
        y1 = y;
        loop[i] = y;
    }
}

void SoundTools::closeLoop(std::vector<float>& s, size_t loopFrames, size_t fadeFrames) {
    fadeFrames = std::min({fadeFrames, loopFrames, s.size() > loopFrames ? s.size() - loopFrames : 0});
    for (size_t i = 0; i < fadeFrames; ++i) {
        const float t = (float(i) + 0.5f) / float(fadeFrames);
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
    softLimit(s, ceiling * 0.8f, ceiling);
}

}  // namespace engine
