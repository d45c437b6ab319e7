#pragma once
// The text forms the game shows numbers in.
#include <string>

namespace engine {

namespace TextFormat {

// At least two digits: 5 -> "05", 123 -> "123", -5 -> "-05".
std::string twoDigits(int value);
// The shortest text that reads back to the same float: 0.1f -> "0.1", 2.0f -> "2".
std::string shortest(float value);
// Whole part only, toward zero: 12.9 -> "12", -3.7 -> "-3".
std::string truncated(float value);
int truncate(float value);
// Fixed decimals, e.g. fixed(3.14159f, 1) -> "3.1".
std::string fixed(float value, int decimals);
// Minutes and seconds "mm:ss" of a duration in seconds.
std::string minutesSeconds(float seconds);

}  // namespace TextFormat

}  // namespace engine
