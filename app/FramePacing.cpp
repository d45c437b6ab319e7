/*
 * Turns the choice of frame rate into the time the loop has to wait. chosenLimit settles which
 * limit applies, the constructor converts it once into an interval, and describe words the same
 * choice for the log.
 */
#include "app/FramePacing.h"

#include <algorithm>

#include "engine/prefs/PreferencesStore.h"

namespace app {

namespace {

constexpr int kFallbackRefreshRate = 60;

}  // namespace

// A refresh rate of zero or less becomes 60, which keeps the division below defined.
FramePacing::FramePacing(std::optional<int> limit, bool pacedByDisplay, int refreshRate)
    : limit_(limit),
      pacedByDisplay_(pacedByDisplay),
      refreshRate_(refreshRate > 0 ? refreshRate : kFallbackRefreshRate) {
    // A limit of 50 gives 0.02 s and a limit of 0 gives no wait, whether or not the display paces
    // too.
    if (limit_) interval_ = *limit_ > 0 ? 1.0 / double(*limit_) : 0.0;
    else interval_ = pacedByDisplay_ ? 0.0 : 1.0 / double(refreshRate_);
}

std::optional<int> FramePacing::chosenLimit(std::optional<int> commandLine) {
    if (commandLine) return commandLine;
    if (!engine::PreferencesStore::isOpen()) return std::nullopt;
    const auto& store = engine::PreferencesStore::current();
    if (store.typeOf(kStoredLimitKey) != engine::PreferencesStore::Type::Int) return std::nullopt;
    // A stored value out of range is a hand-edited save: the nearest sound limit stands in.
    return std::clamp(store.getInt(kStoredLimitKey, 0), 0, kMaxLimit);
}

std::string FramePacing::describe() const {
    if (limit_ && *limit_ > 0)
        return "Frames limited to " + std::to_string(*limit_) + " a second" +
               (pacedByDisplay_ ? " (and the display's refresh)" : "");
    if (limit_) return pacedByDisplay_ ? "Frames paced by the display's refresh, no other limit" : "Frames unpaced";
    return pacedByDisplay_ ? "Frames paced by the display's refresh"
                           : "Frames paced by the loop at " + std::to_string(refreshRate_) + " a second";
}

}  // namespace app
