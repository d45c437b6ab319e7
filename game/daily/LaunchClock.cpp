/*
 * Returns the smaller of the local clock and the previous result advanced by steady time, and
 * keeps that pair as the base for the next call.
 */
#include "game/daily/LaunchClock.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/platform/LocalClock.h"

namespace game {

namespace {

struct Reading {
    int64_t local;
    int64_t steady;
};

std::optional<Reading>& lastReading() {
    static std::optional<Reading> reading;
    return reading;
}

std::function<int64_t()>& steadySource() {
    static std::function<int64_t()> source;
    return source;
}

int64_t steadyTicks() {
    if (steadySource()) return steadySource()();
    using namespace std::chrono;
    // Nanoseconds divided by 100 give 100 ns ticks, the unit Now() needs to add the difference to
    // local ticks.
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100;
}

}  // namespace

int64_t LaunchClock::Now() {
    const int64_t local = engine::LocalClock::nowTicks();
    const int64_t steady = steadyTicks();
    std::optional<Reading>& last = lastReading();
    // Say the last result was 1000 and 50 steady ticks have passed: a clock showing 5000 gives
    // 1050, one showing 400 gives 400.
    const int64_t now = last ? std::min(local, last->local + (steady - last->steady)) : local;
    // The held-back value is stored, not the raw clock, or the second call after a forward jump
    // would accept the jump.
    last = Reading{now, steady};
    return now;
}

void LaunchClock::Reset() { lastReading().reset(); }

void LaunchClock::setSteadySource(std::function<int64_t()> source) { steadySource() = std::move(source); }

}  // namespace game
