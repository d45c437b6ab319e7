#pragma once
// Named flags of the running game and of its first runs, each stored under its key as the text
// "True" or "False"; one integer test value; one switch that is not stored.
#include <string_view>

namespace game {

class Preferences {
public:
    // Read-write properties: the getter without an argument, the setter with one.
    static bool AppOpen();
    static void AppOpen(bool value);
    static bool TryingABike();
    static void TryingABike(bool value);
    static bool TryingACharacter();
    static void TryingACharacter(bool value);
    static bool GettingADoubleReward();
    static void GettingADoubleReward(bool value);
    static bool RandomBicycle();
    static void RandomBicycle(bool value);
    static bool RandomCharacter();
    static void RandomCharacter(bool value);
    static bool FirstGamePlayed();
    static void FirstGamePlayed(bool value);
    static bool FirstAppInstallOpen();
    static void FirstAppInstallOpen(bool value);
    static bool NextMissionClicked();
    static void NextMissionClicked(bool value);
    static bool JoyStick();
    static void JoyStick(bool value);
    static bool FloatingJoyStick();
    static void FloatingJoyStick(bool value);
    static bool cantimerRun();
    static void cantimerRun(bool value);
    // In parentheses so that a test framework's TEST macro cannot expand here.
    static int(TEST)();
    static void(TEST)(int value);

    static inline bool launch_app_open_ad_enabled = true;

    // The flag encoding, for the other keys stored the same way ("FirstTimeOpen"): a boolean word in
    // any letter case; any other text, or none, reads as false.
    static bool ReadFlag(std::string_view key);
    static void WriteFlag(std::string_view key, bool value);
};

}  // namespace game
