/*
 * Turns script text into command lines whose arguments have been checked. parse cuts the text into
 * lines, splitWords cuts a line into words, the first one or two words become the command, and
 * check judges the rest before the line is kept. check reports success as an empty text and a
 * problem as the message to show; the first problem ends the parse. The stored-type lookup is
 * shared by every parser, so it has to be set before parsing to have an effect.
 */
#include "engine/ui/ScenarioScript.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/input/Key.h"

namespace engine::ui {

namespace {

constexpr size_t kMaxLineLength = 4096;
// check and checkSwipeTail spell some of these limits out in their messages (86400, 9999, 60), so
// a changed value needs its message changed too.
constexpr double kMaxWaitSeconds = 24 * 3600;
constexpr long kMaxFrames = 10'000'000;
constexpr long kMaxScene = 9999;
constexpr double kMaxSwipeSeconds = 60;
// Screen positions and swipe lengths: far beyond any surface, yet exact as a float.
constexpr double kMaxPixels = 1e6;

ScenarioParser::StoredTypeLookup g_storedTypes = nullptr;

// The whole text has to be used up: "1.5s" fails because parsing stops at the s. from_chars also
// reads "inf" and "nan", which the finite test refuses.
bool number(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Decimal whole numbers only: "5.0" stops at the dot, and "+5" fails because from_chars takes no
// plus sign. A value too big for long is an error, not a wrapped number.
bool integer(const std::string& s, long& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Two-word commands are named by both words.
bool twoWord(const std::string& first, const std::string& second) {
    if (first == "touch") return second == "down" || second == "move" || second == "up";
    // Any second word is joined here, so a mistyped "expect txt" is reported whole as an unknown
    // command. For touch only the three listed words join, which leaves "touch 10 20" its
    // coordinates as arguments.
    return first == "key" || first == "expect";
}

std::string expectCount(const ScenarioLine& l, size_t lo, size_t hi, const char* usage) {
    if (l.args.size() < lo || l.args.size() > hi) return "'" + l.command + "' takes " + usage;
    return "";
}

// Checks arguments from `from` up to but not including `to`, and passes quietly over missing ones,
// so callers check the count first.
std::string checkNumbers(const ScenarioLine& l, size_t from, size_t to, double min = -kMaxPixels,
                         double max = kMaxPixels) {
    for (size_t i = from; i < to && i < l.args.size(); ++i) {
        double v;
        if (!number(l.args[i], v)) return "'" + l.args[i] + "' is not a number";
        if (v < min || v > max) return "'" + l.args[i] + "' is out of range";
    }
    return "";
}

// A swipe's length (when given) and duration are the last arguments.
std::string checkSwipeTail(const ScenarioLine& l) {
    double seconds = 0;
    // The result can be ignored because check has already passed this argument through
    // checkNumbers.
    number(l.args.back(), seconds);
    if (seconds < 0 || seconds > kMaxSwipeSeconds) return "'" + l.args.back() + "' is not a duration (0 to 60 seconds)";
    return "";
}

}  // namespace

void ScenarioParser::setStoredTypes(StoredTypeLookup lookup) { g_storedTypes = lookup; }

bool ScenarioParser::splitWords(std::string_view line, std::vector<std::string>& words, std::string& problem) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote opens a quoted word only at the start of a word; in a"b it is an ordinary
        // character. "" gives an empty word, which is kept as an argument.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                // A backslash escapes only a quote or another backslash; before anything else, as
                // in \n, both characters stay.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) word.push_back(line[i++]);
                else if (c == '"') {
                    closed = true;
                    break;
                } else word.push_back(c);
            }
            if (!closed) {
                problem = "a quoted word is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word.push_back(line[i++]);
        }
        words.push_back(std::move(word));
    }
    return true;
}

std::string ScenarioParser::check(const ScenarioLine& l) const {
    const std::string& c = l.command;
    // Added commands come first and take any arguments, so one that replaces a built-in is not
    // held to the built-in's rules.
    if (std::find(extra_.begin(), extra_.end(), c) != extra_.end()) return "";
    if (c == "scene") {
        if (auto e = expectCount(l, 1, 1, "a scene number or name"); !e.empty()) return e;
        const std::string& s = l.args[0];
        long index;
        // A digit or sign at the start means a number is intended: "12" passes, while "-1",
        // "10000" and "2nd" are refused instead of being taken as names.
        if (!s.empty() && (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+') &&
            (!integer(s, index) || index < 0 || index > kMaxScene))
            return "'" + s + "' is not a scene number (0 to 9999)";
        return "";
    }
    if (c == "wait") {
        if (auto e = expectCount(l, 1, 1, "a number of seconds"); !e.empty()) return e;
        double s;
        if (!number(l.args[0], s) || s < 0 || s > kMaxWaitSeconds)
            return "'" + l.args[0] + "' is not a number of seconds (0 to 86400)";
        return "";
    }
    if (c == "frames") {
        if (auto e = expectCount(l, 1, 1, "a number of frames"); !e.empty()) return e;
        long n;
        if (!integer(l.args[0], n) || n < 0 || n > kMaxFrames) return "'" + l.args[0] + "' is not a number of frames";
        return "";
    }
    if (c == "click" || c == "press" || c == "release") return expectCount(l, 1, 1, "a widget name or path");
    if (c == "key down" || c == "key up" || c == "key tap") {
        if (auto e = expectCount(l, 1, 1, "a key name"); !e.empty()) return e;
        if (!keyFromName(l.args[0])) return "unknown key '" + l.args[0] + "'";
        return "";
    }
    if (c == "swipe") {
        static const char* usage = "X0 Y0 X1 Y1 SECONDS, or left|right|up|down LENGTH SECONDS";
        if (l.args.size() == 3) {
            const std::string& d = l.args[0];
            if (d != "left" && d != "right" && d != "up" && d != "down")
                return "swipe direction must be left, right, up or down";
            if (auto e = checkNumbers(l, 1, 2, 0); !e.empty()) return e;
            // With limits this wide only text that is not a finite number fails here; a duration
            // such as 90 goes on to checkSwipeTail, whose message names the 0 to 60 range.
            if (auto e = checkNumbers(l, 2, 3, -DBL_MAX, DBL_MAX); !e.empty()) return e;
            return checkSwipeTail(l);
        }
        if (l.args.size() == 5) {
            if (auto e = checkNumbers(l, 0, 4); !e.empty()) return e;
            if (auto e = checkNumbers(l, 4, 5, -DBL_MAX, DBL_MAX); !e.empty()) return e;
            return checkSwipeTail(l);
        }
        return std::string("'swipe' takes ") + usage;
    }
    if (c == "touch") {
        if (auto e = expectCount(l, 2, 2, "X Y"); !e.empty()) return e;
        return checkNumbers(l, 0, 2);
    }
    if (c == "touch down" || c == "touch move" || c == "touch up") {
        if (auto e = expectCount(l, 2, 3, "X Y [FINGER]"); !e.empty()) return e;
        if (auto e = checkNumbers(l, 0, 2); !e.empty()) return e;
        long finger;
        if (l.args.size() == 3 && (!integer(l.args[2], finger) || finger < 0 || finger > 31))
            return "finger must be 0 to 31";
        return "";
    }
    if (c == "set") {
        if (auto e = expectCount(l, 3, 3, "int|float|string KEY VALUE"); !e.empty()) return e;
        const std::string& type = l.args[0];
        if (type != "int" && type != "float" && type != "string") return "the type must be int, float or string";
        if (l.args[1].empty()) return "the key cannot be empty";
        long whole;
        // long can be wider than 32 bits, so the int range is tested apart: 2147483648 may parse
        // but is refused.
        if (type == "int" && (!integer(l.args[2], whole) || whole < INT32_MIN || whole > INT32_MAX))
            return "'" + l.args[2] + "' is not a whole number";
        if (type == "float") {
            // 1e39 is a valid double but beyond FLT_MAX, so it gets its own message. The test
            // relies on the ending of checkNumbers' text; rewording that text changes which
            // message appears here.
            if (auto e = checkNumbers(l, 2, 3, -FLT_MAX, FLT_MAX); !e.empty())
                return e.ends_with("out of range") ? "'" + l.args[2] + "' is too large for a float" : e;
        }
        if (g_storedTypes) {
            const std::string known = g_storedTypes(l.args[1]);
            if (!known.empty() && known != type)
                return "'" + l.args[1] + "' holds " + (known == "int" ? "an " : "a ") + known + ", not " +
                       (type == "int" ? "an " : "a ") + type;
        }
        return "";
    }
    if (c == "expect stored") return expectCount(l, 2, 2, "a key and the value it should hold");
    if (c == "screenshot") return expectCount(l, 1, 1, "a file name");
    if (c == "expect text") return expectCount(l, 2, 2, "a widget and the text in quotes");
    if (c == "expect visible" || c == "expect hidden" || c == "expect interactable" || c == "expect disabled")
        return expectCount(l, 1, 1, "a widget name or path");
    if (c == "expect log") return expectCount(l, 1, 1, "the text of a log line in quotes");
    if (c == "log") return expectCount(l, 1, 1, "a text in quotes");
    if (c == "quit") return expectCount(l, 0, 0, "nothing");
    if (c == "expect")
        return "'expect' needs what to check: text, visible, hidden, interactable, disabled, log, stored";
    return "unknown command '" + c + "'";
}

std::optional<ScenarioScript> ScenarioParser::parse(std::string_view text, std::string source,
                                                    ScenarioParseError& error) const {
    ScenarioScript script{std::move(source), {}};
    int number = 0;
    size_t start = 0;
    // Equality lets an empty script, or one ending in a newline, yield a last blank line, which is
    // skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Words split only at spaces and tabs, so with Windows line ends the carriage return would
        // stick to the last word, and the 5 of "frames 5" would fail as a number.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        if (raw.size() > kMaxLineLength) {
            error = {number, "line is too long"};
            return std::nullopt;
        }
        std::vector<std::string> words;
        std::string problem;
        if (!splitWords(raw, words, problem)) {
            error = {number, problem};
            return std::nullopt;
        }
        // Only a first word beginning with # makes a comment. In "click Play # start" the last two
        // words are arguments, and the count check refuses the line.
        if (words.empty() || words[0].starts_with("#")) {
            if (end == text.size()) break;
            continue;
        }
        ScenarioLine line{number, words[0], {}};
        size_t first = 1;
        const bool extraTwoWord = words.size() > 1 &&
                                  std::find(extra_.begin(), extra_.end(), words[0] + " " + words[1]) != extra_.end();
        if (words.size() > 1 && (extraTwoWord || twoWord(words[0], words[1]))) {
            line.command += " " + words[1];
            first = 2;
        }
        line.args.assign(words.begin() + long(first), words.end());
        if (std::string problem2 = check(line); !problem2.empty()) {
            error = {number, problem2};
            return std::nullopt;
        }
        script.lines.push_back(std::move(line));
        if (end == text.size()) break;
    }
    return script;
}

}  // namespace engine::ui
