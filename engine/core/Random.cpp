/*
 * Produces random integers, floats, points and rotations from one xorshift state shared by the
 * process. Everything draws through nextUInt(), so each call, whichever method makes it, shifts
 * the sequence that all later callers see.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {

// xorshift128 seeded through a 32-bit multiplier sequence: fast, tiny state, same on every machine.
struct State {
    uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void Random::InitState(uint32_t seed) {
    State& s = state();
    s.x = seed;
    // The + 1 keeps the state from becoming all zero, where xorshift would yield zeros forever:
    // seed 0 gives y = 1.
    s.y = s.x * 1812433253u + 1;
    s.z = s.y * 1812433253u + 1;
    s.w = s.z * 1812433253u + 1;
}

uint32_t Random::nextUInt() {
    State& s = state();
    const uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because the span from INT_MIN to INT_MAX, 4294967295, does not fit an
    // int.
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    return int(int64_t(min) + int64_t(nextUInt() % span));
}

// 23 bits convert to float exactly, and 0x7FFFFF / 0x7FFFFF gives exactly 1.
float Random::value() { return float(nextUInt() & 0x7FFFFF) / float(0x7FFFFF); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        const Vec3 p = insideUnitSphere();
        const float l = glm::length(p);
        // Redraws points so near the centre that dividing by their length would be imprecise or a
        // division by zero.
        if (l > 1e-4f) return p / l;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quat Random::rotation() {
    const Vec3 axis = onUnitSphere();
    return rotation::angleAxis(Range(0.0f, 360.0f), axis);
}

}  // namespace engine
