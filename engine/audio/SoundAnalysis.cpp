/*
 * Measures a buffer in two ways: sample by sample for the levels and the loop seam, and through a
 * power spectrum for bandShare and centroid. Both spectral measures divide by the total power, so
 * loudness and the number of windows summed cancel out. Empty or silent input gives zeros instead
 * of a division by zero.
 */
#include "engine/audio/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace engine {

namespace {

// In-place radix-2 transform, forward and unscaled; the length must be a power of two.
void fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order, which lets the butterflies below work in place: with n
    // = 8, index 1 swaps with 4 and 3 with 6. Testing i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const float ang = -2 * 3.14159265f / float(len);
        const std::complex<float> w(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> wn(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

}  // namespace

SoundAnalysis::Levels SoundAnalysis::levels(const std::vector<float>& s) {
    Levels l;
    if (s.empty()) return l;
    // Summed in doubles, since a long float sum would lose the small contributions.
    double sum = 0, squares = 0, steps = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float v = s[i];
        l.peak = std::max(l.peak, std::abs(v));
        sum += v;
        squares += double(v) * v;
        if (std::abs(v) >= 0.9999f) ++l.clipped;
        if (i + 1 < s.size()) {
            const float step = std::abs(s[i + 1] - v);
            steps += step;
            l.largestStep = std::max(l.largestStep, step);
        }
    }
    l.rms = float(std::sqrt(squares / double(s.size())));
    l.dc = float(sum / double(s.size()));
    l.meanStep = s.size() > 1 ? float(steps / double(s.size() - 1)) : 0;
    l.seamStep = std::abs(s.front() - s.back());
    return l;
}

float SoundAnalysis::seamRatio(const std::vector<float>& loop, size_t window) {
    const size_t n = loop.size();
    if (n < 3) return 0;
    // Capping the window at half the steps keeps both scans in range: n = 101 allows at most 50.
    window = std::clamp<size_t>(window, 1, (n - 1) / 2);
    float around = 0;
    for (size_t i = 0; i < window; ++i) {
        around = std::max(around, std::abs(loop[i + 1] - loop[i]));
        around = std::max(around, std::abs(loop[n - 1 - i] - loop[n - 2 - i]));
    }
    const float seam = std::abs(loop.front() - loop.back());
    // A jump between perfectly flat sides has no finite ratio, so 1e9 stands for it; no jump at
    // all gives 0.
    return around > 0 ? seam / around : (seam > 0 ? 1e9f : 0.0f);
}

std::vector<float> SoundAnalysis::spectrum(const std::vector<float>& s, size_t size) {
    std::vector<float> power(size / 2 + 1, 0.0f);
    std::vector<std::complex<float>> buf(size);
    if (s.empty()) return power;
    if (s.size() < size) {
        // A short sound: one window over all of it, padded with silence.
        for (size_t i = 0; i < s.size(); ++i) {
            const float hann = 0.5f - 0.5f * std::cos(2 * 3.14159265f * float(i) / float(s.size()));
            buf[i] = s[i] * hann;
        }
        fft(buf);
        for (size_t k = 0; k <= size / 2; ++k) power[k] = std::norm(buf[k]);
        return power;
    }
    const size_t windows = std::min<size_t>(16, s.size() / size);
    // Spreads two or more windows from the start of the sound to about its end: 10000 samples with
    // size 4096 give 2 windows, 5904 apart.
    const size_t stride = (s.size() - size) / std::max<size_t>(1, windows - 1);
    for (size_t w = 0; w < windows; ++w) {
        const size_t start = w * stride;
        for (size_t i = 0; i < size; ++i) {
            const float hann = 0.5f - 0.5f * std::cos(2 * 3.14159265f * float(i) / float(size - 1));
            buf[i] = s[start + i] * hann;
        }
        fft(buf);
        for (size_t k = 0; k <= size / 2; ++k) power[k] += std::norm(buf[k]);
    }
    return power;
}

float SoundAnalysis::bandShare(const std::vector<float>& s, int sampleRate, float loHz, float hiHz) {
    const size_t size = 4096;
    const auto p = spectrum(s, size);
    double total = 0, band = 0;
    // Bin 0 holds the constant offset and stays out of both sums.
    for (size_t k = 1; k < p.size(); ++k) {
        const float hz = float(k) * float(sampleRate) / float(size);
        total += p[k];
        // The upper edge is exclusive, so adjoining bands do not count a bin twice.
        if (hz >= loHz && hz < hiHz) band += p[k];
    }
    return total > 0 ? float(band / total) : 0.0f;
}

float SoundAnalysis::centroid(const std::vector<float>& s, int sampleRate) {
    const size_t size = 4096;
    const auto p = spectrum(s, size);
    double total = 0, weighted = 0;
    for (size_t k = 1; k < p.size(); ++k) {
        const double hz = double(k) * sampleRate / double(size);
        total += p[k];
        weighted += p[k] * hz;
    }
    return total > 0 ? float(weighted / total) : 0.0f;
}

}  // namespace engine
