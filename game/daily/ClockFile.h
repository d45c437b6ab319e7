#pragma once
// One clock file of the daily bonus: the record `{"ticks":N}`, N a local moment in ticks. The file
// comes from the player's disk, so anything may be in it: a reader names what is wrong instead of
// trusting it, and a write replaces the file in one step, so a crash leaves the old one.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class ClockFile {
public:
    // The moment the file holds. A record without `ticks` reads as 0. Nothing, with `problem` set,
    // when the file is missing, unreadable, not a JSON object, or its ticks are not a whole number
    // from 0 to the last moment of the year 9999.
    static std::optional<int64_t> Read(const std::string& path, std::string& problem);
    // Logs and returns false when the file cannot be written.
    static bool Write(const std::string& path, int64_t ticks);
};

}  // namespace game
