#pragma once
// The device's local date and time as "ticks": 100-nanosecond intervals since 00:00:00 on
// 1 January of the year 1 (proleptic Gregorian calendar), counted on the local wall clock.
#include <cstdint>
#include <functional>

namespace engine {

class LocalClock {
public:
    static constexpr int64_t ticksPerSecond = 10'000'000;
    static constexpr int64_t ticksPerHour = 3600 * ticksPerSecond;
    static constexpr int64_t ticksPerDay = 24 * ticksPerHour;
    // The last moment of 31 December 9999, the latest a tick count names.
    static constexpr int64_t maxTicks = 3'155'378'975'999'999'999;

    struct Date {
        int year, month, day;  // month 1..12, day 1..31
        bool operator==(const Date&) const = default;
    };

    static int64_t nowTicks();
    // The ticks of a local date and time (month 1..12, day 1..31).
    static int64_t ticksOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // The local date of a tick count (ticks from 0 to `maxTicks`).
    static Date dateOf(int64_t ticks);

    // Replaces the clock (tests, automation); an empty function restores the real one.
    static void setSource(std::function<int64_t()> source);
    // Shifts every reading by this many ticks, whichever clock is read: a person checking the
    // daily bonus by hand moves the day on without touching the system's clock.
    static void setOffset(int64_t ticks);
    static int64_t offset();
};

}  // namespace engine
