#include "game/sounds/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/Envelope.h"
#include "engine/audio/Instruments.h"
#include "engine/audio/NoiseGenerator.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/SoundTools.h"
#include "engine/audio/StateVariableFilter.h"

namespace game {

using engine::Envelope;
namespace Instruments = engine::Instruments;
using engine::NoiseGenerator;
using engine::Oscillator;
namespace SoundTools = engine::SoundTools;
using engine::StateVariableFilter;
using Buffer = std::vector<float>;

namespace {

constexpr int R = SoundEffects::sampleRate;
constexpr float Rf = float(R);
constexpr float kPi = 3.14159265f;

size_t frames(float seconds) { return size_t(seconds * Rf); }

// A smooth wave that repeats exactly `loopFrames` samples: a few sines with whole cycles per
// loop, so anything it modulates joins seamlessly. Values in -1..1.
class LoopWave {
public:
    LoopWave(size_t loopFrames, std::initializer_list<int> cycles, uint32_t seed) : n_(float(loopFrames)) {
        NoiseGenerator rnd(seed);
        float total = 0;
        for (int c : cycles) {
            const float amp = rnd.range(0.5f, 1.0f) / float(c);
            parts_.push_back({float(c), rnd.uniform01(), amp});
            total += amp;
        }
        for (Part& p : parts_) p.amp /= total;
    }
    float at(size_t i) const {
        float v = 0;
        for (const Part& p : parts_) v += p.amp * Oscillator::fastSin(p.cycles * float(i) / n_ + p.phase);
        return v;
    }

private:
    struct Part {
        float cycles, phase, amp;
    };
    float n_;
    std::vector<Part> parts_;
};

// A continuous loop bed: `make(i)` is called for loop + fade samples in order, then the extra is
// cross-faded into the start.
Buffer loopBed(float seconds, const std::function<float(size_t)>& make) {
    const size_t n = frames(seconds), fade = frames(0.25f);
    Buffer b(n + fade);
    for (size_t i = 0; i < b.size(); ++i) b[i] = make(i);
    SoundTools::closeLoop(b, n, fade);
    return b;
}

// A short burst of filtered noise that rings at `hz`.
Buffer ping(float hz, float q, float decay, float seconds, uint32_t seed, float noiseDecay = 0.0015f) {
    Buffer b(frames(seconds));
    NoiseGenerator n(seed);
    StateVariableFilter f(hz, q, Rf);
    const float d = std::exp(-1.0f / (decay * Rf)), nd = std::exp(-1.0f / (noiseDecay * Rf));
    float env = 1, excite = 1;
    for (float& v : b) {
        v = f.bandpass(n.white() * excite) * env;
        env *= d;
        excite *= nd;
    }
    return b;
}

// A damped sine, for knocks and thumps.
Buffer thump(float hz, float decay, float seconds, float drop = 0) {
    Buffer b(frames(seconds));
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf;
        b[i] = Oscillator::fastSin(phase) * std::exp(-t / decay) * std::min(1.0f, t / 0.0015f);
        phase += hz * (1 + drop * std::exp(-t / 0.02f)) / Rf;
    }
    return b;
}

// A water bubble: a sine chirp rising in pitch under a short bell-shaped swell.
Buffer bubble(float hz, float seconds) {
    Buffer b(frames(seconds));
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / float(b.size());
        b[i] = Oscillator::fastSin(phase) * std::sin(kPi * t) * std::sin(kPi * t);
        phase += hz * (1 + 0.7f * t) / Rf;
    }
    return b;
}

// Sprinkles `count` events round a loop at jittered, evenly spread times.
void scatter(Buffer& loop, int count, float jitterSeconds, NoiseGenerator& rnd,
             const std::function<void(size_t at, int index)>& place) {
    const float spacing = float(loop.size()) / float(count);
    for (int k = 0; k < count; ++k) {
        const float at = float(k) * spacing + rnd.range(-1, 1) * jitterSeconds * Rf;
        place(size_t(std::fmod(at + float(loop.size()), float(loop.size()))), k);
    }
}

Buffer finish(Buffer b, float peak) {
    SoundTools::removeDc(b, 20, R);
    SoundTools::normalize(b, peak);
    SoundTools::fadeOut(b, 0.01f, R);
    return b;
}

// Loops play for long stretches: each at the same moderate loudness, peaks kept under `ceiling`.
Buffer finishLoop(Buffer b, float ceiling) {
    SoundTools::removeDcLoop(b, 20, R);
    SoundTools::normalizeLoudness(b, 0.1f, ceiling);
    return b;
}

}  // namespace

// A soft, short tick with a small falling tone: felt more than heard.
Buffer SoundEffects::buttonClick() {
    Buffer b(frames(0.07f));
    NoiseGenerator n(15);
    StateVariableFilter click(3800, 2.0f, Rf);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf;
        const float hz = 1100 + 600 * std::exp(-t / 0.01f);
        b[i] = click.bandpass(n.white()) * std::exp(-t / 0.003f) * 1.5f +
               Oscillator::fastSin(phase) * std::exp(-t / 0.016f) * 0.6f;
        phase += hz / Rf;
    }
    return finish(b, 0.5f);
}

// A rising "bloop" and a small chime a fifth above it: something opened.
Buffer SoundEffects::popup() {
    Buffer b(frames(0.4f));
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf;
        const float hz = 440 + 440 * (1 - std::exp(-t / 0.03f));
        const float env = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.07f);
        b[i] = env * (Oscillator::fastSin(phase) + 0.2f * Oscillator::fastSin(2 * phase));
        phase += hz / Rf;
    }
    SoundTools::add(b, Instruments::bell(1318.5f, 0.0f, R, 2.0f, 0.8f, 0.28f), frames(0.06f), 0.45f);
    return finish(b, 0.55f);
}

// Two bright notes, B5 then E6, the second ringing out.
Buffer SoundEffects::collectCoin() {
    Buffer b(frames(0.5f));
    StateVariableFilter soften(5000, 0.7f, Rf);
    Oscillator first(987.77f, Rf), second(1318.51f, Rf);
    const size_t split = frames(0.075f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf;
        float v;
        if (i < split) {
            v = (0.5f * first.square() + 0.5f * first.sine()) * std::min(1.0f, t / 0.002f);
        } else {
            const float u = t - 0.075f;
            v = (0.5f * second.square() + 0.5f * second.sine()) * std::exp(-u / 0.14f) *
                std::min(1.0f, u / 0.002f + 0.3f);
        }
        b[i] = soften.lowpass(v);
    }
    return finish(b, 0.5f);
}

// A quick sparkling arpeggio of bell tones up an E major chord.
Buffer SoundEffects::collectGem() {
    Buffer b(frames(1.0f));
    const float notes[] = {1318.5f, 1661.2f, 1975.5f, 2637.0f};
    for (int k = 0; k < 4; ++k)
        SoundTools::add(b, Instruments::bell(notes[k], 0, R, 3.0f, 1.2f, 0.7f), frames(0.055f * float(k)), 0.5f);
    NoiseGenerator n(21);
    StateVariableFilter shimmer(9000, 4.0f, Rf);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf;
        b[i] += shimmer.bandpass(n.white()) * 0.15f * std::exp(-t / 0.25f) *
                (0.6f + 0.4f * Oscillator::fastSin(t * 23));
    }
    return finish(b, 0.5f);
}

// Passing through a gate: a rising breath of air that opens into a soft major chord.
Buffer SoundEffects::entry() {
    Buffer b(frames(1.3f));
    NoiseGenerator n(31);
    StateVariableFilter sweep;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf;
        if (i % 32 == 0) sweep.set(300 + 2600 * std::min(1.0f, t / 0.55f), 1.6f, Rf);
        const float env = std::sin(kPi * std::min(1.0f, t / 0.8f));
        b[i] = sweep.bandpass(n.white()) * env * env * 0.7f;
    }
    for (float hz : {1046.5f, 1318.5f, 1568.0f})
        SoundTools::add(b, Instruments::bell(hz, 0, R, 2.0f, 0.7f, 0.8f), frames(0.4f), 0.3f);
    return finish(b, 0.55f);
}

// Air rushing past during a flip: a band of noise sweeping up and back down.
Buffer SoundEffects::stuntWhoosh() {
    const float length = 0.9f;
    Buffer b(frames(length));
    NoiseGenerator n(41);
    StateVariableFilter band, body;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf, u = t / length;
        const float shape = std::sin(kPi * u);
        if (i % 32 == 0) {
            band.set(250 + 2300 * shape * shape, 1.3f, Rf);
            body.set(180 + 400 * shape, 0.7f, Rf);
        }
        const float w = n.white();
        b[i] = (band.bandpass(w) * 0.9f + body.lowpass(w) * 0.5f) * std::pow(shape, 1.5f);
    }
    return finish(b, 0.65f);
}

// Nitro: a thump, a roaring jet that opens up, a rising turbo whine, then a fading rumble.
Buffer SoundEffects::nitroBurst() {
    const float length = 2.3f;
    Buffer b(frames(length));
    NoiseGenerator n(51);
    StateVariableFilter roar, whineTone;
    Oscillator whine;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf;
        if (i % 32 == 0) {
            const float open = t < 0.35f ? 300 + 4700 * (t / 0.35f) : 5000 - 3800 * std::min(1.0f, (t - 0.35f) / 1.9f);
            roar.set(open, 0.9f, Rf);
            whine.setFrequency(110 + 220 * (1 - std::exp(-t / 0.25f)), Rf);
            whineTone.set(1500, 0.8f, Rf);
        }
        const float env = std::min(1.0f, t / 0.04f) * (t < 1.1f ? 1.0f : std::exp(-(t - 1.1f) / 0.35f));
        const float whineEnv = std::min(1.0f, t / 0.1f) * std::exp(-t / 0.8f);
        b[i] = roar.lowpass(n.white()) * env * 0.9f + whineTone.lowpass(whine.saw()) * whineEnv * 0.35f;
    }
    SoundTools::add(b, thump(62, 0.09f, 0.35f, 1.2f), 0, 0.8f);
    for (int k = 0; k < 14; ++k)
        SoundTools::add(b, ping(n.range(900, 2500), 2.0f, 0.006f, 0.03f, 60 + uint32_t(k)), frames(n.range(0.9f, 2.1f)),
                        n.range(0.15f, 0.35f));
    return finish(b, 0.7f);
}

// A crowd: voices calling out on an open "ah", clapping and a murmur that swells and fades.
Buffer SoundEffects::crowdCheer() {
    const float length = 3.4f;
    Buffer voices(frames(length), 0.0f);
    NoiseGenerator rnd(61);
    struct Voice {
        Oscillator osc;
        float hz, start, end, rise, vibratoRate, phase;
        float env = 0;
    };
    std::vector<Voice> people;
    for (int k = 0; k < 18; ++k) {
        Voice v;
        v.hz = rnd.range(170, 420);
        v.start = rnd.range(0, 0.45f);
        v.end = v.start + rnd.range(1.3f, 2.8f);
        v.rise = rnd.range(0.05f, 0.25f);
        v.vibratoRate = rnd.range(4.5f, 7.0f);
        v.phase = rnd.uniform01();
        people.push_back(v);
    }
    for (size_t i = 0; i < voices.size(); ++i) {
        const float t = float(i) / Rf;
        float sum = 0;
        const bool retune = i % 32 == 0;
        for (Voice& v : people) {
            if (t < v.start || t > v.end) continue;
            if (retune) {
                const float u = (t - v.start) / (v.end - v.start);
                v.env = std::min(1.0f, (t - v.start) / 0.08f) * (1 - u) * (1 - u * 0.3f);
                const float hz = v.hz * (1 + v.rise * std::sin(kPi * std::min(1.0f, u * 2))) *
                                 (1 + 0.012f * Oscillator::fastSin(t * v.vibratoRate + v.phase));
                v.osc.setFrequency(hz, Rf);
            }
            sum += v.osc.saw() * v.env;
        }
        voices[i] = sum;
    }
    // One pair of vowel resonances for all voices together ("aah").
    StateVariableFilter f1(750, 3.0f, Rf), f2(1200, 4.0f, Rf), air(3000, 0.7f, Rf);
    Buffer b(voices.size());
    NoiseGenerator n(62);
    StateVariableFilter murmur(900, 0.6f, Rf);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf;
        const float swell = std::min(1.0f, t / 0.35f) * std::exp(-std::max(0.0f, t - 1.2f) / 0.9f);
        const float v = voices[i] * 0.08f;
        b[i] = f1.bandpass(v) * 1.0f + f2.bandpass(v) * 0.7f + air.lowpass(v) * 0.15f +
               murmur.bandpass(n.pink()) * swell * 0.8f;
    }
    for (int k = 0; k < 70; ++k) {
        const float at = rnd.range(0.15f, 3.0f);
        const float fade = std::exp(-std::max(0.0f, at - 1.4f) / 1.0f);
        SoundTools::add(b, ping(rnd.range(1000, 2600), 1.2f, 0.01f, 0.05f, 70 + uint32_t(k), 0.004f), frames(at),
                        rnd.range(0.3f, 0.7f) * fade);
    }
    SoundTools::fadeOut(b, 0.4f, R);
    return finish(b, 0.6f);
}

// Tyres scraping over grit, with a faint rubber squeal.
Buffer SoundEffects::skid() {
    const float length = 0.9f;
    Buffer b(frames(length));
    NoiseGenerator n(71);
    StateVariableFilter scrape(2200, 0.8f, Rf), grain(40, 0.7f, Rf);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / Rf;
        const float env = std::min(1.0f, t / 0.02f) * (t < 0.45f ? 1.0f : std::exp(-(t - 0.45f) / 0.15f));
        const float roughness = 0.6f + 2.5f * std::abs(grain.lowpass(n.white()));
        const float squeal = Oscillator::fastSin(phase) * 0.18f;
        phase += (820 + 25 * Oscillator::fastSin(t * 13)) / Rf;
        b[i] = (scrape.bandpass(n.white()) * roughness + squeal) * env;
    }
    return finish(b, 0.6f);
}

// The chain running over the sprockets: steady metallic ticks over a faint hiss.
Buffer SoundEffects::chain() {
    NoiseGenerator n(81);
    StateVariableFilter hiss(5500, 1.0f, Rf), whirr(1400, 1.5f, Rf);
    Buffer b = loopBed(2.0f, [&](size_t) {
        const float w = n.white();
        return hiss.bandpass(w) * 0.12f + whirr.bandpass(w) * 0.1f;
    });
    std::vector<Buffer> ticks;
    for (uint32_t k = 0; k < 4; ++k) {
        Buffer t = ping(3300 + 250 * float(k), 8.0f, 0.01f, 0.04f, 90 + k, 0.002f);
        SoundTools::add(t, ping(2100, 6.0f, 0.01f, 0.04f, 95 + k, 0.002f), 0, 0.8f);
        ticks.push_back(t);
    }
    scatter(b, 32, 0.002f, n,
            [&](size_t at, int k) { SoundTools::addCircular(b, ticks[size_t(k) % 4], at, n.range(0.35f, 0.6f)); });
    return finishLoop(b, 0.8f);
}

// Pedalling at a steady cadence: chain ticks, the breath of each push and a soft creak.
Buffer SoundEffects::pedals() {
    const float length = 1.5f;  // two crank turns, four pushes
    NoiseGenerator n(91);
    StateVariableFilter push(900, 1.0f, Rf);
    const size_t loop = frames(length);
    Buffer b = loopBed(length, [&](size_t i) {
        const float cycle = float(i % loop) / float(loop) * 4;
        const float swell = 0.35f + 0.65f * std::pow(0.5f + 0.5f * Oscillator::fastSin(cycle), 2.0f);
        return push.bandpass(n.white()) * swell * 0.5f;
    });
    Buffer tick = ping(4000, 6.0f, 0.005f, 0.02f, 92);
    scatter(b, 36, 0.002f, n, [&](size_t at, int) { SoundTools::addCircular(b, tick, at, n.range(0.15f, 0.3f)); });
    Buffer creak = thump(140, 0.05f, 0.12f);
    SoundTools::add(creak, ping(1600, 3.0f, 0.02f, 0.12f, 93, 0.01f), 0, 0.3f);
    scatter(b, 4, 0.004f, n, [&](size_t at, int) { SoundTools::addCircular(b, creak, at, 0.2f); });
    return finishLoop(b, 0.8f);
}

// Freewheeling: the fast, light ratchet of the hub over the hum of rolling tyres.
Buffer SoundEffects::coasting() {
    NoiseGenerator n(101);
    StateVariableFilter hum(600, 0.8f, Rf);
    Buffer b = loopBed(2.0f, [&](size_t) { return hum.bandpass(n.pink()) * 0.8f; });
    Buffer click = ping(5500, 5.0f, 0.0025f, 0.012f, 102);
    SoundTools::add(click, ping(3000, 4.0f, 0.002f, 0.012f, 103), 0, 0.5f);
    scatter(b, 56, 0.0008f, n, [&](size_t at, int k) {
        SoundTools::addCircular(b, click, at, (k % 2 ? 0.28f : 0.36f) * n.range(0.85f, 1.0f));
    });
    return finishLoop(b, 0.8f);
}

// Rolling over wooden planks: a hollow knock from each wheel per plank, and the boards rattling.
Buffer SoundEffects::wood() {
    NoiseGenerator n(111);
    StateVariableFilter roll(500, 0.7f, Rf);
    Buffer b = loopBed(3.0f, [&](size_t) { return roll.lowpass(n.white()) * 0.12f; });
    Buffer knock = thump(170, 0.04f, 0.15f, 0.3f);
    SoundTools::add(knock, thump(390, 0.025f, 0.1f), 0, 0.5f);
    SoundTools::add(knock, thump(880, 0.012f, 0.05f), 0, 0.3f);
    SoundTools::add(knock, ping(1200, 1.5f, 0.01f, 0.04f, 112), 0, 0.6f);
    scatter(b, 21, 0.008f, n, [&](size_t at, int) {
        const float a = n.range(0.7f, 1.0f);
        SoundTools::addCircular(b, knock, at, a);
        SoundTools::addCircular(b, knock, at + frames(0.06f), a * 0.75f);
    });
    // Loose boards: short dry clatters between the knocks, a little brighter than the knocks.
    std::vector<Buffer> rattles;
    for (uint32_t k = 0; k < 3; ++k)
        rattles.push_back(ping(1300 + 350 * float(k), 3.0f, 0.015f, 0.06f, 113 + k, 0.006f));
    scatter(b, 90, 0.01f, n, [&](size_t at, int k) {
        SoundTools::addCircular(b, rattles[size_t(k) % rattles.size()], at, n.range(0.8f, 2.0f));
    });
    return finishLoop(b, 0.8f);
}

// Wind in gusts: a moving band of noise over a low rush, and now and then a thin whistle.
Buffer SoundEffects::wind() {
    const float length = 6.0f;
    const size_t loop = frames(length);
    NoiseGenerator n(121);
    LoopWave band(loop, {1, 2, 3}, 122), gust(loop, {1, 2, 5}, 123), pitch(loop, {1, 3}, 124);
    StateVariableFilter rush, low(250, 0.7f, Rf), whistle;
    float g = 1;
    Buffer b = loopBed(length, [&](size_t i) {
        const size_t k = i % loop;
        if (i % 32 == 0) {
            rush.set(420 + 330 * band.at(k), 0.8f, Rf);
            whistle.set(950 + 220 * pitch.at(k), 14.0f, Rf);
        }
        if (i % 32 == 0) g = 0.55f + 0.45f * gust.at(k);
        const float w = n.pink();
        const float whistleLevel = std::max(0.0f, g - 0.6f) * 1.5f;
        return (rush.bandpass(w) * 0.9f + low.lowpass(w) * 0.35f) * g +
               whistle.bandpass(n.white()) * whistleLevel * 0.3f;
    });
    return finishLoop(b, 0.8f);
}

// A stream over stones: a soft wash with many small bubbles.
Buffer SoundEffects::river() {
    NoiseGenerator n(131);
    StateVariableFilter wash(1600, 0.6f, Rf), gurgle(600, 1.2f, Rf);
    Buffer b = loopBed(5.0f, [&](size_t) {
        const float w = n.pink();
        return wash.lowpass(w) * 0.5f + gurgle.bandpass(w) * 0.4f;
    });
    std::vector<Buffer> bubbles;
    for (int k = 0; k < 12; ++k) bubbles.push_back(bubble(n.range(350, 1400), n.range(0.01f, 0.035f)));
    scatter(b, 225, 0.02f, n, [&](size_t at, int k) {
        SoundTools::addCircular(b, bubbles[size_t(k * 7) % bubbles.size()], at, n.range(0.05f, 0.25f));
    });
    return finishLoop(b, 0.8f);
}

// A waterfall: a deep, dense roar with spray.
Buffer SoundEffects::waterfall() {
    const float length = 5.0f;
    const size_t loop = frames(length);
    NoiseGenerator n(141);
    LoopWave surge(loop, {1, 2, 4}, 142);
    StateVariableFilter rumble(250, 0.7f, Rf), body(900, 0.5f, Rf), spray(4000, 0.7f, Rf);
    float m = 1;
    Buffer b = loopBed(length, [&](size_t i) {
        if (i % 32 == 0) m = 0.9f + 0.1f * surge.at(i % loop);
        return (rumble.lowpass(n.brown()) * 0.35f + body.bandpass(n.pink()) * 1.6f +
                spray.highpass(n.white()) * 0.12f) *
               m;
    });
    std::vector<Buffer> drops;
    for (int k = 0; k < 8; ++k) drops.push_back(bubble(n.range(1500, 4000), n.range(0.005f, 0.012f)));
    scatter(b, 600, 0.004f, n, [&](size_t at, int k) {
        SoundTools::addCircular(b, drops[size_t(k) % drops.size()], at, n.range(0.01f, 0.05f));
    });
    return finishLoop(b, 0.8f);
}

namespace {

// A riding loop: a low rumble of the tyres, the tread's hum turning with the wheel, and surface
// grains (`grains` per second, each a short ring of noise between `lowHz` and `highHz`).
Buffer ridingLoop(uint32_t seed, float rumble, float tread, float hiss, int grains, float lowHz, float highHz,
                  float grainLevel, float grainSeconds) {
    const float length = 3.0f;
    const size_t loop = frames(length);
    NoiseGenerator n(seed);
    // The rumble is a band round 110 Hz: below that a small speaker plays nothing, and energy
    // there would only take the loudness the tread and the grains should have.
    StateVariableFilter low(110, 0.8f, Rf), hum(700, 0.7f, Rf), sand(3500, 0.5f, Rf);
    LoopWave drift(loop, {1, 2, 3}, seed + 1);
    float wheel = 1, sandLevel = 1;
    Buffer b = loopBed(length, [&](size_t i) {
        const size_t k = i % loop;
        if (i % 32 == 0) {
            wheel = 0.75f + 0.25f * Oscillator::fastSin(9.0f * float(k) / float(loop));  // 3 turns a second
            sandLevel = 0.8f + 0.2f * drift.at(k);
        }
        const float w = n.white();
        return low.bandpass(n.pink()) * rumble + hum.bandpass(w) * tread * wheel + sand.bandpass(w) * hiss * sandLevel;
    });
    std::vector<Buffer> shapes;
    for (int k = 0; k < 10; ++k)
        shapes.push_back(ping(n.range(lowHz, highHz), 2.0f, grainSeconds * n.range(0.6f, 1.4f), grainSeconds * 4,
                              seed + 10 + uint32_t(k), grainSeconds * 0.5f));
    scatter(b, int(float(grains) * length), 1.0f / float(grains), n, [&](size_t at, int k) {
        SoundTools::addCircular(b, shapes[size_t(k * 3) % shapes.size()], at, grainLevel * n.range(0.2f, 1.0f));
    });
    return finishLoop(b, 0.8f);
}

}  // namespace

// Dirt and gravel under the tyres.
Buffer SoundEffects::forestRide() { return ridingLoop(151, 0.8f, 0.6f, 0.05f, 45, 1500, 3000, 1.0f, 0.004f); }

// Packed snow: a dense squeaky crunch and little rumble.
Buffer SoundEffects::snowRide() { return ridingLoop(161, 0.4f, 0.25f, 0.1f, 110, 1200, 3500, 1.2f, 0.007f); }

// Sand: a smooth hiss over a soft rumble, with fine grains.
Buffer SoundEffects::desertRide() { return ridingLoop(171, 0.5f, 0.35f, 0.42f, 70, 2500, 5000, 0.5f, 0.003f); }

}  // namespace game
