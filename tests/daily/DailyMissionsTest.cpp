// The daily-missions panel: three missions a day from the pool, progress from the race's counters,
// claims that pay once, skips behind a rewarded advert, and a new draw on a new calendar day.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/AdSettings.h"
#include "game/ads/RewardedAdController.h"
#include "game/daily/DailyContent.h"
#include "game/daily/DailyMissionManager.h"
#include "game/daily/DailyMissionPanel.h"
#include "game/daily/DailyMissionUIData.h"
#include "game/daily/LaunchClock.h"
#include "game/race/GameManager.h"
#include "game/state/GameData.h"
#include "tests/prefs/TempFolder.h"

namespace {

using engine::LocalClock;
using engine::Prefs;
using game::DailyMissionManager;
using game::GameData;

// Keeps one temporary save and one settable clock for the whole test, while each Visit builds a
// new engine and menu. What a later visit knows of an earlier one therefore comes from the stored
// preferences.
class DailyMissions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::PreferencesStore::open(dir.path()).saving());
        LocalClock::setSource([this] { return clock; });
        game::LaunchClock::Reset();
        // The settings are shared by the whole process, so they start from the defaults here and
        // go back to them in TearDown; otherwise one test's fill would reach the next.
        game::AdSettings::current() = game::AdSettings{};
        // A short advert, so that the waits of 2 and 3 seconds in the skip tests outlast it.
        game::AdSettings::current().rewardedSeconds = 1;
    }
    void TearDown() override {
        // The engine goes first, while the clock and the preferences its objects may use are still
        // in place. The clock source captures this fixture and has to be removed before the
        // fixture is gone.
        engine_.reset();
        LocalClock::setSource(nullptr);
        game::LaunchClock::Reset();
        game::AdSettings::current() = game::AdSettings{};
        engine::PreferencesStore::close();
    }
    // A menu with the missions panel, opened; `adverts` adds the advertising object.
    void Visit(std::optional<game::AdFill> adverts = std::nullopt) {
        // Ends the old engine before the new one is made. Assigning over it would construct the
        // new engine while the old one was still alive.
        engine_.reset();
        game::LaunchClock::Reset();
        engine_ = std::make_unique<engine::Engine>();
        engine::Screen::setSize(1280, 720);
        // The advertising object is created ahead of the panel, so it is there from the panel's
        // first frame. Without the argument the menu has none.
        if (adverts) {
            game::AdSettings::current().fill = *adverts;
            engine::GameObject::create("Ads").addComponent<game::RewardedAdController>();
        }
        engine::ui::UiBuilder ui;
        engine::GameObject& canvas = ui.canvas("Menu");
        panel = game::DailyMissionPanel::Build(canvas.transform(), game::DailyContent::BuiltIn());
        Frames(1);
        panel.openButton->click();
        Seconds(0.6);
    }
    void Frames(int n) { engine_->runFrames(n, 0.05); }
    // Adding 0.5 rounds to the nearest frame: 0.6 / 0.05 can come out just below 12, and plain
    // truncation would then run 11 frames.
    void Seconds(double s) { Frames(int(s / 0.05 + 0.5)); }
    DailyMissionManager& manager() const { return *panel.manager; }
    // k is a place on the panel, from 0 to 2. Which mission of the pool it shows is in
    // MissionIndex, and the two numbers usually differ.
    game::MissionUIData& Slot(int k) const { return manager().missionUIDatas[size_t(k)]->missionData; }
    std::string Progress(int k) const { return Slot(k).progressText->text(); }
    bool Claimable(int k) const { return Slot(k).claimBtn->gameObject().activeSelf(); }
    bool Complete(int k) const { return Slot(k).completedObj->activeSelf(); }
    // Today's missions as a stored rotation would leave them.
    void Offer(const std::string& order) {
        // Both keys are needed. With today's date stored next to it, the next Visit keeps this
        // order instead of drawing a new one.
        Prefs::SetString("ShuffleList", order);
        Prefs::SetString("LastDate", DailyMissionManager::DateText(clock));
    }
    // Here, as in Target and Reward, j is a mission's index in the pool, not a slot.
    static void SetCounter(int j, int count) { Prefs::SetInt(DailyMissionManager::ProgressKey(j), count); }
    int Target(int j) const { return game::DailyContent::BuiltIn().missions[size_t(j)].totalCount; }
    int Reward(int j) const { return game::DailyContent::BuiltIn().missions[size_t(j)].rewardCoinCount; }

    test::TempFolder dir;
    int64_t clock = LocalClock::ticksOf(2026, 12, 25, 18, 30, 0);
    std::unique_ptr<engine::Engine> engine_;
    game::DailyMissionPanel panel;
};

TEST_F(DailyMissions, TheFirstVisitResetsEverythingAndDrawsThreeDistinctMissions) {
    // Leftovers of an earlier rotation, stored without a LastDate, so the visit has to treat the
    // day as new and clear them.
    SetCounter(3, 5);
    Prefs::SetInt("Claimed1", 1);
    GameData::SetBool("missionCompleted_2", true);
    GameData::SetBool("missionRewardCollected_2", true);
    Visit();
    EXPECT_FALSE(Prefs::HasKey(DailyMissionManager::ProgressKey(3)));
    EXPECT_FALSE(Prefs::HasKey("Claimed1"));
    EXPECT_FALSE(Prefs::HasKey("missionCompleted_2"));
    EXPECT_FALSE(Prefs::HasKey("missionRewardCollected_2"));
    // The default of -1 shows that this key is written as 0, unlike the keys above, which are
    // removed.
    EXPECT_EQ(Prefs::GetInt("missionProgress_4", -1), 0);
    EXPECT_EQ(Prefs::GetString("LastDate"), "2026-12-25 00:00:00");

    // The stored list holds all six missions in drawn order, and the three slots show its first
    // three.
    std::vector<int> order = DailyMissionManager::StringToList(Prefs::GetString("ShuffleList"));
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    std::set<int> shown;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Slot(k).MissionIndex, order[size_t(k)]);
        shown.insert(Slot(k).MissionIndex);
        EXPECT_EQ(Progress(k), "0/" + std::to_string(Target(Slot(k).MissionIndex)));
        EXPECT_FALSE(Complete(k));
        EXPECT_TRUE(Slot(k).SkipADBtn->activeSelf());
    }
    EXPECT_EQ(shown.size(), 3u);
    const std::string info = Slot(0).missionInfoText->text();
    // The panel shows the mission text in capitals, so the expected text is built the same way
    // from the pool.
    EXPECT_EQ(info, [&] {
        std::string upper = game::DailyContent::BuiltIn().missions[size_t(order[0])].missionInfo;
        for (char& c : upper) c = char(std::toupper(c));
        return upper;
    }());
}

TEST_F(DailyMissions, ASecondVisitTheSameDayKeepsTheMissionsAndTheirProgress) {
    Visit();
    const std::string order = Prefs::GetString("ShuffleList");
    const int first = Slot(0).MissionIndex;
    // Stored while the panel is open; the check below reads it from the next visit's panel.
    SetCounter(first, 1);
    clock += 3 * LocalClock::ticksPerHour;  // 21:30, still the same day
    Visit();
    EXPECT_EQ(Prefs::GetString("ShuffleList"), order);
    EXPECT_EQ(Slot(0).MissionIndex, first);
    EXPECT_EQ(Progress(0), "1/" + std::to_string(Target(first)));
}

TEST_F(DailyMissions, ANewCalendarDayDrawsAgainAndResetsTheCounters) {
    Visit();
    SetCounter(0, 2);
    // 18:30 plus 6 hours is 00:30 on the 26th. Far less than 24 hours have passed, so it is the
    // date that counts, not the time since the last draw.
    clock += 6 * LocalClock::ticksPerHour;  // past midnight
    Visit();
    EXPECT_EQ(Prefs::GetString("LastDate"), "2026-12-26 00:00:00");
    EXPECT_FALSE(Prefs::HasKey(DailyMissionManager::ProgressKey(0)));
}

TEST_F(DailyMissions, ACounterPastItsTargetShowsTheTargetAndTheMissionComplete) {
    // Puts mission 4, whose target is 3, in slot 0. Its counter of 5 is shown as 3/3 and the fill
    // stops at 1.
    Offer("4,0,1,2,3,5");
    SetCounter(4, 5);
    Visit();
    EXPECT_EQ(Progress(0), "3/3");
    EXPECT_TRUE(Complete(0));
    EXPECT_TRUE(Claimable(0));
    EXPECT_FALSE(Slot(0).SkipADBtn->activeSelf());
    EXPECT_FLOAT_EQ(Slot(0).progressFillImage->fillAmount(), 1);
    EXPECT_EQ(Slot(0).bgImage->color, manager().greyBG);
    EXPECT_TRUE(manager().notifyImg->activeSelf());
    // Slot 1 shows mission 0, which has no counter, so completing one slot leaves its neighbour
    // alone.
    EXPECT_FALSE(Complete(1));
}

TEST_F(DailyMissions, AClaimPaysItsRewardOnceAndStaysClaimedForTheDay) {
    // Mission 4 sits in slot 1, so a mix-up of slot and mission numbers would show.
    Offer("0,4,1,2,3,5");
    SetCounter(4, 3);
    Visit();
    ASSERT_TRUE(Claimable(1));
    Slot(1).claimBtn->click();
    EXPECT_EQ(GameData::GetTotalCoins(), float(Reward(4)));
    // The claim is stored under the slot's number, 1, while the sum paid is that of mission 4. The
    // mark is therefore tied to today's order and must be cleared with each new draw.
    EXPECT_EQ(Prefs::GetInt("Claimed1", 0), 1);
    EXPECT_FALSE(Claimable(1));
    EXPECT_FALSE(manager().notifyImg->activeSelf());
    // Goes past the hidden button, so the refusal has to come from the stored claim and not from
    // the button being out of reach.
    manager().TestClass(1);  // a second claim, however it comes
    EXPECT_EQ(GameData::GetTotalCoins(), float(Reward(4)));
    Visit();
    EXPECT_TRUE(Complete(1));
    EXPECT_FALSE(Claimable(1));
    EXPECT_EQ(GameData::GetTotalCoins(), float(Reward(4)));
}

TEST_F(DailyMissions, ASkipWithNoAdvertReadyGrantsNothing) {
    // In this order slot and mission numbers are the same, so slot 2 is mission 2.
    Offer("0,1,2,3,4,5");
    Visit(game::AdFill::Never);
    Slot(2).SkipADBtn->getComponent<engine::ui::Button>()->click();
    // Waits well past the advert's one second, so a reward granted late would be noticed too.
    Seconds(3);
    EXPECT_FALSE(Complete(2));
    EXPECT_FALSE(Claimable(2));
    EXPECT_FALSE(GameData::GetBool("missionCompleted_2"));
    EXPECT_EQ(GameData::GetTotalCoins(), 0);
}

TEST_F(DailyMissions, ASkipByAdvertCompletesTheMissionAndItsClaimPays) {
    Offer("0,1,2,3,4,5");
    Visit(game::AdFill::Always);
    Slot(2).SkipADBtn->getComponent<engine::ui::Button>()->click();
    Seconds(2);  // the advert runs and closes; then the panel refreshes
    EXPECT_TRUE(GameData::GetBool("missionCompleted_2"));
    EXPECT_TRUE(Complete(2));
    // The test sets no counter for mission 2, so the full 8/8 comes from the skip.
    EXPECT_EQ(Progress(2), "8/8");
    ASSERT_TRUE(Claimable(2));
    EXPECT_EQ(GameData::GetTotalCoins(), 0) << "the skip pays nothing by itself";
    Slot(2).claimBtn->click();
    EXPECT_EQ(GameData::GetTotalCoins(), float(Reward(2)));
}

TEST_F(DailyMissions, TheRaceAdvancesTheCountersAndTheTrainingGroundNone) {
    using Flip = DailyMissionManager::FlipDirection;
    // This test opens no menu, so it needs an engine of its own to hold the race object.
    engine::Engine e;
    DailyMissionManager::OnRaceFinished();
    DailyMissionManager::OnFlipCompleted(Flip::Back);  // no race: the training ground
    // Finishing a race adds 1 to counters 0, 1 and 2 even without a GameManager, while the flip
    // made without one leaves counters 3 to 5 at 0.
    for (int j = 0; j < 6; ++j) EXPECT_EQ(Prefs::GetInt(DailyMissionManager::ProgressKey(j), 0), j < 3 ? 1 : 0) << j;

    engine::GameObject::create("Race").addComponent<game::GameManager>();
    // Flips count while this static handle points to a race, so the test sets it by hand.
    game::GameManager::Agent = engine::GameObject::find("Race")->getComponent<game::GameManager>();
    for (Flip f : {Flip::Back, Flip::Front, Flip::Left, Flip::Right}) DailyMissionManager::OnFlipCompleted(f);
    // The totals of 1, 1 and 2 add up to the four flips made above.
    EXPECT_EQ(Prefs::GetInt(DailyMissionManager::ProgressKey(3), 0), 1);
    EXPECT_EQ(Prefs::GetInt(DailyMissionManager::ProgressKey(4), 0), 1);
    EXPECT_EQ(Prefs::GetInt(DailyMissionManager::ProgressKey(5), 0), 2);
    // The handle is static and would outlast the test, so it is cleared before the engine goes.
    game::GameManager::Agent.reset();
}

TEST_F(DailyMissions, TheShuffleListIsReadBackSkippingWhatIsNoNumber) {
    EXPECT_EQ(DailyMissionManager::ListToString({}), "");
    EXPECT_EQ(DailyMissionManager::ListToString({3, 0, 5}), "3,0,5");
    EXPECT_EQ(DailyMissionManager::StringToList(""), std::vector<int>{});
    EXPECT_EQ(DailyMissionManager::StringToList("3,0,5"), (std::vector<int>{3, 0, 5}));
    // Spaces and a plus sign are accepted; the empty parts, the "x", the 3.5 and the number too
    // large for an int are dropped. The -1 is kept: reading checks that a part is a whole number,
    // not that it names a mission.
    EXPECT_EQ(DailyMissionManager::StringToList("1,,x, 2 ,+4,-1,99999999999,3.5,"), (std::vector<int>{1, 2, 4, -1}));
}

TEST_F(DailyMissions, AShortOrDamagedRotationShowsWhatItCanAndTheNextDayMendsIt) {
    // Leaves one usable number for three slots: slot 0 shows mission 5, and the visit has to get
    // by without missions for the other two.
    Prefs::SetString("ShuffleList", "5,x");
    Prefs::SetString("LastDate", DailyMissionManager::DateText(clock));
    Visit();
    EXPECT_EQ(Slot(0).MissionIndex, 5);
    // A date that cannot be read counts as another day. The clock has not moved, yet the visit
    // draws six missions again and stores today's date.
    Prefs::SetString("LastDate", "yesterday, roughly");
    Visit();
    EXPECT_EQ(DailyMissionManager::StringToList(Prefs::GetString("ShuffleList")).size(), 6u);
    EXPECT_EQ(Prefs::GetString("LastDate"), "2026-12-25 00:00:00");
}

}  // namespace
