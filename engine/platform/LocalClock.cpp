/*
 * Converts between ticks and calendar dates, and reads the wall clock in ticks. A reading comes
 * from the replacement source when one is set, else from the system clock, and the shared offset
 * is added in both cases. Calendar work goes through day counts from 1970, which are rebased to
 * the year 1.
 */
#include "engine/platform/LocalClock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

std::function<int64_t()>& source() {
    static std::function<int64_t()> s;
    return s;
}

// Days from 1970-01-01 to a civil date (Howard Hinnant's algorithm), valid far into the past.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from 1 March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of that shifted year, from 0: 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5 =
    // 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 1 March of year 0 to 1
    // January 1970.
    return era * 146097 + int64_t(doe) - 719468;
}

// The civil date of a day count from 1970-01-01 (the inverse of daysFromCivil).
LocalClock::Date civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Month index 0 is March, so 10 and 11 are January and February, for which the next line adds
    // the year back.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(int64_t(yoe) + era * 400 + (m <= 2)), int(m), int(d)};
}

int64_t& offsetTicks() {
    static int64_t offset = 0;
    return offset;
}

// daysFromCivil(1, 1, 1) is -719162, so this is 719162 days in ticks.
const int64_t kUnixEpochTicks = -daysFromCivil(1, 1, 1) * LocalClock::ticksPerDay;

int64_t realNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // tm_gmtoff includes daylight saving: at two hours ahead of UTC it adds 7200 seconds.
    return kUnixEpochTicks + sinceEpoch + int64_t(local.tm_gmtoff) * LocalClock::ticksPerSecond;
}

}  // namespace

int64_t LocalClock::nowTicks() { return (source() ? source()() : realNow()) + offsetTicks(); }

int64_t LocalClock::ticksOf(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = daysFromCivil(year, unsigned(month), unsigned(day)) - daysFromCivil(1, 1, 1);
    return days * ticksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * ticksPerSecond;
}

LocalClock::Date LocalClock::dateOf(int64_t ticks) {
    // The division drops the time of day. It rounds towards zero, so it finds the right day only
    // for ticks from 0 up.
    return civilFromDays(ticks / ticksPerDay + daysFromCivil(1, 1, 1));
}

void LocalClock::setOffset(int64_t ticks) { offsetTicks() = ticks; }

int64_t LocalClock::offset() { return offsetTicks(); }

void LocalClock::setSource(std::function<int64_t()> s) { source() = std::move(s); }

}  // namespace engine
