#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/NoiseGenerator.h"
#include "engine/audio/SoundAnalysis.h"
#include "engine/audio/SoundTools.h"

using namespace engine;

namespace {

constexpr int kRate = 8000;

// An offset sine of 400 Hz: 50 whole cycles in 1000 samples, so it loops seamlessly.
std::vector<float> offsetSine(size_t n, float offset) {
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = offset + 0.5f * float(std::sin(2 * 3.14159265358979 * 400 * double(i) / kRate));
    return s;
}

float peakOf(const std::vector<float>& s, size_t from) {
    float p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

}  // namespace

// The offset goes, the tone stays, for odd lengths too (the filter works in blocks of four).
TEST(SoundTools, DcRemovalKeepsTheTone) {
    for (size_t n : {size_t(8000), size_t(8003)}) {
        SCOPED_TRACE(n);
        auto s = offsetSine(n, 0.3f);
        SoundTools::removeDc(s, 20, kRate);
        EXPECT_NEAR(SoundAnalysis::levels(s).dc, 0, 2e-3);
        EXPECT_NEAR(peakOf(s, n / 2), 0.5f, 0.01f);

        auto loop = offsetSine(n - n % 20, -0.4f);
        SoundTools::removeDcLoop(loop, 20, kRate);
        EXPECT_NEAR(SoundAnalysis::levels(loop).dc, 0, 1e-4);
        EXPECT_NEAR(peakOf(loop, 0), 0.5f, 0.01f);
        EXPECT_LE(SoundAnalysis::seamRatio(loop, 40), 1.0f);
    }
}

// The blocker computes four outputs per step of its recursion: it must equal the plain one-pole
// high-pass y[i] = x[i] - x[i-1] + r y[i-1], sample for sample.
TEST(SoundTools, DcRemovalIsTheOnePoleHighPass) {
    NoiseGenerator n(3);
    std::vector<float> s(1003);
    for (float& v : s) v = n.white();
    double mean = 0;
    for (float v : s) mean += v;
    mean /= double(s.size());
    const float r = std::exp(-2 * 3.14159265f * 20 / float(kRate));
    std::vector<float> expected(s.size());
    float x1 = 0, y1 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float x = s[i] - float(mean);
        y1 = expected[i] = x - x1 + r * y1;
        x1 = x;
    }
    SoundTools::removeDc(s, 20, kRate);
    for (size_t i = 0; i < s.size(); ++i) ASSERT_NEAR(s[i], expected[i], 1e-4) << i;
}

// A noise bed cut anywhere clicks at its seam; closed with the cross-fade it joins smoothly.
TEST(SoundTools, CloseLoopJoinsTheEndToTheStart) {
    NoiseGenerator n(7);
    std::vector<float> bed(kRate + kRate / 4);
    float slow = 0;
    for (float& v : bed) v = slow = 0.999f * slow + 0.02f * n.white();  // a slow, rumbling drift
    std::vector<float> cut(bed.begin(), bed.begin() + kRate);
    SoundTools::closeLoop(bed, kRate, kRate / 4);
    ASSERT_EQ(bed.size(), size_t(kRate));
    EXPECT_GT(SoundAnalysis::seamRatio(cut, 40), 1.0f);
    EXPECT_LE(SoundAnalysis::seamRatio(bed, 40), 1.0f);
}
