/*
 * Fills the one shared AdSettings object, either from a JSON file or from a short override text.
 * Both ways write straight into the object returned by current(), and both use the same checks for
 * the fill word and for the range of seconds. Each value is checked before it is stored, so a bad
 * one leaves its field as it was. Problems come back as text, and an empty string means success.
 */
#include "game/ads/AdSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/platform/JsonRecord.h"

namespace game {

namespace {

// Writes `fill` only when a word matches exactly, so callers can pass the live setting and keep it
// on failure.
bool parseFill(std::string_view text, AdFill& fill) {
    if (text == "always") fill = AdFill::Always;
    else if (text == "never") fill = AdFill::Never;
    else if (text == "after") fill = AdFill::AfterLoading;
    else return false;
    return true;
}

// Both ends count: 0 and 3600 pass, while -1, 3600.5, NaN and the infinities do not.
bool validSeconds(double value) { return std::isfinite(value) && value >= 0 && value <= 3600; }

}  // namespace

AdSettings& AdSettings::current() {
    static AdSettings settings;
    return settings;
}

std::string AdSettings::loadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // No file is a normal case and gives no message. A symbolic link whose target is missing does
    // not exist by the first test, but the second lets it through to the load, so that it is
    // reported.
    if (!std::filesystem::exists(file, ec) && !std::filesystem::is_symlink(file, ec)) return {};
    std::string error;
    const auto record = engine::JsonRecord::load(file, &error);
    if (!record) {
        error += "; the advert settings keep their defaults";
        engine::Debug::logWarning(error);
        return error;
    }
    AdSettings& s = current();
    std::string problems;
    // Joins the problems with "; " so that one load reports all of them instead of stopping at the
    // first.
    auto problem = [&](const std::string& text) { problems += (problems.empty() ? "" : "; ") + text; };
    const std::string kNames[] = {"fill",           "loadSeconds",          "rewardedSeconds",   "interstitialSeconds",
                                  "appOpenSeconds", "interstitialInterval", "afterRewardedPause"};
    auto known = [&](const std::string& name) {
        return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
    };
    for (const auto& [name, value] : record->members())
        if (!known(name)) problem("\"" + name + "\" is not an advert setting");
    // Skipped names have no usable value in the record, so they are reported here: a known name
    // with the kind of value it needs, another as no setting at all.
    for (const std::string& name : record->skipped())
        problem("\"" + name + "\" " +
                (known(name) ? "must be " + std::string(name == "fill" ? "text" : "a number")
                             : std::string("is not an advert setting")));
    if (record->has("fill")) {
        // The fallback text matches no fill word, so a value that is not text ends in the problem
        // message, worded to follow "not".
        const std::string fill = record->getString("fill", "a value that is not text");
        if (!parseFill(fill, s.fill)) problem("\"fill\" must be \"always\", \"never\" or \"after\", not " + fill);
    }
    const std::pair<const char*, float*> times[] = {{"loadSeconds", &s.loadSeconds},
                                                    {"rewardedSeconds", &s.rewardedSeconds},
                                                    {"interstitialSeconds", &s.interstitialSeconds},
                                                    {"appOpenSeconds", &s.appOpenSeconds},
                                                    {"interstitialInterval", &s.interstitialInterval},
                                                    {"afterRewardedPause", &s.afterRewardedPause}};
    for (const auto& [name, field] : times) {
        if (!record->has(name)) continue;
        // The fallback -1 is outside the valid range, so a member that is not a number is refused
        // by the same test as a number out of range.
        const double value = record->getNumber(name, -1);
        if (validSeconds(value)) *field = float(value);
        else problem(std::string("\"") + name + "\" must be a number of seconds from 0 to 3600");
    }
    if (problems.empty()) return {};
    problems = file.string() + ": " + problems + " (the default is used)";
    engine::Debug::logWarning(problems);
    return problems;
}

std::string AdSettings::applyOverride(std::string_view text) {
    AdSettings& s = current();
    // "after" is kept out because here that policy is chosen by giving its seconds; the word alone
    // falls through to the number parser and is refused.
    if (text != "after" && parseFill(text, s.fill)) return {};
    double seconds = -1;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole text must be used up: "2.5" gives AfterLoading with 2.5 seconds, while "2s" stops
    // before the "s" and is refused. Nothing is stored until this test has passed.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || !validSeconds(seconds))
        return "the advert fill must be always, never or a number of seconds of loading (0 to 3600), not '" +
               std::string(text) + "'";
    s.fill = AdFill::AfterLoading;
    s.loadSeconds = float(seconds);
    return {};
}

}  // namespace game
