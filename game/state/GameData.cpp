/*
 * Turns typed getters and setters into reads and writes of named entries in the preferences store,
 * building names for indexed entries from a prefix and a number. Each read or write goes through
 * one of four private accessors, which first call EnsureFirstUse so that the starting unlocks
 * exist in the current store session. The only state held here is the number of the session
 * already prepared. Coin and gem writes also emit balanceChanged after storing. StoredTypeOf
 * stands apart: it classifies a key by its name alone, without touching the store.
 */
#include "game/state/GameData.h"

#include <cctype>
#include <set>

#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"

namespace game {

namespace {

// The store session whose starting unlocks are already written; a different session number makes
// EnsureFirstUse write them again.
uint64_t g_firstUseSession = 0;

// The number is appended in plain decimal without padding or a range check, so these strings are
// the save format: changing a prefix would orphan values already stored.
std::string key(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

// The middle part must bring its own trailing underscore. For example "Map_", 1,
// "MissionLockStatus_", 0 gives "Map_1MissionLockStatus_0".
std::string key(std::string_view prefix, int first, std::string_view middle, int second) {
    return key(prefix, first) + std::string(middle) + std::to_string(second);
}

// "Map_2MissionLockStatus_5" -> "Map_#MissionLockStatus_#": the indexed keys as one name each.
std::string keyPattern(std::string_view key) {
    // Only digits directly after an underscore are replaced, so the 1 in "DMission1_" stays and
    // that key is its own pattern.
    std::string pattern;
    for (size_t i = 0; i < key.size(); ++i) {
        pattern.push_back(key[i]);
        // The length test comes before the look at the next character, so a key ending in an
        // underscore, such as "CoinADS_", is never read past its end. The cast is needed because
        // isdigit is undefined for negative char values.
        if (key[i] != '_' || i + 1 >= key.size() || !std::isdigit(static_cast<unsigned char>(key[i + 1]))) continue;
        // One mark stands for the whole run of digits: "BicycleLockStatus_12" becomes
        // "BicycleLockStatus_#". The loop below stops on the last digit, and the outer increment
        // then steps past it.
        pattern.push_back('#');
        while (i + 1 < key.size() && std::isdigit(static_cast<unsigned char>(key[i + 1]))) ++i;
    }
    return pattern;
}

}  // namespace

// Classifies by exact name first and by pattern second. A new numeric key has to be added to one
// of the two sets to be recognised, with # in place of each index that follows an underscore.
std::string GameData::StoredTypeOf(std::string_view key) {
    // Built once, on the first call. The transparent std::less<> lets count take the string_view
    // directly, without making a std::string for each lookup.
    static const std::set<std::string, std::less<>> floats{"TotalCoins", "TotalGems", "SFXVolume_", "MusicVolume_",
                                                           "TrainingTime_"};
    static const std::set<std::string, std::less<>> ints{"MapLockStatus_#",
                                                         "Map_#MissionLockStatus_#",
                                                         "Mission_#Map_#",
                                                         "BicycleLockStatus_#",
                                                         "CharacterLockStatus_#",
                                                         "CurrentMapIndex",
                                                         "CurrentMissionIndex",
                                                         "CurrentBicycleIndex",
                                                         "CurrentEquipedBicycleIndex",
                                                         "CurrentCharacterIndex",
                                                         "CurrentEquipedCharacterIndex",
                                                         "SpeedUpgradeIndex",
                                                         "JumpUpgradeIndex",
                                                         "CoinUpgradeIndex",
                                                         "CoinADS_",
                                                         "CurrentQuality_",
                                                         "CurrentControls_",
                                                         "DMission1_",
                                                         "DMission2_",
                                                         "DMission3_",
                                                         "CurrentProgress1_",
                                                         "CurrentProgress2_",
                                                         "CurrentProgress3_",
                                                         "RacesFinished_",
                                                         "NoDie",
                                                         "NoDie_#",
                                                         "FrontFlips_",
                                                         "BackFlips_",
                                                         "RightFlips_",
                                                         "LeftFlips_"};
    if (floats.count(key)) return "float";
    // "Mission_3Map_1" becomes "Mission_#Map_#" and "NoDie_3" becomes "NoDie_#", so one entry
    // covers every index, including ones beyond the game's totals.
    const std::string pattern = keyPattern(key);
    if (ints.count(key) || ints.count(pattern)) return "int";
    return "";
}

void GameData::EnsureFirstUse() {
    engine::PreferencesStore::current();  // opens a store when none is, which starts a session
    // Makes the call cheap after the first time in a session, which matters because the accessors
    // below call it on each read and write.
    if (g_firstUseSession == engine::PreferencesStore::session()) return;
    // Must come before the writes below: each of them reaches setInt, which calls this function
    // again, and the recorded session is what makes that nested call return instead of recursing
    // without end.
    g_firstUseSession = engine::PreferencesStore::session();
    // These writes repeat in each new session, which does no harm: they only set unlock flags to 1
    // and leave other progress alone.
    SetMapLockStatus(0);
    // The first mission of all three maps is opened, although only map 0 itself is unlocked here,
    // so a map unlocked later already has a mission to play.
    SetMissionLockStatus(0, 0);
    SetMissionLockStatus(1, 0);
    SetMissionLockStatus(2, 0);
    SetBicycleLockStatus(0);
    SetCharacterLockStatus(0);
}

// Preparing the session first means that even the very first read of a run, such as
// GetMapLockStatus(0), finds the starting unlock rather than the fallback.
int GameData::getInt(std::string_view k, int fallback) {
    EnsureFirstUse();
    return engine::Prefs::GetInt(k, fallback);
}
void GameData::setInt(std::string_view k, int value) {
    EnsureFirstUse();
    engine::Prefs::SetInt(k, value);
}
float GameData::getFloat(std::string_view k, float fallback) {
    EnsureFirstUse();
    return engine::Prefs::GetFloat(k, fallback);
}
void GameData::setFloat(std::string_view k, float value) {
    EnsureFirstUse();
    engine::Prefs::SetFloat(k, value);
}
// Booleans are the integers 1 and 0, and only exactly 1 reads as true.
bool GameData::getFlag(std::string_view k, bool fallback) { return getInt(k, fallback ? 1 : 0) == 1; }

// Lock setters can only unlock: they take no value and write 1, while a missing entry reads as 0,
// meaning locked. The index is not checked against the totals.
void GameData::SetMapLockStatus(int index) { setInt(key("MapLockStatus_", index), 1); }
int GameData::GetMapLockStatus(int index) { return getInt(key("MapLockStatus_", index), 0); }
int GameData::GetTotalMapsUnlocked() {
    int count = 0;
    // The comparison adds 1 or 0, so a stored value other than 1 is not counted as unlocked.
    for (int map = 0; map < totalMaps; ++map) count += GetMapLockStatus(map) == 1;
    return count;
}

void GameData::SetMissionLockStatus(int mapIndex, int missionIndex) {
    setInt(key("Map_", mapIndex, "MissionLockStatus_", missionIndex), 1);
}
// Takes the map first and the mission second, the reverse of the star functions below. Both are
// plain ints, so the compiler will not catch a swap.
int GameData::GetMissionLockStatus(int mapIndex, int missionIndex) {
    return getInt(key("Map_", mapIndex, "MissionLockStatus_", missionIndex), 0);
}
int GameData::GetTotalMissionsUnlockedPerMap(int mapIndex) {
    int count = 0;
    for (int mission = 0; mission < totalMissionsPerMap; ++mission)
        count += GetMissionLockStatus(mapIndex, mission) == 1;
    return count;
}

// Replaces the stored count even when the new one is lower; a caller wanting to keep the best
// result must compare first. Mission 5 on map 2 is stored under "Mission_5Map_2".
void GameData::SetCurrentMissionStars(int missionIndex, int mapindex, int starcount) {
    setInt(key("Mission_", missionIndex, "Map_", mapindex), starcount);
}
int GameData::GetCurrentMissionStars(int missionIndex, int mapindex) {
    return getInt(key("Mission_", missionIndex, "Map_", mapindex), 0);
}
int GameData::GetTotalStars() {
    int total = 0;
    // The bounds are literals equal to totalMaps and totalMissionsPerMap, so they must be changed
    // along with those constants. Missions without an entry add 0.
    for (int map = 0; map < 3; ++map)
        for (int mission = 0; mission < 8; ++mission) total += GetCurrentMissionStars(mission, map);
    return total;
}

void GameData::SetCurrentMapIndex(int index) { setInt("CurrentMapIndex", index); }
int GameData::GetCurrentMapIndex() { return getInt("CurrentMapIndex", 0); }
void GameData::SetCurrentMissionIndex(int index) { setInt("CurrentMissionIndex", index); }
int GameData::GetCurrentMissionIndex() { return getInt("CurrentMissionIndex", 0); }

void GameData::SetTotalCoins(float tempCoins) {
    // Stored before the signal, so a listener that reads the balance gets the new value. The
    // signal is emitted even if the amount is unchanged, and a listener that sets a balance itself
    // triggers it again.
    setFloat("TotalCoins", tempCoins);
    balanceChanged.emit();
}
float GameData::GetTotalCoins() { return getFloat("TotalCoins", 0); }
void GameData::SetTotalGems(float value) {
    setFloat("TotalGems", value);
    balanceChanged.emit();
}
float GameData::GetTotalGems() { return getFloat("TotalGems", 0); }

void GameData::SetBicycleLockStatus(int index) { setInt(key("BicycleLockStatus_", index), 1); }
int GameData::GetBicycleLockStatus(int index) { return getInt(key("BicycleLockStatus_", index), 0); }
void GameData::SetCurrentBicycleIndex(int index) { setInt("CurrentBicycleIndex", index); }
int GameData::GetCurrentBicycleIndex() { return getInt("CurrentBicycleIndex", 0); }
// The current and the equipped index are separate entries, so changing one leaves the other as it
// was. Neither setter checks that the item is unlocked. The same holds for characters below.
void GameData::SetCurrentEquipedBicycleIndex(int index) { setInt("CurrentEquipedBicycleIndex", index); }
int GameData::GetCurrentEquipedBicycleIndex() { return getInt("CurrentEquipedBicycleIndex", 0); }
void GameData::SetCharacterLockStatus(int index) { setInt(key("CharacterLockStatus_", index), 1); }
int GameData::GetCharacterLockStatus(int index) { return getInt(key("CharacterLockStatus_", index), 0); }
void GameData::SetCurrentCharacterIndex(int index) { setInt("CurrentCharacterIndex", index); }
int GameData::GetCurrentCharacterIndex() { return getInt("CurrentCharacterIndex", 0); }
void GameData::SetCurrentEquipedCharacterIndex(int index) { setInt("CurrentEquipedCharacterIndex", index); }
int GameData::GetCurrentEquipedCharacterIndex() { return getInt("CurrentEquipedCharacterIndex", 0); }

void GameData::SetSpeedUpgradeIndex(int index) { setInt("SpeedUpgradeIndex", index); }
int GameData::GetSpeedUpgradeIndex() { return getInt("SpeedUpgradeIndex", 0); }
void GameData::SetJumpUpgradeIndex(int index) { setInt("JumpUpgradeIndex", index); }
int GameData::GetJumpUpgradeIndex() { return getInt("JumpUpgradeIndex", 0); }
void GameData::SetCoinUpgradeIndex(int index) { setInt("CoinUpgradeIndex", index); }
int GameData::GetCoinUpgradeIndex() { return getInt("CoinUpgradeIndex", 0); }
void GameData::SetCoinAD(int index) { setInt("CoinADS_", index); }
int GameData::GetCoinAD() { return getInt("CoinADS_", 0); }
void GameData::SetSpeedAD(int index) { setInt("CoinADS_", index); }
int GameData::GetSpeedAD() { return getInt("CoinADS_", 0); }
void GameData::SetJumpAD(int index) { setInt("CoinADS_", index); }
int GameData::GetJumpAD() { return getInt("CoinADS_", 0); }

void GameData::SetCurrentQuality(int index) { setInt("CurrentQuality_", index); }
int GameData::GetCurrentQuality() { return getInt("CurrentQuality_", 0); }
void GameData::SetCurrentControls(int index) { setInt("CurrentControls_", index); }
int GameData::GetCurrentControls() { return getInt("CurrentControls_", 0); }
void GameData::SetSFXVolume(float value) { setFloat("SFXVolume_", value); }
// Volumes fall back to 1 rather than 0, so a save without these entries is not silent.
float GameData::GetSFXVolume() { return getFloat("SFXVolume_", 1); }
void GameData::SetMusicVolume(float value) { setFloat("MusicVolume_", value); }
float GameData::GetMusicVolume() { return getFloat("MusicVolume_", 1); }
void GameData::SetTrainingTime(float value) { setFloat("TrainingTime_", value); }
float GameData::GetTrainingTime() { return getFloat("TrainingTime_", 1); }

// Sound, music and vibration count as on until they are stored as off; IsGameStarted further down
// starts as false.
bool GameData::IsSoundPlaying() { return getFlag("sound", true); }
void GameData::IsSoundPlaying(bool value) { SetBool("sound", value); }
bool GameData::IsMusicPlaying() { return getFlag("music", true); }
void GameData::IsMusicPlaying(bool value) { SetBool("music", value); }
bool GameData::IsVibrationPlaying() { return getFlag("vibration", true); }
void GameData::IsVibrationPlaying(bool value) { SetBool("vibration", value); }
bool GameData::IsGameStarted() { return getFlag("gameStarted", false); }
void GameData::IsGameStarted(bool value) { SetBool("gameStarted", value); }
void GameData::SetBool(std::string_view k, bool value) { setInt(k, value ? 1 : 0); }
// Always falls back to false, so reading "sound" through here gives false on a save without that
// entry, where IsSoundPlaying gives true.
bool GameData::GetBool(std::string_view k) { return getFlag(k, false); }

void GameData::SetDMission1(int index) { setInt("DMission1_", index); }
int GameData::GetDMission1() { return getInt("DMission1_", 0); }
void GameData::SetDMission2(int index) { setInt("DMission2_", index); }
// The three fallbacks are 0, 1 and 2, so the slots start out with different values before anything
// is stored.
int GameData::GetDMission2() { return getInt("DMission2_", 1); }
void GameData::SetDMission3(int index) { setInt("DMission3_", index); }
int GameData::GetDMission3() { return getInt("DMission3_", 2); }
void GameData::SetMission1Progress(int index) { setInt("CurrentProgress1_", index); }
int GameData::GetMission1Progress() { return getInt("CurrentProgress1_", 0); }
void GameData::SetMission2Progress(int index) { setInt("CurrentProgress2_", index); }
int GameData::GetMission2Progress() { return getInt("CurrentProgress2_", 0); }
void GameData::SetMission3Progress(int index) { setInt("CurrentProgress3_", index); }
int GameData::GetMission3Progress() { return getInt("CurrentProgress3_", 0); }

// The statistics setters from here on replace the total instead of adding to it, so a caller
// counting one more event reads the old value and writes it back plus one.
void GameData::SetRacesFinished(int index) { setInt("RacesFinished_", index); }
int GameData::GetRacesFinished() { return getInt("RacesFinished_", 0); }
void GameData::SetRaceFinished_NoDie(int index) { setInt("NoDie", index); }
int GameData::GetRaceFinished_NoDie() { return getInt("NoDie", 0); }
// "NoDie_3" is an entry of its own beside "NoDie"; writing one does not alter the other.
void GameData::SetRacesFinished_NoDie3(int index) { setInt("NoDie_3", index); }
int GameData::GetRacesFinished_NoDie3() { return getInt("NoDie_3", 0); }
void GameData::SetFrontFlipsPerformed(int index) { setInt("FrontFlips_", index); }
int GameData::GetFrontFlipsPerformed() { return getInt("FrontFlips_", 0); }
void GameData::SetBackFlipsPerformed(int index) { setInt("BackFlips_", index); }
int GameData::GetBackFlipsPerformed() { return getInt("BackFlips_", 0); }
void GameData::SetRightFlipsPerformed(int index) { setInt("RightFlips_", index); }
int GameData::GetRightFlipsPerformed() { return getInt("RightFlips_", 0); }
void GameData::SetLeftFlipsPerformed(int index) { setInt("LeftFlips_", index); }
int GameData::GetLeftFlipsPerformed() { return getInt("LeftFlips_", 0); }

}  // namespace game
