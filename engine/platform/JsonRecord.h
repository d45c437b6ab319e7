#pragma once
// A one-record JSON file: a single object whose members are numbers, texts or booleans, e.g. the
// clock files `{"ticks":N}`. Written compactly (no spaces) with members in the order they were set.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class JsonRecord {
public:
    using Value = std::variant<int64_t, double, std::string, bool>;

    void setInt(std::string_view name, int64_t value) { set(name, value); }
    void setNumber(std::string_view name, double value) { set(name, value); }
    void setString(std::string_view name, std::string value) { set(name, std::move(value)); }
    void setBool(std::string_view name, bool value) { set(name, value); }

    bool has(std::string_view name) const { return find(name) != nullptr; }
    // A member that is absent or of another kind reads as `fallback`.
    int64_t getInt(std::string_view name, int64_t fallback = 0) const;
    double getNumber(std::string_view name, double fallback = 0) const;  // integers too
    std::string getString(std::string_view name, std::string fallback = {}) const;
    std::optional<bool> getBool(std::string_view name) const;
    const std::vector<std::pair<std::string, Value>>& members() const { return members_; }
    // The members that parse left out because they were null, lists or objects.
    const std::vector<std::string>& skipped() const { return skipped_; }

    std::string toText() const;
    // Nested members are skipped. On malformed text returns nothing and says why in `error`.
    static std::optional<JsonRecord> parse(std::string_view text, std::string* error = nullptr);

    // Files: the save replaces the file in one step, so a crash leaves the old or the new record.
    static std::optional<JsonRecord> load(const std::filesystem::path& file, std::string* error = nullptr);
    bool save(const std::filesystem::path& file, std::string* error = nullptr) const;

private:
    void set(std::string_view name, Value value);
    const Value* find(std::string_view name) const;

    std::vector<std::pair<std::string, Value>> members_;
    std::vector<std::string> skipped_;
};

}  // namespace engine
