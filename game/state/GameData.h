#pragma once
// Every persisted value of the game: unlocks, stars, balances, selections, upgrade levels,
// settings, the first-run marker and the statistics of the daily missions. Each operation reads or
// writes its key in the preferences store at once; nothing is cached here.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"

namespace game {

class GameData {
public:
    static constexpr int totalMaps = 3;
    static inline const std::array<std::string, 3> mapNames{"Dalby Forest", "Utah", "Schilthorn"};
    static inline const std::array<std::string, 3> mapInfoText{"Clear your way into the deapths of Dalby Forest",
                                                               "Ride between the snowy mountains of Utah",
                                                               "Ride through the desert of Schilthorn"};
    static constexpr int totalMissionsPerMap = 8;
    static constexpr int totalBicycles = 24;
    static constexpr int totalCharacters = 10;

    // Marks the starting content unlocked, once per run (per opened save); every operation does
    // this first, so calling it is only needed to have it happen at a chosen moment.
    static void EnsureFirstUse();

    // "int" or "float" for a key the game stores numbers under (indexed keys included, e.g.
    // "MapLockStatus_2"), "" for any other key.
    static std::string StoredTypeOf(std::string_view key);

    static void SetMapLockStatus(int index);
    static int GetMapLockStatus(int index);
    static int GetTotalMapsUnlocked();
    static void SetMissionLockStatus(int mapIndex, int missionIndex);
    static int GetMissionLockStatus(int mapIndex, int missionIndex);
    static int GetTotalMissionsUnlockedPerMap(int mapIndex);
    static void SetCurrentMissionStars(int missionIndex, int mapindex, int starcount);
    static int GetCurrentMissionStars(int missionIndex, int mapindex);
    static int GetTotalStars();

    static void SetCurrentMapIndex(int index);
    static int GetCurrentMapIndex();
    static void SetCurrentMissionIndex(int index);
    static int GetCurrentMissionIndex();

    static void SetTotalCoins(float tempCoins);
    static float GetTotalCoins();
    static void SetTotalGems(float value);
    static float GetTotalGems();

    static void SetBicycleLockStatus(int index);
    static int GetBicycleLockStatus(int index);
    static void SetCurrentBicycleIndex(int index);
    static int GetCurrentBicycleIndex();
    static void SetCurrentEquipedBicycleIndex(int index);
    static int GetCurrentEquipedBicycleIndex();
    static void SetCharacterLockStatus(int index);
    static int GetCharacterLockStatus(int index);
    static void SetCurrentCharacterIndex(int index);
    static int GetCurrentCharacterIndex();
    static void SetCurrentEquipedCharacterIndex(int index);
    static int GetCurrentEquipedCharacterIndex();

    static void SetSpeedUpgradeIndex(int index);
    static int GetSpeedUpgradeIndex();
    static void SetJumpUpgradeIndex(int index);
    static int GetJumpUpgradeIndex();
    static void SetCoinUpgradeIndex(int index);
    static int GetCoinUpgradeIndex();
    // The three upgrades share one advert flag, "CoinADS_".
    static void SetCoinAD(int index);
    static int GetCoinAD();
    static void SetSpeedAD(int index);
    static int GetSpeedAD();
    static void SetJumpAD(int index);
    static int GetJumpAD();

    static void SetCurrentQuality(int index);
    static int GetCurrentQuality();
    static void SetCurrentControls(int index);
    static int GetCurrentControls();
    static void SetSFXVolume(float value);
    static float GetSFXVolume();
    static void SetMusicVolume(float value);
    static float GetMusicVolume();
    static void SetTrainingTime(float value);
    static float GetTrainingTime();

    // Read-write properties: the getter without an argument, the setter with one.
    static bool IsSoundPlaying();
    static void IsSoundPlaying(bool value);
    static bool IsMusicPlaying();
    static void IsMusicPlaying(bool value);
    static bool IsVibrationPlaying();
    static void IsVibrationPlaying(bool value);
    static bool IsGameStarted();
    static void IsGameStarted(bool value);
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key);

    static void SetDMission1(int index);
    static int GetDMission1();
    static void SetDMission2(int index);
    static int GetDMission2();
    static void SetDMission3(int index);
    static int GetDMission3();
    static void SetMission1Progress(int index);
    static int GetMission1Progress();
    static void SetMission2Progress(int index);
    static int GetMission2Progress();
    static void SetMission3Progress(int index);
    static int GetMission3Progress();

    static void SetRacesFinished(int index);
    static int GetRacesFinished();
    static void SetRaceFinished_NoDie(int index);
    static int GetRaceFinished_NoDie();
    static void SetRacesFinished_NoDie3(int index);
    static int GetRacesFinished_NoDie3();
    static void SetFrontFlipsPerformed(int index);
    static int GetFrontFlipsPerformed();
    static void SetBackFlipsPerformed(int index);
    static int GetBackFlipsPerformed();
    static void SetRightFlipsPerformed(int index);
    static int GetRightFlipsPerformed();
    static void SetLeftFlipsPerformed(int index);
    static int GetLeftFlipsPerformed();

    // Told whenever the coin or gem balance is written, so the currency display, the garage and
    // the daily missions can refresh at once. Each connection ends with the object that made it.
    static inline engine::Signal<> balanceChanged;

private:
    static int getInt(std::string_view key, int fallback);
    static void setInt(std::string_view key, int value);
    static float getFloat(std::string_view key, float fallback);
    static void setFloat(std::string_view key, float value);
    static bool getFlag(std::string_view key, bool fallback);
};

}  // namespace game
