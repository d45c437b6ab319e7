#pragma once
// The text forms the game shows numbers in.
#include <string>

namespace engine {

class TextFormat {
public:
    // At least two digits: 5 -> "05", 123 -> "123", -5 -> "-05".
    static std::string twoDigits(int value);
    // The shortest text that reads back to the same float: 0.1f -> "0.1", 2.0f -> "2".
    static std::string shortest(float value);
    // Whole part only, toward zero: 12.9 -> "12", -3.7 -> "-3".
    static std::string truncated(float value);
    static int truncate(float value);
    // Fixed decimals, e.g. fixed(3.14159f, 1) -> "3.1".
    static std::string fixed(float value, int decimals);
    // Minutes and seconds "mm:ss" of a duration in seconds.
    static std::string minutesSeconds(float seconds);
};

}  // namespace engine
