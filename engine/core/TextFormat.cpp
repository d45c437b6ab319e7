/*
 * Turns numbers into display text with the standard library formatters and keeps no state;
 * minutesSeconds builds on twoDigits, and truncated on truncate.
 */
#include "engine/core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

std::string TextFormat::twoDigits(int value) {
    char buf[24];
    // The sign is printed apart because a width of 2 would count it and give "-5" for -5; long
    // long leaves room to negate the smallest int.
    std::snprintf(buf, sizeof buf, value < 0 ? "-%02lld" : "%02lld", std::llabs((long long)value));
    return buf;
}

std::string TextFormat::shortest(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

int TextFormat::truncate(float value) {
    // Casting NaN or a float outside int's range is undefined, so those inputs are settled before
    // the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return int(value);
}

std::string TextFormat::truncated(float value) { return std::to_string(truncate(value)); }

std::string TextFormat::fixed(float value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, double(value));
    return buf;
}

std::string TextFormat::minutesSeconds(float seconds) {
    const int total = seconds > 0 ? int(seconds) : 0;
    return twoDigits(total / 60) + ":" + twoDigits(total % 60);
}

}  // namespace engine
