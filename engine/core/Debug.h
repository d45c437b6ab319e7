#pragma once
// The game's log. Lines go to standard error and are kept in memory so tests and tools can read them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void log(std::string_view text);
    static void logWarning(std::string_view text);
    static void logError(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // The most recent lines (up to a few thousand), oldest first.
    static std::vector<LogLine> lines();
    static bool contains(std::string_view text);
    static void clear();
    // Stops echoing to standard error (the lines are still kept).
    static void setEcho(bool on);
    // Extra listener, e.g. the on-screen console; empty to remove.
    static void setListener(std::function<void(const LogLine&)> listener);
};

}  // namespace engine
