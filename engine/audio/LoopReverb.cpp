#include "engine/audio/LoopReverb.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Comb {
    std::vector<float> line;
    size_t at = 0;
    float store = 0;
    float process(float in, float feedback, float damp) {
        const float out = line[at];
        store = out * (1 - damp) + store * damp;
        line[at] = in + store * feedback;
        if (++at == line.size()) at = 0;
        return out;
    }
};

struct AllPass {
    std::vector<float> line;
    size_t at = 0;
    float process(float in) {
        const float delayed = line[at];
        const float out = delayed - in;
        line[at] = in + delayed * 0.5f;
        if (++at == line.size()) at = 0;
        return out;
    }
};

}  // namespace

void LoopReverb::apply(std::vector<float>& loop, const std::vector<float>& send, int sampleRate, const Settings& s) {
    const size_t n = std::min(loop.size(), send.size());
    if (n < 4) return;
    // The tail is dark and diffuse: it runs at half the sample rate, which halves the cost.
    const size_t half = n / 2;
    const float rate = float(sampleRate) / 2;
    const float scale = rate / 44100.0f;
    Comb combs[4];
    const int combLengths[4] = {1116, 1277, 1422, 1557};
    for (int i = 0; i < 4; ++i) combs[i].line.assign(size_t(float(combLengths[i]) * scale), 0.0f);
    AllPass passes[2];
    const int passLengths[2] = {556, 341};
    for (int i = 0; i < 2; ++i) passes[i].line.assign(size_t(float(passLengths[i]) * scale), 0.0f);
    const float feedback = std::clamp(s.roomSize, 0.0f, 0.95f);
    const float damp = std::clamp(s.damping, 0.0f, 1.0f);
    auto step = [&](float in) {
        float sum = 0;
        for (Comb& c : combs) sum += c.process(in * 0.25f, feedback, damp);
        for (AllPass& a : passes) sum = a.process(sum);
        return sum;
    };
    auto input = [&](size_t j) { return 0.5f * (send[2 * j] + send[2 * j + 1]); };
    // Long enough for the tail to fade by about 60 dB.
    const float combSeconds = 1557.0f / 44100.0f;
    const float tail = feedback > 0 ? combSeconds * 6.9f / -std::log(feedback) : 0.0f;
    const size_t warm = std::min(half, size_t(tail * rate));
    for (size_t j = half - warm; j < half; ++j) step(input(j));
    std::vector<float> wet(half);
    for (size_t j = 0; j < half; ++j) wet[j] = step(input(j)) * s.wet;
    for (size_t j = 0; j < half; ++j) {
        const float next = wet[j + 1 < half ? j + 1 : 0];
        loop[2 * j] += wet[j];
        loop[2 * j + 1] += 0.5f * (wet[j] + next);
    }
    if (n % 2) loop[n - 1] += 0.5f * (wet[half - 1] + wet[0]);
}

}  // namespace engine
