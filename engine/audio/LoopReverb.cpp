/*
 * Adds a reverb tail to a loop by running its send through a bank of delay lines at half the
 * sample rate. The send is averaged down in pairs, and its end is first run through the tank with
 * the output discarded. The whole loop then goes through the same tank, which still holds that
 * tail, and the result is interpolated back up into the loop. The two runs must share one Tank and
 * keep this order.
 */
#include "engine/audio/LoopReverb.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The delay lines live in one block and the filter states in locals: the mixing loop then keeps
// everything in registers instead of reloading it after every store (a float store could alias
// any float member).
struct Tank {
    static constexpr int kCombs = 4, kPasses = 2;
    std::vector<float> memory;
    float* comb[kCombs];
    size_t combLength[kCombs];
    size_t combAt[kCombs] = {};
    float store[kCombs] = {};
    float* pass[kPasses];
    size_t passLength[kPasses];
    size_t passAt[kPasses] = {};

    // Measures the lines before allocating, then hands out consecutive stretches of the block. The
    // pointers refer into `memory`, so it must not be resized later, and a copied Tank would point
    // into the old block.
    Tank(const int (&combs)[kCombs], const int (&passes)[kPasses], float scale) {
        size_t total = 0;
        // A line needs at least one sample: with length 0 the wrap test after the increment would
        // never match and the index would run off the block.
        for (int i = 0; i < kCombs; ++i) total += combLength[i] = std::max<size_t>(1, size_t(float(combs[i]) * scale));
        for (int i = 0; i < kPasses; ++i)
            total += passLength[i] = std::max<size_t>(1, size_t(float(passes[i]) * scale));
        memory.assign(total, 0.0f);
        float* at = memory.data();
        for (int i = 0; i < kCombs; ++i) {
            comb[i] = at;
            at += combLength[i];
        }
        for (int i = 0; i < kPasses; ++i) {
            pass[i] = at;
            at += passLength[i];
        }
    }

    // Runs `count` input samples through the tank; `out` may be null (warming up).
    void run(const float* in, size_t count, float* out, float feedback, float damp, float wet) {
        float s0 = store[0], s1 = store[1], s2 = store[2], s3 = store[3];
        float* const c0 = comb[0];
        float* const c1 = comb[1];
        float* const c2 = comb[2];
        float* const c3 = comb[3];
        float* const p0 = pass[0];
        float* const p1 = pass[1];
        size_t a0 = combAt[0], a1 = combAt[1], a2 = combAt[2], a3 = combAt[3], b0 = passAt[0], b1 = passAt[1];
        const float keep = 1 - damp;
        for (size_t j = 0; j < count; ++j) {
            const float x = in[j] * 0.25f;
            // Read before the slot is overwritten, so a comb's output is the sample from one full
            // line length ago.
            const float o0 = c0[a0], o1 = c1[a1], o2 = c2[a2], o3 = c3[a3];
            // A one-pole low-pass inside the feedback path, so highs fade faster with every trip.
            // A damp of 0 passes the echo unchanged; at 1 a tank that starts silent gets no
            // feedback at all.
            s0 = o0 * keep + s0 * damp;
            s1 = o1 * keep + s1 * damp;
            s2 = o2 * keep + s2 * damp;
            s3 = o3 * keep + s3 * damp;
            c0[a0] = x + s0 * feedback;
            c1[a1] = x + s1 * feedback;
            c2[a2] = x + s2 * feedback;
            c3[a3] = x + s3 * feedback;
            if (++a0 == combLength[0]) a0 = 0;
            if (++a1 == combLength[1]) a1 = 0;
            if (++a2 == combLength[2]) a2 = 0;
            if (++a3 == combLength[3]) a3 = 0;
            float sum = o0 + o1 + o2 + o3;
            const float d0 = p0[b0];
            // Must store the incoming sum before it is replaced below. A single 1 leaves this
            // stage as -1 at once, then 1, 0.5, 0.25 at multiples of the line length, which
            // thickens the echoes.
            p0[b0] = sum + d0 * 0.5f;
            sum = d0 - sum;
            if (++b0 == passLength[0]) b0 = 0;
            const float d1 = p1[b1];
            p1[b1] = sum + d1 * 0.5f;
            sum = d1 - sum;
            if (++b1 == passLength[1]) b1 = 0;
            if (out) out[j] = sum * wet;
        }
        // Written back so that the next run carries on from this tail.
        store[0] = s0;
        store[1] = s1;
        store[2] = s2;
        store[3] = s3;
        combAt[0] = a0;
        combAt[1] = a1;
        combAt[2] = a2;
        combAt[3] = a3;
        passAt[0] = b0;
        passAt[1] = b1;
    }
};

}  // namespace

void LoopReverb::apply(std::vector<float>& loop, const std::vector<float>& send, int sampleRate, const Settings& s) {
    const size_t n = std::min(loop.size(), send.size());
    if (n < 4) return;
    // The tail is dark and diffuse: it runs at half the sample rate, which halves the cost.
    const size_t half = n / 2;
    const float rate = float(sampleRate) / 2;
    // The lengths are in samples at 44100 Hz, and scaling keeps their times. A 44100 Hz loop runs
    // at 22050, so the scale is 0.5 and 1116 becomes 558.
    const float scale = rate / 44100.0f;
    const int combLengths[4] = {1116, 1277, 1422, 1557};
    const int passLengths[2] = {556, 341};
    Tank tank(combLengths, passLengths, scale);
    // Held below 1, otherwise the tail would never die and the logarithm below would reach zero.
    const float feedback = std::clamp(s.roomSize, 0.0f, 0.95f);
    const float damp = std::clamp(s.damping, 0.0f, 1.0f);
    std::vector<float> input(half);
    for (size_t j = 0; j < half; ++j) input[j] = 0.5f * (send[2 * j] + send[2 * j + 1]);
    // Long enough for the tail to fade by about 60 dB.
    const float combSeconds = 1557.0f / 44100.0f;
    // A trip through the longest comb takes 35 ms and multiplies by the feedback; 6.9 is about ln
    // 1000. At 0.8 that is 31 trips, or 1.09 s.
    const float tail = feedback > 0 ? combSeconds * 6.9f / -std::log(feedback) : 0.0f;
    // A loop shorter than its tail is warmed up on one full pass.
    const size_t warm = std::min(half, size_t(tail * rate));
    tank.run(input.data() + (half - warm), warm, nullptr, feedback, damp, s.wet);
    std::vector<float> wet(half);
    tank.run(input.data(), half, wet.data(), feedback, damp, s.wet);
    for (size_t j = 0; j < half; ++j) {
        // After the last sample comes the first, because the output is a loop too.
        const float next = wet[j + 1 < half ? j + 1 : 0];
        loop[2 * j] += wet[j];
        loop[2 * j + 1] += 0.5f * (wet[j] + next);
    }
    // Pairs leave out the last sample of an odd length: with 5 samples, loop[4] gets the midpoint
    // between wet[1] and wet[0].
    if (n % 2) loop[n - 1] += 0.5f * (wet[half - 1] + wet[0]);
}

}  // namespace engine
