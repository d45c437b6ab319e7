/*
 * Stores one moment as a single-field JSON record and, on reading, accepts only a whole number
 * within the clock's range, so callers need no range check of their own.
 */
#include "game/daily/ClockFile.h"

#include <variant>

#include "engine/core/Debug.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/LocalClock.h"

namespace game {

std::optional<int64_t> ClockFile::Read(const std::string& path, std::string& problem) {
    std::string why;
    const auto record = engine::JsonRecord::load(path, &why);
    if (!record) {
        problem = why;
        return std::nullopt;
    }
    // A record without the field is valid, and the caller cannot tell it from a stored 0.
    if (!record->has("ticks")) return 0;
    for (const auto& [name, value] : record->members()) {
        if (name != "ticks") continue;
        // A value of another type makes get_if return null, so that test must come before the
        // dereferences.
        const int64_t* ticks = std::get_if<int64_t>(&value);
        if (!ticks || *ticks < 0 || *ticks > engine::LocalClock::maxTicks) {
            problem = path + ": ticks is not a whole number from 0 to " + std::to_string(engine::LocalClock::maxTicks);
            return std::nullopt;
        }
        return *ticks;
    }
    return 0;
}

bool ClockFile::Write(const std::string& path, int64_t ticks) {
    engine::JsonRecord record;
    record.setInt("ticks", ticks);
    std::string error;
    if (record.save(path, &error)) return true;
    engine::Debug::logWarning("DayRecorder: " + error);
    return false;
}

}  // namespace game
