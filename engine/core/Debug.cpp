/*
 * Keeps one process-wide log behind a mutex. Each line passes through write, which echoes it,
 * stores it and then hands it to the listener; the other methods read or change the same state
 * under the same lock.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {

namespace {

constexpr size_t kKeptLines = 4096;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    bool echo = true;
    std::function<void(const LogLine&)> listener;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

void Debug::log(std::string_view text) { write(LogLevel::Info, text); }
void Debug::logWarning(std::string_view text) { write(LogLevel::Warning, text); }
void Debug::logError(std::string_view text) { write(LogLevel::Error, text); }

void Debug::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // The listener is copied under the lock and called after its release: one that logs or reads
    // the lines would otherwise block on the mutex its own thread holds. A listener replaced
    // meanwhile may therefore still receive this line.
    std::function<void(const LogLine&)> listener;
    LogLine line{level, std::string(text)};
    {
        std::lock_guard lock(s.mutex);
        // The explicit length is needed because a string_view need not end in a zero byte.
        if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
        s.lines.push_back(line);
        // Each write adds one line, so dropping one is enough to hold the limit.
        if (s.lines.size() > kKeptLines) s.lines.pop_front();
        listener = s.listener;
    }
    if (listener) listener(line);
}

std::vector<LogLine> Debug::lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

bool Debug::contains(std::string_view text) {
    // Searches a snapshot, so the lock is not held during the search.
    for (const LogLine& l : lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

void Debug::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Debug::setEcho(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

void Debug::setListener(std::function<void(const LogLine&)> listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

}  // namespace engine
