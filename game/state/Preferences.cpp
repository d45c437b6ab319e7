/*
 * Keeps on/off settings as text in the preference store and reads them back. The accessor pairs
 * share no state of their own: each passes a fixed key to ReadFlag or WriteFlag, and nothing is
 * cached, so a getter goes to the store on every call. Only the integer pair skips the flag
 * encoding and uses the store's integer calls directly.
 */
#include "game/state/Preferences.h"

#include <string>

#include "engine/prefs/Prefs.h"

namespace game {

namespace {

// `word` must be lower-case letters, since only `text` is folded. Setting bit 0x20 turns 'T'
// (0x54) into 't' (0x74) and leaves 't' as it is.
bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] | 0x20) != word[i]) return false;
    return true;
}

// The result points into `text`, so the caller's string has to outlive it. Text made only of
// blanks shrinks to an empty view.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool Preferences::ReadFlag(std::string_view key) {
    const std::string text = engine::Prefs::GetString(key, "False");
    // A stored " TRUE " counts as true, while "1" fails the length check and reads as false.
    return equalsIgnoringCase(trimmed(text), "true");
}

void Preferences::WriteFlag(std::string_view key, bool value) {
    engine::Prefs::SetString(key, value ? "True" : "False");
}

bool Preferences::AppOpen() { return ReadFlag("AppOpen"); }
void Preferences::AppOpen(bool value) { WriteFlag("AppOpen", value); }
// The key differs from the method name here and in the DoubleReward pair; getter and setter must
// share one key, or a written value is not read back.
bool Preferences::TryingABike() { return ReadFlag("TryingBike"); }
void Preferences::TryingABike(bool value) { WriteFlag("TryingBike", value); }
bool Preferences::TryingACharacter() { return ReadFlag("TryingCharacter"); }
void Preferences::TryingACharacter(bool value) { WriteFlag("TryingCharacter", value); }
bool Preferences::GettingADoubleReward() { return ReadFlag("DoubleReward"); }
void Preferences::GettingADoubleReward(bool value) { WriteFlag("DoubleReward", value); }
bool Preferences::RandomBicycle() { return ReadFlag("RandomBicycle"); }
void Preferences::RandomBicycle(bool value) { WriteFlag("RandomBicycle", value); }
bool Preferences::RandomCharacter() { return ReadFlag("RandomCharacter"); }
void Preferences::RandomCharacter(bool value) { WriteFlag("RandomCharacter", value); }
bool Preferences::FirstGamePlayed() { return ReadFlag("FirstGamePlayed"); }
void Preferences::FirstGamePlayed(bool value) { WriteFlag("FirstGamePlayed", value); }
bool Preferences::FirstAppInstallOpen() { return ReadFlag("FirstAppInstallOpen"); }
void Preferences::FirstAppInstallOpen(bool value) { WriteFlag("FirstAppInstallOpen", value); }
bool Preferences::NextMissionClicked() { return ReadFlag("NextMissionClicked"); }
void Preferences::NextMissionClicked(bool value) { WriteFlag("NextMissionClicked", value); }
bool Preferences::JoyStick() { return ReadFlag("JoyStick"); }
void Preferences::JoyStick(bool value) { WriteFlag("JoyStick", value); }
bool Preferences::FloatingJoyStick() { return ReadFlag("FloatingJoyStick"); }
void Preferences::FloatingJoyStick(bool value) { WriteFlag("FloatingJoyStick", value); }
bool Preferences::cantimerRun() { return ReadFlag("cantimerRun"); }
void Preferences::cantimerRun(bool value) { WriteFlag("cantimerRun", value); }
int(Preferences::TEST)() { return engine::Prefs::GetInt("TEST", 0); }
void(Preferences::TEST)(int value) { engine::Prefs::SetInt("TEST", value); }

}  // namespace game
