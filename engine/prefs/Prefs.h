#pragma once
// The game's door to the current preferences store (see PreferencesStore): typed get with a
// default, set, has-key, delete and save under exact, case-sensitive keys.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the pending changes now (they are written at the end of every frame anyway).
    static void Save();
};

}  // namespace engine
