/*
 * Registers script commands that write stored values, check them and save pictures. Each handler
 * follows one pattern: check the argument count, convert the text, act, and return an error text
 * or an empty string for success. A refused argument returns before anything is stored.
 */
#include "app/ScriptCommands.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TextFormat.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScenarioRunner.h"

namespace app {

namespace {

using Args = std::vector<std::string>;

// Callers pass the exact count; the returned usage text doubles as the handler's error.
std::string needArgs(const Args& a, size_t count, const char* usage) {
    return a.size() == count ? "" : std::string("usage: ") + usage;
}

template <class T>
bool parseNumber(const std::string& text, T& value) {
    // The end check refuses trailing text: "12abc" parses as 12 but stops at the "a", so it fails.
    // Empty text, a leading plus or space, and values out of range, such as 3000000000 for an
    // int32_t, fail too.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The stored value as the script would write it.
std::string storedText(const std::string& key) {
    using Type = engine::PreferencesStore::Type;
    // The stored type picks the getter, so a script need not say which type it expects.
    switch (engine::PreferencesStore::current().typeOf(key)) {
        case Type::Int: return std::to_string(engine::Prefs::GetInt(key));
        case Type::Float: return engine::TextFormat::shortest(engine::Prefs::GetFloat(key));
        case Type::String: return engine::Prefs::GetString(key);
        case Type::None: break;
    }
    return {};
}

}  // namespace

void ScriptCommands::addTo(engine::ui::ScenarioRunner& runner, engine::Engine& engine) {
    runner.addCommand("set int", [](const Args& a) {
        if (auto e = needArgs(a, 2, "set int KEY VALUE"); !e.empty()) return e;
        int32_t value = 0;
        if (!parseNumber(a[1], value)) return "'" + a[1] + "' is not a whole number";
        engine::Prefs::SetInt(a[0], value);
        return std::string();
    });
    runner.addCommand("set float", [](const Args& a) {
        if (auto e = needArgs(a, 2, "set float KEY VALUE"); !e.empty()) return e;
        float value = 0;
        if (!parseNumber(a[1], value)) return "'" + a[1] + "' is not a number";
        engine::Prefs::SetFloat(a[0], value);
        return std::string();
    });
    runner.addCommand("set string", [](const Args& a) {
        if (auto e = needArgs(a, 2, "set string KEY VALUE"); !e.empty()) return e;
        engine::Prefs::SetString(a[0], a[1]);
        return std::string();
    });
    runner.addCommand("expect stored", [](const Args& a) {
        if (auto e = needArgs(a, 2, "expect stored KEY VALUE"); !e.empty()) return e;
        // Checked first because storedText gives empty text for a missing key, which would
        // otherwise match an expected empty value.
        if (!engine::Prefs::HasKey(a[0])) return "no stored value under \"" + a[0] + "\"";
        const std::string found = storedText(a[0]);
        // Text must match exactly: a stored integer 7 equals "7" but not "07".
        return found == a[1] ? std::string() : "expected \"" + a[1] + "\", found \"" + found + "\"";
    });
    runner.addCommand("screenshot", [&engine](const Args& a) {
        if (auto e = needArgs(a, 1, "screenshot PATH"); !e.empty()) return e;
        // The renderer may be absent, so it is looked up as a pointer and tested along with its
        // surface.
        auto* renderer = engine.findService<engine::Renderer>();
        if (!renderer || !renderer->hasSurface()) return std::string("no surface to take a screenshot from");
        return renderer->captureScreenshot(a[0]);
    });
}

}  // namespace app
