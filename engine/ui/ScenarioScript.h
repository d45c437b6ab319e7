#pragma once
// A scenario script: one command per line, words separated by spaces, "double quotes" around a
// word with spaces (\" and \\ inside), '#' starting a comment line. Parsing checks every line and
// refuses the script with the line number and the problem.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct ScenarioLine {
    int number;           // 1-based line in the file
    std::string command;  // "click", "key down", "expect text", ...
    std::vector<std::string> args;
};

struct ScenarioScript {
    std::string source;  // the file name, for messages
    std::vector<ScenarioLine> lines;
};

struct ScenarioParseError {
    int line;
    std::string message;
};

class ScenarioParser {
public:
    // Names of commands that the program added, so that lines using them pass the check.
    explicit ScenarioParser(std::vector<std::string> extraCommands = {}) : extra_(std::move(extraCommands)) {}

    // The script, or the first problem found.
    std::optional<ScenarioScript> parse(std::string_view text, std::string source, ScenarioParseError& error) const;
    // The program's own stored keys: `set` of such a key with another type is refused.
    // The lookup gives "int", "float" or "string" for a key it knows, "" for any other.
    using StoredTypeLookup = std::string (*)(std::string_view key);
    static void setStoredTypes(StoredTypeLookup lookup);

    // Splits a line into words; false (with a message) on an unterminated quote.
    static bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& problem);

private:
    std::string check(const ScenarioLine& line) const;
    std::vector<std::string> extra_;
};

}  // namespace engine::ui
