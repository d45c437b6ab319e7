#pragma once
// Reading one object of a designer's JSON file. It remembers which keys were taken, so that a
// misspelt or unknown key is refused instead of being silently ignored, and it stops at the first
// fault by throwing a JsonRefusal that names the field (e.g. "controller.topSpeed") and the problem.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "game/content/ContentError.h"

namespace game {

struct JsonRefusal {
    std::string field;
    std::string problem;
};

class JsonFields {
public:
    using json = nlohmann::json;

    JsonFields(const json& object, std::string path) : object_(object), path_(std::move(path)) {}

    std::string pathOf(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    const std::string& path() const { return path_; }

    // An optional field: absent or null means not given.
    bool has(const std::string& key);
    const json& require(const std::string& key);
    bool boolean(const std::string& key);
    float number(const std::string& key, double min, double max);
    float number(const std::string& key, double min, double max, float fallback);
    int integer(const std::string& key, int min, int max);
    // One line of text, not blank, at most `maxLength` characters.
    std::string text(const std::string& key, size_t maxLength);
    // [x, y, z], each within ±limit.
    engine::Vec3 point(const std::string& key, double limit);
    engine::Vec2 pair(const std::string& key, double min, double max);
    const json& list(const std::string& key, size_t minSize, size_t maxSize);
    JsonFields object(const std::string& key);
    // Call once every field has been read.
    void finish() const;

    static float NumberIn(const json& value, const std::string& path, double min, double max);
    static const char* TypeName(const json& value);
    static std::string Show(double value);
    static std::string ShowRange(double min, double max);

    // A whole file as text; nothing, with `error` filled, when it cannot be opened.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file, ContentError& error);
    // Parses a file's text; nothing, with `error` filled, when it is not valid JSON.
    static std::optional<json> ParseText(const std::string& text, const std::string& fileName, ContentError& error);

private:
    const json& numbers(const std::string& key, size_t count);

    const json& object_;
    std::string path_;
    std::set<std::string> used_;
};

}  // namespace game
