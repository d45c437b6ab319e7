/*
 * Builds sounds from sines, saws and filtered noise, shaped by envelopes or plain exponential
 * decays. The usual path is framesFor to size the buffer, a per-sample loop that moves phases and
 * filters forward, then endFade to bring the last sample to zero. Phases are counted in turns, so
 * a frequency divided by the rate is the step per sample. Phases, filters and noise generators are
 * locals: calls share no state here, and a random part is repeated by passing the same seed.
 */
#include "engine/audio/Instruments.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Envelope.h"
#include "engine/audio/NoiseGenerator.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/StateVariableFilter.h"

namespace engine {

namespace {

// Drops any fraction of a frame: 0.25 s at 44100 Hz gives 11025. A negative time counts as zero,
// because casting a negative float to size_t is undefined.
size_t framesFor(float seconds, int rate) { return size_t(std::max(0.0f, seconds) * float(rate)); }

// A short linear fade at the end, so a cut note never clicks.
void endFade(Instruments::Buffer& b, int rate) {
    // 5 ms of samples (220 at 44100 Hz), or the whole buffer when that is shorter. An empty buffer
    // gives n = 0, which skips the loop and its division.
    const size_t n = std::min(b.size(), size_t(rate / 200));
    // Counts back from the end: i = 0 multiplies the last sample by 0, and the factor climbs
    // towards 1 further in.
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= float(i) / float(n);
}

// Linear interpolation to twice the rate, for parts rendered at half rate because they hold no
// high frequencies.
Instruments::Buffer upsample2(const Instruments::Buffer& half) {
    Instruments::Buffer out(half.size() * 2);
    for (size_t j = 0; j < half.size(); ++j) {
        // Past the end the neighbour counts as silence, so {0.4, 0.2} becomes {0.4, 0.3, 0.2,
        // 0.1}.
        const float next = j + 1 < half.size() ? half[j + 1] : 0.0f;
        out[2 * j] = half[j];
        out[2 * j + 1] = 0.5f * (half[j] + next);
    }
    return out;
}

}  // namespace

// Twelve notes double the frequency, so 81 gives 880 Hz. Fractional notes are allowed and land
// between the keys.
float Instruments::midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A burst of noise circulates in a delay line roughly one period long. Each trip averages
// neighbouring samples, which dulls the high partials first, as on a real string.
Instruments::Buffer Instruments::pluck(float hz, float hold, int rate, float brightness, float ring, uint32_t seed) {
    // The 20 Hz floor bounds the length of the line, to about 2205 samples at 44100 Hz, and keeps
    // this division away from zero.
    const float period = float(rate) / std::max(20.0f, hz);
    const size_t length = std::max<size_t>(2, size_t(period - 0.5f));
    const float fraction = period - 0.5f - float(length);
    const float apCoeff = (1 - fraction) / (1 + fraction);  // tunes the fractional part of the period
    // Applied once per trip, and there are about hz trips a second, so after `ring` seconds the
    // product is 10^-3, or -60 dB. With ring = 2 and hz = 440 that is 880 trips at 0.9922 each.
    const float loss = std::pow(10.0f, -3.0f / (std::max(0.05f, ring) * hz));
    NoiseGenerator noise(seed);
    std::vector<float> line(length);
    // The pluck: noise, softened for a darker tone, with the pick position's comb notch.
    StateVariableFilter tone(200 + brightness * brightness * 9000, 0.6f, float(rate));
    for (float& v : line) v = tone.lowpass(noise.white());
    const size_t pick = std::max<size_t>(1, length / 7);
    // Runs backwards so that line[i - pick] still holds the original noise; going forwards would
    // feed changed samples back in. A delay of a seventh of the line weakens partials near
    // multiples of the seventh.
    for (size_t i = line.size(); i-- > pick;) line[i] -= line[i - pick];
    // The averaging passes a constant offset at full strength, so it would linger in the loop as
    // long as the note; it is removed before the string starts.
    float mean = 0;
    for (float v : line) mean += v;
    mean /= float(length);
    for (float& v : line) v -= mean;

    const float release = 0.08f;
    Buffer out(framesFor(hold + release, rate));
    const size_t holdFrames = framesFor(hold, rate);
    const float releaseCoeff = Envelope::coefficient(release, float(rate));
    float gain = 1, apIn = 0, apOut = 0;
    size_t at = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float current = line[at];
        const float next = line[at + 1 < length ? at + 1 : 0];
        const float averaged = 0.5f * (current + next) * loss;
        // A first-order all-pass: it delays the signal by part of a sample without changing the
        // level at any frequency, so it affects the pitch but not the decay.
        const float tuned = apCoeff * averaged + apIn - apCoeff * apOut;
        apIn = averaged;
        apOut = tuned;
        line[at] = tuned;
        if (++at == length) at = 0;
        if (i >= holdFrames) gain *= releaseCoeff;
        // The release gain is applied to the output only; the string in the line keeps ringing at
        // its own rate underneath.
        out[i] = current * gain;
    }
    endFade(out, rate);
    return out;
}

// The decays start at the strike, so `hold` never damps the bell; it only lengthens the buffer
// when it exceeds `ring`.
Instruments::Buffer Instruments::bell(float hz, float hold, int rate, float ratio, float index, float ring) {
    const float r = float(rate);
    Buffer out(framesFor(std::max(hold, ring), rate));
    // Less modulation on high notes keeps the sidebands below the Nyquist limit.
    const float safeIndex = index * std::min(1.0f, 900.0f / hz);
    // The index fades in about a third of the ring time, so the strike is bright and the tail is
    // close to a plain sine.
    const float indexDecay = Envelope::coefficient(ring * 0.35f, r);
    const float ampDecay = Envelope::coefficient(ring, r);
    const float partialDecay = Envelope::coefficient(ring * 0.4f, r);
    float carrier = 0, modulator = 0, partial = 0;
    const float cInc = hz / r, mInc = hz * ratio / r, pInc = hz * 2.76f / r;
    float amp = 1, idx = safeIndex, pAmp = 0.25f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float attack = std::min(1.0f, float(i) / (0.002f * r));
        const float m = Oscillator::fastSin(modulator) * idx;
        // The index is in radians and the phase in turns, hence the factor 1/(2π). The sum can
        // leave 0..1 and go negative, which fastSin has to accept.
        out[i] = attack * (amp * Oscillator::fastSin(carrier + m * 0.159155f) +
                           (pInc < 0.45f ? pAmp * Oscillator::fastSin(partial) : 0.0f));
        carrier += cInc;
        modulator += mInc;
        partial += pInc;
        // One subtraction is enough only while the step per sample stays below 1.
        if (carrier >= 1) carrier -= 1;
        if (modulator >= 1) modulator -= 1;
        if (partial >= 1) partial -= 1;
        amp *= ampDecay;
        idx *= indexDecay;
        pAmp *= partialDecay;
    }
    endFade(out, rate);
    return out;
}

// The release takes 0.18 s and the buffer allows 0.2 s, so the note is about 60 dB down before the
// end fade begins.
Instruments::Buffer Instruments::flute(float hz, float hold, int rate, uint32_t seed) {
    const float r = float(rate);
    Envelope env(0.06f, 0.4f, 0.8f, 0.18f, hold, r);
    Buffer out(framesFor(hold + 0.2f, rate));
    NoiseGenerator noise(seed);
    StateVariableFilter breath(hz * 2, 3.0f, r);
    float phase = 0, vibrato = 1;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / r;
        // Vibrato changes slowly enough to be updated once in 32 samples. Its depth is 0 up to
        // 0.25 s and full from 0.75 s, where a 440 Hz note sways by about 2 Hz each way.
        if (i % 32 == 0) {
            const float vibratoDepth = std::clamp((t - 0.25f) * 2.0f, 0.0f, 1.0f) * 0.0045f;
            vibrato = 1 + vibratoDepth * Oscillator::fastSin(t * 5.2f);
        }
        const float e = env.next();
        // The second and third harmonics from the first: sin 2x = 2 sin x cos x, sin 3x = sin x (3 - 4 sin² x).
        const float s1 = Oscillator::fastSin(phase), c1 = Oscillator::fastSin(phase + 0.25f);
        const float tone = s1 + 0.22f * (2 * s1 * c1) + 0.07f * s1 * (3 - 4 * s1 * s1);
        out[i] = e * (tone * 0.8f + breath.bandpass(noise.white()) * 0.35f);
        phase += hz * vibrato / r;
        if (phase >= 1) phase -= 1;
    }
    endFade(out, rate);
    return out;
}

Instruments::Buffer Instruments::pad(const std::vector<float>& chordHz, float hold, int rate, float brightness) {
    // A pad holds nothing above a few kilohertz: render it at half rate.
    const float r = float(rate) / 2;
    std::vector<Oscillator> voices;
    // Two voices per note, slightly flat and slightly sharp: at 440 Hz they lie about 3 Hz apart
    // and beat slowly against each other.
    for (size_t k = 0; k < chordHz.size(); ++k)
        for (float detune : {0.9965f, 1.0035f})
            voices.emplace_back(chordHz[k] * detune, r, float(k) * 0.37f + (detune > 1 ? 0.5f : 0.0f));
    Envelope env(0.7f, 1.0f, 0.9f, 1.2f, hold, r);
    StateVariableFilter filter;
    Buffer out(framesFor(hold + 1.2f, rate / 2));
    // Detuned voices add up in power rather than amplitude, so the sum is divided by the square
    // root of their number: three notes make 6 voices and a gain of 0.41. The minimum of 1 covers
    // an empty chord.
    const float gain = 1.0f / std::sqrt(float(std::max<size_t>(1, voices.size())));
    for (size_t i = 0; i < out.size(); ++i) {
        // Also true at i = 0, so the default-constructed filter is set before its first sample.
        if (i % 32 == 0) {
            // The filter opens slowly over the note and breathes a little.
            const float t = float(i) / r;
            const float open = 1 - std::exp(-t / 1.5f);
            filter.set((500 + 1400 * brightness * open) * (1 + 0.15f * Oscillator::fastSin(t * 0.3f)), 0.9f, r);
        }
        float sum = 0;
        for (Oscillator& o : voices) sum += o.saw();
        out[i] = filter.lowpass(sum * gain) * env.next();
    }
    // The buffer is still at half rate here, so the fade needs rate / 2 to last 5 ms.
    endFade(out, rate / 2);
    return upsample2(out);
}

Instruments::Buffer Instruments::bass(float hz, float hold, int rate) {
    const float r = float(rate);
    Oscillator saw(hz, r), sub(hz, r);
    Envelope amp(0.006f, 0.9f, 0.55f, 0.1f, hold, r);
    StateVariableFilter filter;
    Buffer out(framesFor(hold + 0.12f, rate));
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % 16 == 0) {
            const float t = float(i) / r;
            // The cutoff drops from 7.5 to 1.5 times the note with an 80 ms time constant, for 55
            // Hz from 412 towards 82 Hz. The sub sine bypasses the filter, so the fundamental
            // stays steady.
            filter.set(hz * (1.5f + 6.0f * std::exp(-t / 0.08f)), 0.8f, r);
        }
        out[i] = amp.next() * (0.55f * filter.lowpass(saw.saw()) + 0.6f * sub.sine());
    }
    endFade(out, rate);
    return out;
}

Instruments::Buffer Instruments::kick(int rate) {
    const float r = float(rate);
    Buffer out(framesFor(0.4f, rate));
    NoiseGenerator noise(7);
    StateVariableFilter click(3000, 0.7f, r);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / r;
        // The pitch falls from 133 to 48 Hz. Adding hz / r to the phase each sample keeps the wave
        // continuous while the frequency moves.
        const float hz = 48 + 85 * std::exp(-t / 0.035f);
        const float body = Oscillator::fastSin(phase) * std::exp(-t / 0.16f);
        const float transient = click.bandpass(noise.white()) * std::exp(-t / 0.004f) * 0.5f;
        // tanh rounds off the body's peaks, holding a 1.3 swing to about 0.86; the click is added
        // afterwards and stays sharp.
        out[i] = std::tanh(1.3f * body) + transient;
        phase += hz / r;
    }
    endFade(out, rate);
    return out;
}

Instruments::Buffer Instruments::snare(int rate, bool brushed) {
    const float r = float(rate);
    Buffer out(framesFor(brushed ? 0.3f : 0.25f, rate));
    NoiseGenerator noise(11);
    StateVariableFilter wires(brushed ? 4500.0f : 6000.0f, 0.6f, r);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / r;
        const float tone = Oscillator::fastSin(phase) * std::exp(-t / 0.03f) * (brushed ? 0.2f : 0.6f);
        // The brush swells in over 12 ms while a stick hits at once. Only the rattle is ramped,
        // not the tone.
        const float attack = brushed ? std::min(1.0f, t / 0.012f) : 1.0f;
        const float rattle = wires.process(noise.white()).band * std::exp(-t / (brushed ? 0.09f : 0.06f));
        out[i] = tone + rattle * attack * 1.6f;
        phase += (185 + 30 * std::exp(-t / 0.01f)) / r;
    }
    endFade(out, rate);
    return out;
}

Instruments::Buffer Instruments::hat(int rate, bool open, uint32_t seed) {
    const float r = float(rate);
    Buffer out(framesFor(open ? 0.35f : 0.08f, rate));
    NoiseGenerator noise(seed);
    StateVariableFilter high(7500, 0.7f, r), body(10000, 1.2f, r);
    const float decay = open ? 0.11f : 0.018f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / r;
        const float n = noise.white();
        // Both filters share one noise sample. At the end the decay is still at about 4% when open
        // and 1% when closed, so endFade does the final step to zero.
        out[i] = (high.highpass(n) * 0.6f + body.bandpass(n) * 0.5f) * std::exp(-t / decay);
    }
    endFade(out, rate);
    return out;
}

Instruments::Buffer Instruments::shaker(int rate, uint32_t seed) {
    const float r = float(rate);
    Buffer out(framesFor(0.09f, rate));
    NoiseGenerator noise(seed);
    StateVariableFilter grains(5200, 1.4f, r);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / r;
        // Rise and decay multiply, so the grain peaks at 12 ms at about 0.67.
        const float env = std::min(1.0f, t / 0.012f) * std::exp(-t / 0.03f);
        out[i] = grains.bandpass(noise.white()) * env * 1.4f;
    }
    endFade(out, rate);
    return out;
}

Instruments::Buffer Instruments::doum(int rate) {
    const float r = float(rate);
    Buffer out(framesFor(0.5f, rate));
    float phase = 0, overtone = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / r;
        const float hz = 92 + 40 * std::exp(-t / 0.02f);
        out[i] = Oscillator::fastSin(phase) * std::exp(-t / 0.2f) +
                 0.25f * Oscillator::fastSin(overtone) * std::exp(-t / 0.06f);
        phase += hz / r;
        // Derived from the gliding hz, so the overtone bends along with the fundamental; it dies
        // away about three times faster.
        overtone += hz * 2.3f / r;
    }
    endFade(out, rate);
    return out;
}

Instruments::Buffer Instruments::tek(int rate, uint32_t seed) {
    const float r = float(rate);
    Buffer out(framesFor(0.12f, rate));
    NoiseGenerator noise(seed);
    StateVariableFilter slap(2800, 1.5f, r);
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / r;
        out[i] = slap.bandpass(noise.white()) * std::exp(-t / 0.012f) * 1.8f +
                 0.5f * Oscillator::fastSin(phase) * std::exp(-t / 0.03f);
        phase += 620 / r;
    }
    endFade(out, rate);
    return out;
}

Instruments::Buffer Instruments::jingle(int rate, uint32_t seed) {
    const float r = float(rate);
    Buffer out(framesFor(0.3f, rate));
    NoiseGenerator noise(seed);
    // Each little bell is struck a moment after the last, at its own pitch.
    for (int bellIndex = 0; bellIndex < 6; ++bellIndex) {
        // Pitch, start and phase come from one generator in this order, and the hiss draws from it
        // afterwards. Adding or moving a draw changes the sound of every seed.
        const float hz = noise.range(5200, 8200);
        const size_t start = size_t(noise.range(0, 0.03f) * r);
        float phase = noise.uniform01();
        for (size_t i = start; i < out.size(); ++i) {
            const float t = float(i - start) / r;
            // Added to a zero-filled buffer, so the bells overlap instead of replacing one
            // another.
            out[i] += 0.22f * Oscillator::fastSin(phase) * std::exp(-t / 0.05f);
            phase += hz / r;
        }
    }
    StateVariableFilter hiss(9000, 0.8f, r);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / r;
        out[i] += hiss.highpass(noise.white()) * 0.25f * std::exp(-t / 0.04f);
    }
    endFade(out, rate);
    return out;
}

Instruments::Buffer Instruments::clap(int rate, uint32_t seed) {
    const float r = float(rate);
    Buffer out(framesFor(0.25f, rate));
    NoiseGenerator noise(seed);
    StateVariableFilter band(1400, 1.2f, r);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / r;
        // A few hands a few milliseconds apart, then the room.
        float env = std::exp(-t / 0.05f) * 0.6f;
        for (float at : {0.0f, 0.009f, 0.017f})
            if (t >= at) env += std::exp(-(t - at) / 0.005f);
        // The bursts shape one noise stream. At 9 ms the first is down to 0.17, the second starts
        // at 1 and the room adds 0.50, about 1.67 in all.
        out[i] = band.bandpass(noise.white()) * env;
    }
    endFade(out, rate);
    return out;
}

}  // namespace engine
