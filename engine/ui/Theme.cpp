/*
 * Builds a Theme from JSON text, starting from the built-in look and overwriting the fields that
 * check out. Theme::parse has Reader turn the text into a tree of Value nodes, then Loader looks
 * up each known field, checks its kind and range, and copies it into the theme. Syntax errors
 * leave the whole built-in look, while a bad field costs just that field. Loader logs each problem
 * and also collects it for the caller. The theme in use is one shared object, replaced by
 * setCurrent.
 */
#include "engine/ui/Theme.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/RegularFile.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

namespace {

// Just enough JSON for a theme: objects, arrays, strings, numbers, true, false, null.
struct Value {
    // Tells which of the fields below holds the data; the others keep their defaults. Check it
    // before reading, since a string also has number 0.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    double number = 0;
    bool boolean = false;
    std::string string;
    std::vector<Value> items;
    std::map<std::string, Value> members;
};

// A recursive descent parser: value handles one value of any kind and calls itself or object for
// nested ones. Each step returns false on failure, leaving the reason in problem_ and the place in
// pos_, and the callers pass that false straight up. It keeps a reference to the text, which must
// outlive it.
class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}
    bool read(Value& out, std::string& problem) {
        if (!value(out, 0)) {
            problem = problem_ + " (at character " + std::to_string(pos_ + 1) + ")";
            return false;
        }
        skip();
        // A complete value followed by anything but white space is an error, such as a second
        // closing brace.
        if (pos_ != s_.size()) {
            problem = "unexpected text after the end (at character " + std::to_string(pos_ + 1) + ")";
            return false;
        }
        return true;
    }

private:
    void skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool fail(const char* why) {
        problem_ = why;
        return false;
    }
    bool literal(const char* word) {
        const std::string w(word);
        // Near the end of the text compare sees a shorter piece, which cannot equal the word. It
        // needs pos_ within the text, which value has checked.
        if (s_.compare(pos_, w.size(), w) != 0) return false;
        pos_ += w.size();
        return true;
    }
    bool string(std::string& out) {
        // The caller has seen the opening quote at pos_; this steps over it.
        ++pos_;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (c == '\\') {
                if (pos_ >= s_.size()) return fail("unfinished escape");
                const char e = s_[pos_++];
                // Apart from n and t, the character after the backslash stands for itself, which
                // covers quotes and backslashes. An escaped quote is consumed here, so the loop
                // does not take it for the end of the string.
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
                if (e == 'u') return fail("\\u escapes are not supported in the theme");
            }
            out.push_back(c);
        }
        if (pos_ >= s_.size()) return fail("unterminated string");
        ++pos_;
        return true;
    }
    bool value(Value& v, int depth) {
        // Bounds the recursion, so a file of endless opening brackets gives an error and not a
        // stack overflow. The root is at depth 0.
        if (depth > 32) return fail("nested too deeply");
        skip();
        if (pos_ >= s_.size()) return fail("unexpected end of file");
        const char c = s_[pos_];
        if (c == '{') return object(v, depth);
        if (c == '[') {
            v.kind = Value::Kind::Array;
            ++pos_;
            skip();
            if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
            while (true) {
                // The element is parsed in place. The reference stays valid because nested calls
                // grow the element's own items, not this vector.
                v.items.emplace_back();
                if (!value(v.items.back(), depth + 1)) return false;
                skip();
                if (pos_ < s_.size() && s_[pos_] == ',') {
                    // Going round again demands another value, so a trailing comma such as [1,]
                    // fails with "expected a value".
                    ++pos_;
                    continue;
                }
                if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
                return fail("expected ',' or ']'");
            }
        }
        if (c == '"') {
            v.kind = Value::Kind::String;
            return string(v.string);
        }
        if (literal("true")) {
            v.kind = Value::Kind::Bool;
            v.boolean = true;
            return true;
        }
        if (literal("false")) {
            v.kind = Value::Kind::Bool;
            return true;
        }
        // A new Value already has kind Null, so nothing has to be set.
        if (literal("null")) return true;
        const auto [ptr, ec] = std::from_chars(s_.data() + pos_, s_.data() + s_.size(), v.number);
        // from_chars also reads "inf" and "nan"; the finite test turns them away, so later range
        // checks see ordinary numbers.
        if (ec != std::errc() || !std::isfinite(v.number)) return fail("expected a value");
        v.kind = Value::Kind::Number;
        pos_ = size_t(ptr - s_.data());
        return true;
    }
    bool object(Value& v, int depth) {
        v.kind = Value::Kind::Object;
        ++pos_;
        skip();
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
        while (true) {
            skip();
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a field name in quotes");
            std::string key;
            if (!string(key)) return false;
            skip();
            if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            // The member is created in the map first and then filled in place, one level deeper.
            if (!value(v.members[key], depth + 1)) return false;
            skip();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
            return fail("expected ',' or '}'");
        }
    }

    const std::string& s_;
    size_t pos_ = 0;
    std::string problem_;
};

bool listed(std::initializer_list<const char*> names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Moves checked values from the tree into the theme. A missing field is no problem and keeps its
// built-in value; a wrong one is reported and keeps it too.
struct Loader {
    const std::string& source;
    std::string problems;

    void report(const std::string& field, const std::string& problem) {
        const std::string line = "Theme: " + source + ": " + field + ": " + problem;
        Debug::logWarning(line);
        problems += line + "\n";
    }
    void color(const Value& group, const char* name, Color& out) {
        auto it = group.members.find(name);
        if (it == group.members.end()) return;
        // Parsed into a local first, so a failed parse cannot leave a half-changed colour in the
        // theme.
        Color c;
        if (it->second.kind != Value::Kind::String || !RichText::parseColor(it->second.string, c))
            return report(std::string("colors.") + name, "expected a colour such as \"#ff8a1f\"");
        out = c;
    }
    void number(const Value& group, const std::string& prefix, const char* name, float& out, float lo, float hi) {
        auto it = group.members.find(name);
        if (it == group.members.end()) return;
        const double v = it->second.number;
        // Both limits are allowed, and the test runs on the double before it is narrowed to float.
        // The kind must be checked as well: a string has number 0, which would pass where lo is 0.
        if (it->second.kind != Value::Kind::Number || v < lo || v > hi)
            return report(prefix + name,
                          "expected a number from " + std::to_string(int(lo)) + " to " + std::to_string(int(hi)));
        out = float(v);
    }
    // A section must be an object of known fields; anything else is reported, never skipped in silence.
    const Value* section(const Value& root, const char* name, std::initializer_list<const char*> fields) {
        auto it = root.members.find(name);
        if (it == root.members.end()) return nullptr;
        if (it->second.kind != Value::Kind::Object) {
            report(name, "expected an object");
            return nullptr;
        }
        // An unknown field is reported, but the section is still returned, so its known fields are
        // used. The pointer leads into root and is valid as long as root is.
        for (const auto& member : it->second.members)
            if (!listed(fields, member.first)) report(std::string(name) + "." + member.first, "unknown field");
        return &it->second;
    }
};

// All names accepted at the top level, both the objects and the plain numbers. A name left out
// here is reported as unknown even if parse reads it.
const std::initializer_list<const char*> kSections = {"colors",       "fontSizes", "cornerRadius",
                                                      "buttonRadius", "spacing",   "shadow"};

Theme& currentTheme() {
    // Built on first use with the built-in look, so current() works before any setCurrent.
    static Theme theme;
    return theme;
}

}  // namespace

Theme Theme::parse(const std::string& text, const std::string& source, std::string* problems) {
    Theme t;
    Loader load{source, {}};
    Value root;
    std::string problem;
    // On a syntax error the tree may be half filled, so none of it is used.
    if (!Reader(text).read(root, problem)) load.report("(file)", problem);
    else if (root.kind != Value::Kind::Object) load.report("(file)", "expected an object");
    else {
        for (const auto& member : root.members)
            if (!listed(kSections, member.first)) load.report(member.first, "unknown section");
        if (const Value* colors = load.section(
                root, "colors",
                {"background", "panel", "panelLight", "primary", "primaryDark", "accent", "text", "textDim", "success",
                 "danger", "gold", "gem", "disabled", "overlay"})) {
            const Value& c = *colors;
            ThemeColors& k = t.colors;
            // Each name appears twice, in the accepted list above and in this table. A new colour
            // needs both: without the first it is reported as unknown, without the second it is
            // accepted but not applied.
            const std::pair<const char*, Color*> fields[] = {
                {"background", &k.background},
                {"panel", &k.panel},
                {"panelLight", &k.panelLight},
                {"primary", &k.primary},
                {"primaryDark", &k.primaryDark},
                {"accent", &k.accent},
                {"text", &k.text},
                {"textDim", &k.textDim},
                {"success", &k.success},
                {"danger", &k.danger},
                {"gold", &k.gold},
                {"gem", &k.gem},
                {"disabled", &k.disabled},
                {"overlay", &k.overlay},
            };
            for (const auto& [name, field] : fields) load.color(c, name, *field);
        }
        if (const Value* sizes = load.section(root, "fontSizes", {"title", "heading", "body", "small", "button"})) {
            ThemeFontSizes& f = t.fontSizes;
            const std::pair<const char*, float*> fields[] = {{"title", &f.title},
                                                             {"heading", &f.heading},
                                                             {"body", &f.body},
                                                             {"small", &f.small},
                                                             {"button", &f.button}};
            for (const auto& [name, field] : fields) load.number(*sizes, "fontSizes.", name, *field, 6, 200);
        }
        load.number(root, "", "cornerRadius", t.cornerRadius, 0, 200);
        load.number(root, "", "buttonRadius", t.buttonRadius, 0, 200);
        load.number(root, "", "spacing", t.spacing, 0, 200);
        load.number(root, "", "shadow", t.shadow, 0, 100);
    }
    // Replaces what the string held, so an empty result means no problem was found.
    if (problems) *problems = load.problems;
    return t;
}

Theme Theme::load(const std::string& path, std::string* problems) {
    std::string problem;
    const auto text = RegularFile::Read(path, RegularFile::kContentCap, problem);
    if (!text) {
        const std::string line = "Theme: " + path + ": (file): " + problem;
        Debug::logWarning(line + "; using the built-in look");
        if (problems) *problems = line + "\n";
        return Theme{};
    }
    return parse(*text, path, problems);
}

const Theme& Theme::current() { return currentTheme(); }
// Assigns into the shared object, so references obtained from current() show the new look.
void Theme::setCurrent(const Theme& theme) { currentTheme() = theme; }

}  // namespace engine::ui
