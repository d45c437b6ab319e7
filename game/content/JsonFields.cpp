/*
 * Checks a parsed JSON object field by field and turns its values into plain C++ types. The typed
 * readers go through require(), which throws when the key is absent and otherwise marks it as
 * taken; finish() compares those marks with the keys present, so it belongs after the last read.
 * Field faults are thrown as JsonRefusal, while ReadFile() and ParseText(), which need no object
 * yet, report through ContentError and an empty result.
 */
#include "game/content/JsonFields.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/RegularFile.h"

namespace game {

std::string JsonFields::Show(double value) {
    std::ostringstream out;
    // Default stream formatting keeps six significant digits: 0.5 gives "0.5" and 1234567 gives
    // "1.23457e+06".
    out << value;
    return out.str();
}

std::string JsonFields::ShowRange(double min, double max) { return "between " + Show(min) + " and " + Show(max); }

const char* JsonFields::TypeName(const json& value) {
    if (value.is_boolean()) return "true or false";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "text";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return "null";
}

float JsonFields::NumberIn(const json& value, const std::string& path, double min, double max) {
    if (!value.is_number()) throw JsonRefusal{path, std::string("must be a number, not ") + TypeName(value)};
    const double d = value.get<double>();
    // NaN would slip through the range test below, since both comparisons are false for it.
    if (!std::isfinite(d)) throw JsonRefusal{path, "must be a finite number"};
    if (d < min || d > max) throw JsonRefusal{path, "must be " + ShowRange(min, max) + ", not " + Show(d)};
    return float(d);
}

bool JsonFields::has(const std::string& key) {
    if (!object_.contains(key)) return false;
    // Marked even when the value is null, so finish() does not reject an explicit null as unknown.
    used_.insert(key);
    return !object_.at(key).is_null();
}

// A null value counts as present here; the caller's type check refuses it, as in "must be text,
// not null". The reference points into the parsed document and is not a copy.
const JsonFields::json& JsonFields::require(const std::string& key) {
    if (!object_.contains(key)) throw JsonRefusal{pathOf(key), "missing"};
    used_.insert(key);
    return object_.at(key);
}

bool JsonFields::boolean(const std::string& key) {
    const json& value = require(key);
    if (!value.is_boolean())
        throw JsonRefusal{pathOf(key), std::string("must be true or false, not ") + TypeName(value)};
    return value.get<bool>();
}

float JsonFields::number(const std::string& key, double min, double max) {
    return NumberIn(require(key), pathOf(key), min, max);
}

float JsonFields::number(const std::string& key, double min, double max, float fallback) {
    // Only an absent or null field gets the fallback; a value of the wrong type or out of range
    // still throws.
    return has(key) ? number(key, min, max) : fallback;
}

int JsonFields::integer(const std::string& key, int min, int max) {
    const json& value = require(key);
    // The test is on the stored kind, not the value: 3 passes, while 3.0 is held as floating point
    // and refused.
    if (!value.is_number_integer()) {
        const std::string found = value.is_number() ? Show(value.get<double>()) : TypeName(value);
        throw JsonRefusal{pathOf(key), "must be a whole number, not " + found};
    }
    const auto n = value.get<long long>();
    // Compared as long long, so that 3000000000 is reported as out of range instead of being
    // changed by the int cast.
    if (n < min || n > max)
        throw JsonRefusal{pathOf(key), "must be " + ShowRange(min, max) + ", not " + std::to_string(n)};
    return int(n);
}

std::string JsonFields::text(const std::string& key, size_t maxLength) {
    const json& value = require(key);
    if (!value.is_string()) throw JsonRefusal{pathOf(key), std::string("must be text, not ") + TypeName(value)};
    auto s = value.get<std::string>();
    // Only spaces and tabs count as blank here; a lone line break gets past this and is left to
    // the single-line test.
    if (s.find_first_not_of(" \t") == std::string::npos) throw JsonRefusal{pathOf(key), "must not be empty"};
    if (s.size() > maxLength)
        throw JsonRefusal{pathOf(key), "is longer than " + std::to_string(maxLength) + " characters"};
    if (s.find_first_of("\n\r") != std::string::npos) throw JsonRefusal{pathOf(key), "must be a single line"};
    return s;
}

const JsonFields::json& JsonFields::numbers(const std::string& key, size_t count) {
    const json& value = require(key);
    if (!value.is_array()) throw JsonRefusal{pathOf(key), std::string("must be a list, not ") + TypeName(value)};
    // The exact count is what lets point() and pair() index the list without a bounds check.
    if (value.size() != count)
        throw JsonRefusal{pathOf(key),
                          "must hold " + std::to_string(count) + " numbers, not " + std::to_string(value.size())};
    return value;
}

engine::Vec3 JsonFields::point(const std::string& key, double limit) {
    const json& value = numbers(key, 3);
    engine::Vec3 p;
    // Each element is checked under its own name, so a bad second coordinate of "seat" is reported
    // as "seat[1]".
    for (int i = 0; i < 3; ++i)
        p[i] = NumberIn(value[size_t(i)], pathOf(key) + "[" + std::to_string(i) + "]", -limit, limit);
    return p;
}

engine::Vec2 JsonFields::pair(const std::string& key, double min, double max) {
    const json& value = numbers(key, 2);
    engine::Vec2 p;
    for (int i = 0; i < 2; ++i)
        p[i] = NumberIn(value[size_t(i)], pathOf(key) + "[" + std::to_string(i) + "]", min, max);
    return p;
}

const JsonFields::json& JsonFields::list(const std::string& key, size_t minSize, size_t maxSize) {
    const json& value = require(key);
    if (!value.is_array()) throw JsonRefusal{pathOf(key), std::string("must be a list, not ") + TypeName(value)};
    if (value.size() < minSize || value.size() > maxSize)
        throw JsonRefusal{pathOf(key), "must hold between " + std::to_string(minSize) + " and " +
                                           std::to_string(maxSize) + " entries, not " + std::to_string(value.size())};
    return value;
}

JsonFields JsonFields::object(const std::string& key) {
    const json& value = require(key);
    if (!value.is_object()) throw JsonRefusal{pathOf(key), std::string("must be an object, not ") + TypeName(value)};
    // The child refers to part of the same document, which must outlive it, and keeps its own set
    // of taken keys, so it needs its own finish().
    return JsonFields(value, pathOf(key));
}

void JsonFields::finish() const {
    for (const auto& item : object_.items())
        if (!used_.count(item.key())) throw JsonRefusal{pathOf(item.key()), "unknown field"};
}

std::optional<JsonFields::json> JsonFields::ParseText(const std::string& text, const std::string& fileName,
                                                      ContentError& error) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser's text says where: "parse error at line 3, column 5: ...".
        error = {fileName, "", std::string("is not valid JSON: ") + e.what()};
        return std::nullopt;
    } catch (const json::exception& e) {
        // A number too large for a double, e.g. 1e999, is refused by the parser as out of range.
        error = {fileName, "", std::string("is not valid JSON: ") + e.what()};
        return std::nullopt;
    }
}

std::optional<std::string> JsonFields::ReadFile(const std::filesystem::path& file, ContentError& error) {
    std::string problem;
    auto text = engine::RegularFile::Read(file, engine::RegularFile::kContentCap, problem);
    if (!text) error = {file.string(), "", problem};
    return text;
}

}  // namespace game
