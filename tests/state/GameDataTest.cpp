/*
 * Checks the saved game state: its starting values, the exact preference keys, the rule for
 * reading flags and the signal sent when a balance changes. Most tests write through one layer and
 * read through the other, the typed accessors or the raw preferences, so a changed key or type is
 * noticed. The main fixture keeps its save in a temporary folder on disk, which lets a test close
 * and reopen it as a new run would. The last test follows a first start through to the printed
 * save.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GameData.h"
#include "tests/prefs/TempFolder.h"

namespace {

using engine::PreferencesStore;
using engine::Prefs;
using game::GameData;

// The folder is a member, so it exists before the first run opens it and is removed only after
// TearDown has closed the store.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { startRun(); }
    void TearDown() override { PreferencesStore::close(); }
    // A new run of the program on the same save.
    void startRun() {
        PreferencesStore::close();
        // Requiring a store that really saves keeps the tests from running on one that would
        // forget everything at the next run.
        ASSERT_TRUE(PreferencesStore::open(dir.path()).saving());
    }
    // States the whole starting state in one place, so the first start and the start after a
    // deletion are held to the same values. The first map, mission, bicycle and character are
    // open, and the next map and bicycle are locked.
    void expectFreshInstallation() {
        EXPECT_EQ(GameData::GetTotalMapsUnlocked(), 1);
        for (int map = 0; map < 3; ++map) EXPECT_EQ(GameData::GetTotalMissionsUnlockedPerMap(map), 1) << map;
        EXPECT_EQ(GameData::GetMapLockStatus(0), 1);
        EXPECT_EQ(GameData::GetMapLockStatus(1), 0);
        EXPECT_EQ(GameData::GetBicycleLockStatus(0), 1);
        EXPECT_EQ(GameData::GetCharacterLockStatus(0), 1);
        EXPECT_EQ(GameData::GetBicycleLockStatus(1), 0);
        EXPECT_EQ(GameData::GetTotalStars(), 0);
        EXPECT_EQ(GameData::GetTotalCoins(), 0);
        EXPECT_EQ(GameData::GetTotalGems(), 0);
        EXPECT_EQ(GameData::GetSFXVolume(), 1);
        EXPECT_EQ(GameData::GetMusicVolume(), 1);
        EXPECT_EQ(GameData::GetTrainingTime(), 1);
        EXPECT_TRUE(GameData::IsSoundPlaying());
        EXPECT_TRUE(GameData::IsMusicPlaying());
        EXPECT_TRUE(GameData::IsVibrationPlaying());
        EXPECT_FALSE(GameData::IsGameStarted());
        EXPECT_EQ(GameData::GetDMission1(), 0);
        EXPECT_EQ(GameData::GetDMission2(), 1);
        EXPECT_EQ(GameData::GetDMission3(), 2);
        EXPECT_EQ(GameData::GetCurrentControls(), 0);
        EXPECT_EQ(GameData::GetCurrentQuality(), 0);
        EXPECT_EQ(GameData::GetCurrentBicycleIndex(), 0);
        EXPECT_EQ(GameData::GetCurrentEquipedCharacterIndex(), 0);
    }
    test::TempFolder dir;
};

TEST_F(GameDataTest, AFreshInstallationHasTheStartingContentAndTheDefaults) {
    expectFreshInstallation();
    // The six first-use keys are really stored, under their exact names.
    for (const char* key : {"MapLockStatus_0", "Map_0MissionLockStatus_0", "Map_1MissionLockStatus_0",
                            "Map_2MissionLockStatus_0", "BicycleLockStatus_0", "CharacterLockStatus_0"})
        EXPECT_EQ(Prefs::GetInt(key, -1), 1) << key;
}

TEST_F(GameDataTest, DeletingAllKeysAndStartingAgainRestoresTheFreshState) {
    GameData::SetMapLockStatus(2);
    GameData::SetCurrentMissionStars(4, 1, 3);
    GameData::SetTotalCoins(500);
    GameData::IsSoundPlaying(false);
    GameData::SetDMission2(7);
    // Deleting also removes the first-use keys. The new run that follows is what brings the
    // starting content back.
    Prefs::DeleteAll();
    startRun();
    expectFreshInstallation();
}

TEST_F(GameDataTest, OnlyExactlyOneCountsAsUnlockedOrTrue) {
    // Both 2 and -1 are non-zero, so a plain truth test would count three open maps. Only map 0,
    // which holds exactly 1, may count.
    Prefs::SetInt("MapLockStatus_1", 2);
    Prefs::SetInt("MapLockStatus_2", -1);
    Prefs::SetInt("Map_0MissionLockStatus_5", 7);
    EXPECT_EQ(GameData::GetTotalMapsUnlocked(), 1);
    EXPECT_EQ(GameData::GetMapLockStatus(1), 2);  // the getter returns what is stored
    EXPECT_EQ(GameData::GetTotalMissionsUnlockedPerMap(0), 1);
    // Sound is on when nothing is stored, yet a stored 2 reads as off: the default applies to an
    // absent key, not to an odd value.
    Prefs::SetInt("sound", 2);
    Prefs::SetInt("gameStarted", 2);
    EXPECT_FALSE(GameData::IsSoundPlaying());
    EXPECT_FALSE(GameData::IsGameStarted());
    GameData::SetBool("Claimed_3", true);
    EXPECT_EQ(Prefs::GetInt("Claimed_3", 0), 1);
    EXPECT_FALSE(GameData::GetBool("NeverWritten"));
    // Switching off must store a 0. Removing the key instead would turn the music on again, as
    // that is its default.
    GameData::IsMusicPlaying(false);
    EXPECT_EQ(Prefs::GetInt("music", -1), 0);
}

TEST_F(GameDataTest, KeysAreComposedExactlyAsStored) {
    struct Case {
        // The entries are lambdas without captures, which convert to plain function pointers.
        void (*write)();
        const char* key;
        int value;
    };
    // Mind the argument order: stars take the mission and then the map, so (3, 1) becomes
    // Mission_3Map_1, while the mission lock takes the map first, so (1, 6) becomes
    // Map_1MissionLockStatus_6. An index is put into the key as given, even -1.
    const Case cases[] = {
        {[] { GameData::SetCurrentMissionStars(3, 1, 2); }, "Mission_3Map_1", 2},
        {[] { GameData::SetMissionLockStatus(1, 6); }, "Map_1MissionLockStatus_6", 1},
        {[] { GameData::SetMapLockStatus(-1); }, "MapLockStatus_-1", 1},
        {[] { GameData::SetBicycleLockStatus(17); }, "BicycleLockStatus_17", 1},
        {[] { GameData::SetCharacterLockStatus(9); }, "CharacterLockStatus_9", 1},
        {[] { GameData::SetCurrentEquipedBicycleIndex(4); }, "CurrentEquipedBicycleIndex", 4},
        {[] { GameData::SetRaceFinished_NoDie(5); }, "NoDie", 5},
        {[] { GameData::SetRacesFinished_NoDie3(6); }, "NoDie_3", 6},
        {[] { GameData::SetMission2Progress(8); }, "CurrentProgress2_", 8},
        {[] { GameData::SetCurrentControls(2); }, "CurrentControls_", 2},
    };
    for (const Case& c : cases) {
        c.write();
        // The fallback of -99 is none of the expected values, so a key that was not written fails.
        EXPECT_EQ(Prefs::GetInt(c.key, -99), c.value) << c.key;
    }
    // This is the key that swapped arguments would have produced.
    EXPECT_FALSE(Prefs::HasKey("Mission_1Map_3"));
    EXPECT_EQ(GameData::GetCurrentMissionStars(3, 1), 2);
    GameData::SetTotalGems(12.5f);
    EXPECT_EQ(Prefs::GetFloat("TotalGems", 0), 12.5f);
}

TEST_F(GameDataTest, TheThreeUpgradeAdvertFlagsShareOneKey) {
    // One write is visible through all three getters, and the last write wins whichever setter
    // made it. The flags cannot be held separately.
    GameData::SetJumpAD(1);
    EXPECT_EQ(GameData::GetCoinAD(), 1);
    EXPECT_EQ(GameData::GetSpeedAD(), 1);
    GameData::SetCoinAD(0);
    EXPECT_EQ(GameData::GetJumpAD(), 0);
    EXPECT_EQ(Prefs::GetInt("CoinADS_", -1), 0);
}

TEST_F(GameDataTest, FlipCountersCountUp) {
    struct Counter {
        void (*set)(int);
        int (*get)();
        const char* key;
    };
    const Counter counters[] = {{GameData::SetLeftFlipsPerformed, GameData::GetLeftFlipsPerformed, "LeftFlips_"},
                                {GameData::SetRightFlipsPerformed, GameData::GetRightFlipsPerformed, "RightFlips_"},
                                {GameData::SetFrontFlipsPerformed, GameData::GetFrontFlipsPerformed, "FrontFlips_"},
                                {GameData::SetBackFlipsPerformed, GameData::GetBackFlipsPerformed, "BackFlips_"}};
    for (const Counter& c : counters) {
        // The setters store the number they are given. Counting up is the caller's part, by
        // reading, adding one and writing.
        for (int i = 0; i < 3; ++i) c.set(c.get() + 1);
        EXPECT_EQ(Prefs::GetInt(c.key, 0), 3) << c.key;
    }
}

TEST_F(GameDataTest, BalanceChangesTellEveryLiveListenerOnly) {
    GameData::SetTotalCoins(10);  // no listener: only the balance is written
    EXPECT_EQ(GameData::GetTotalCoins(), 10);

    engine::Engine e;
    auto& display = engine::GameObject::create("Currency").addComponent<engine::Component>();
    auto& garage = engine::GameObject::create("Garage").addComponent<engine::Component>();
    int displayRefreshes = 0, garageRefreshes = 0;
    // Each listener is tied to a component, which decides how long it is called.
    GameData::balanceChanged.connect(display, [&] { ++displayRefreshes; });
    GameData::balanceChanged.connect(garage, [&] { ++garageRefreshes; });
    // Coins and gems share the one signal, so these two writes give two refreshes to each
    // listener.
    GameData::SetTotalCoins(20);
    GameData::SetTotalGems(3);
    EXPECT_EQ(displayRefreshes, 2);
    EXPECT_EQ(garageRefreshes, 2);
    engine::GameObject::destroy(&display.gameObject());
    // The frame lets the engine complete the destruction before the next balance change.
    e.runFrame(0.02);
    GameData::SetTotalCoins(30);
    EXPECT_EQ(displayRefreshes, 2);
    EXPECT_EQ(garageRefreshes, 3);
    EXPECT_EQ(GameData::GetTotalCoins(), 30);
    // The signal is static, while this listener captures a local variable by reference, so it has
    // to be disconnected before the test returns. The count of 0 also shows that the destroyed
    // display left no entry behind.
    GameData::balanceChanged.disconnectAll(garage);
    EXPECT_EQ(GameData::balanceChanged.listenerCount(), 0u);
}

TEST(GameDataStatics, FixedTotalsAndNames) {
    EXPECT_EQ(GameData::totalMaps, 3);
    EXPECT_EQ(GameData::totalMissionsPerMap, 8);
    EXPECT_EQ(GameData::totalBicycles, 24);
    EXPECT_EQ(GameData::totalCharacters, 10);
    EXPECT_EQ(GameData::mapNames[2], "Schilthorn");
    EXPECT_EQ(GameData::mapInfoText[0], "Clear your way into the deapths of Dalby Forest");
}

}  // namespace

namespace {

// What the program does at start-up and what `--print-save` shows afterwards.
TEST(FirstRun, OneRunOnAnEmptyFolderLeavesTheSixFirstUseKeysInTheSave) {
    test::TempFolder dir;
    ASSERT_EQ(PreferencesStore::open(dir / "data").status, engine::PrefsOpenStatus::Opened);
    {
        engine::Engine e;
        // Called explicitly, since this test reads no game data that could prompt it.
        GameData::EnsureFirstUse();
        e.runFrame(1.0 / 60);
    }
    // Closed first, so that the printout comes from what is on disk.
    PreferencesStore::close();
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    ASSERT_EQ(PreferencesStore::printSave(dir / "data", out, err), 0);
    // Printing leaves the position at the end of the file, and reading from there would give
    // nothing.
    std::rewind(out);
    char buf[4096] = {};
    const std::string printed(buf, std::fread(buf, 1, sizeof buf - 1, out));
    std::fclose(out);
    std::fclose(err);
    // The whole text is compared, so one extra key in the save fails too. The keys are in
    // character-code order, which puts MapLockStatus_0 ahead of Map_0: a capital L sorts before an
    // underscore.
    EXPECT_EQ(printed,
              "{\n"
              "  \"BicycleLockStatus_0\": {\"type\": \"int\", \"value\": 1},\n"
              "  \"CharacterLockStatus_0\": {\"type\": \"int\", \"value\": 1},\n"
              "  \"MapLockStatus_0\": {\"type\": \"int\", \"value\": 1},\n"
              "  \"Map_0MissionLockStatus_0\": {\"type\": \"int\", \"value\": 1},\n"
              "  \"Map_1MissionLockStatus_0\": {\"type\": \"int\", \"value\": 1},\n"
              "  \"Map_2MissionLockStatus_0\": {\"type\": \"int\", \"value\": 1}\n"
              "}\n");
}

}  // namespace
