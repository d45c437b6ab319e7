/*
 * Checks how flags and watched-advert counts are kept in the preferences, and how the table of
 * required adverts and the list shuffle behave. Flags go through typed accessors and are then read
 * back as raw preferences, which pins down both the key and the stored form. The fixture gives
 * each preference test an empty in-memory store. The table of required adverts is static and is
 * not part of that store, so changes to it last from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "game/state/Helpers.h"
#include "game/state/Preferences.h"
#include "game/state/RewardedAdPreferences.h"

namespace {

using engine::Prefs;
using game::Preferences;
using game::RewardedAdPreferences;

// Both suites below are aliases of this one class, so they share the set-up but are reported under
// separate names.
class InMemory : public ::testing::Test {
protected:
    void SetUp() override { engine::PreferencesStore::openInMemory(); }
    void TearDown() override { engine::PreferencesStore::close(); }
};

using PreferencesTest = InMemory;

TEST_F(PreferencesTest, AFreshInstallationReadsFalseEverywhereAndZeroForTest) {
    // The array's type selects the getter wherever a name also has a setter taking a bool.
    bool (*flags[])() = {Preferences::AppOpen,
                         Preferences::TryingABike,
                         Preferences::TryingACharacter,
                         Preferences::GettingADoubleReward,
                         Preferences::RandomBicycle,
                         Preferences::RandomCharacter,
                         Preferences::FirstGamePlayed,
                         Preferences::FirstAppInstallOpen,
                         Preferences::NextMissionClicked,
                         Preferences::JoyStick,
                         Preferences::FloatingJoyStick,
                         Preferences::cantimerRun};
    for (auto flag : flags) EXPECT_FALSE(flag());
    // The brackets around the name are needed: the test library defines TEST as a macro with
    // arguments, and it would expand if an opening bracket followed the name directly.
    EXPECT_EQ((Preferences::TEST)(), 0);
    EXPECT_TRUE(Preferences::launch_app_open_ad_enabled);
}

TEST_F(PreferencesTest, FlagsAreStoredAsTextUnderTheirOwnKeys) {
    Preferences::TryingABike(true);
    // The stored key is not the method's name, as the next check confirms. Renaming either one
    // must leave this text alone, or existing saves lose the flag.
    EXPECT_EQ(Prefs::GetString("TryingBike", ""), "True");
    EXPECT_FALSE(Prefs::HasKey("TryingABike"));
    Preferences::TryingACharacter(false);
    EXPECT_EQ(Prefs::GetString("TryingCharacter", ""), "False");
    Preferences::GettingADoubleReward(true);
    EXPECT_EQ(Prefs::GetString("DoubleReward", ""), "True");
    Preferences::cantimerRun(true);
    EXPECT_TRUE(Preferences::cantimerRun());
    (Preferences::TEST)(42);
    EXPECT_EQ(Prefs::GetInt("TEST", 0), 42);
}

TEST_F(PreferencesTest, StoredTextIsReadAsABooleanWordInAnyCase) {
    // Spaces around the word and its case are ignored, but the word must be complete. Anything
    // else reads as false, including "1" and "yes".
    const std::pair<const char*, bool> cases[] = {{"true", true},   {"TRUE", true}, {"tRuE", true}, {" True ", true},
                                                  {"False", false}, {"yes", false}, {"1", false},   {"", false},
                                                  {"truex", false}, {"tru", false}};
    for (const auto& [text, expected] : cases) {
        // Written past the setter, which is how text that the setter does not produce gets into
        // the store.
        Prefs::SetString("AppOpen", text);
        EXPECT_EQ(Preferences::AppOpen(), expected) << '"' << text << '"';
    }
    Prefs::SetInt("JoyStick", 1);  // not text at all
    EXPECT_FALSE(Preferences::JoyStick());
}

using WatchedAdsTest = InMemory;

TEST_F(WatchedAdsTest, RequiredCountsFollowTheTableAndUnknownItemsNeedNone) {
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Bmx", 0), 0);
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Character", 0), 0);
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Bmx", 13), 8);
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Character", 9), 6);
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Bmx", 17), 9);

    // This has to be a copy. The lookup below enlarges the very same vector, and a reference would
    // only compare it with itself.
    const std::vector<int> before = RewardedAdPreferences::defaultWatchedAdsCounts["Bmx"];
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Bmx", 20), 0);
    const std::vector<int>& after = RewardedAdPreferences::defaultWatchedAdsCounts["Bmx"];
    // Asking for index 20 extends the table to 20 + 1 = 21 entries and keeps the old ones in
    // place. The size is asserted first because the comparison below reads as many elements as the
    // old table had.
    ASSERT_EQ(after.size(), 21u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Helmet", 4), 0);
    // An unknown item gets a table of its own on the first lookup, long enough for index 4, so
    // five entries.
    EXPECT_EQ(RewardedAdPreferences::defaultWatchedAdsCounts["Helmet"].size(), 5u);
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Bmx", -1), 0);
}

TEST_F(WatchedAdsTest, TheTwoTablesAreSeparateCopies) {
    auto& table = RewardedAdPreferences::defaultWatchedAdsCounts;
    const int riderThree = table["Character"][3];
    table["Bmx"][3] = 99;
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Bmx", 3), 99);
    EXPECT_EQ(RewardedAdPreferences::GetDefaultRequiredAdsCount("Character", 3), riderThree);
    // Written back by hand, because the fixture resets the preferences but not this static table.
    table["Bmx"][3] = 3;
}

TEST_F(WatchedAdsTest, WatchedCountsAreStoredPerItem) {
    EXPECT_EQ(RewardedAdPreferences::GetWatchedAdsCount("Bmx", 3), 0);
    RewardedAdPreferences::SetWatchedAdsCount("Bmx", 3, 2);
    RewardedAdPreferences::SetWatchedAdsCount("Character", 5, 4);
    EXPECT_EQ(Prefs::GetInt("Bmx_3_WatchedAds", 0), 2);
    EXPECT_EQ(Prefs::GetInt("Character_5_WatchedAds", 0), 4);
    // Neither the other item's count at index 3 nor this item's count at index 5 may show up here.
    EXPECT_EQ(RewardedAdPreferences::GetWatchedAdsCount("Character", 3), 0);
}

TEST(Shuffle, ShortListsComeBackEqualLongerOnesAsAPermutationWithTheArgumentUnchanged) {
    // A fixed seed makes the 400 rounds below repeatable.
    engine::Random::InitState(7);
    EXPECT_TRUE(game::Helpers::Shuffle_(std::vector<int>{}).empty());
    EXPECT_EQ(game::Helpers::Shuffle_(std::vector<int>{5}), std::vector<int>{5});

    const std::vector<int> original{0, 1, 2, 3, 4, 5, 6, 7};
    // Counts how often each value lands in first place. An even shuffle gives about 400 / 8 = 50
    // each, so the limit of 20 below leaves ample room for chance.
    std::vector<int> firstSeen(8, 0);
    bool anyChange = false;
    for (int round = 0; round < 400; ++round) {
        const std::vector<int> shuffled = game::Helpers::Shuffle_(original);
        std::vector<int> sorted = shuffled;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, original);
        // Collected over all rounds, since a single shuffle may rightly return the original order.
        anyChange |= shuffled != original;
        ++firstSeen[size_t(shuffled[0])];
    }
    EXPECT_EQ(original, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(anyChange);
    // Every element can end up first (the draw includes the upper end).
    for (int count : firstSeen) EXPECT_GT(count, 20);
}

}  // namespace
