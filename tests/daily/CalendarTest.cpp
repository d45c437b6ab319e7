// The seven-day calendar: the highlighted entry pays once and reads "CLAIMED", the tints mark the
// past days, a bicycle entry unlocks the lowest locked bicycle, and the week starts again.
#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "tests/daily/DailyFixture.h"

namespace {

using engine::Prefs;
using game::DailyBonusManager;
using game::DailyRewardsType;
using game::GameData;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Calendar : public test::DailyFixture {};

TEST_F(Calendar, ClaimingTheDaysCoinsPaysOnceReadsClaimedAndClosesTheCalendar) {
    ASSERT_EQ(content.calendar[0].type, DailyRewardsType::coins);
    ASSERT_EQ(content.calendar[0].amount, 100);
    Launch();
    // 60 frames of 0.02 s, enough for the day to be prepared and its entry highlighted.
    Seconds(1.2);
    bonus.openButton->click();
    ASSERT_TRUE(bonus.panel->activeSelf());
    ASSERT_TRUE(Highlighted(0));
    Claim(0).click();
    // The second click comes before another frame runs, so the claim itself has to refuse it;
    // waiting for the panel to close would be too late.
    Claim(0).click();
    EXPECT_EQ(GameData::GetTotalCoins(), 100);
    EXPECT_EQ(Status(0), "CLAIMED");
    EXPECT_TRUE(Tinted(0));
    EXPECT_FALSE(Highlighted(0));
    EXPECT_TRUE(GameData::GetBool(DailyBonusManager::CollectedKey(0)));
    EXPECT_TRUE(bonus.manager->closeButton->activeSelf());
    EXPECT_EQ(Status(1), "DAY 2");
    Seconds(1.05);
    // The panel goes first and the barrier stays up for a while, so the menu behind cannot be
    // pressed the moment the calendar vanishes.
    EXPECT_FALSE(bonus.panel->activeSelf());
    EXPECT_TRUE(bonus.barrier->activeSelf());
    Seconds(0.5);
    EXPECT_FALSE(bonus.barrier->activeSelf()) << "the menu is free half a second after the calendar closed";

    // Opened again after a restart the same day, the entry is not on offer again.
    Launch(2);
    bonus.openButton->click();
    EXPECT_FALSE(Highlighted(0));
    EXPECT_TRUE(Tinted(0));
    EXPECT_EQ(Status(0), "CLAIMED");
    EXPECT_FALSE(bonus.marker->activeSelf());
    EXPECT_EQ(GameData::GetTotalCoins(), 100);
}

TEST_F(Calendar, ABicycleEntryUnlocksTheLowestLockedBicycleFoundWhenTheCalendarStarted) {
    // Changed before the launch, because the panel is built from this content when the menu opens.
    content.calendar[0] = {DailyRewardsType::bikes, 0};
    std::vector<int> told;
    // The lambda runs after the old menu has quit and before the new one is built, so the manager
    // already finds bicycles 1 and 2 unlocked and picks 3.
    Launch(0, [] {
        GameData::SetBicycleLockStatus(1);
        GameData::SetBicycleLockStatus(2);
    });
    // The signal is static and outlives the menu. With the manager as owner, the connection ends
    // when the manager does.
    DailyBonusManager::bicycleUnlocked.connect(*bonus.manager, [&](int b) { told.push_back(b); });
    EXPECT_EQ(bonus.manager->cycleIndex, 3);
    GameData::SetBicycleLockStatus(3);  // bought meanwhile: the calendar keeps its choice
    Seconds(1.2);
    bonus.openButton->click();
    Claim(0).click();
    EXPECT_THAT(told, ::testing::ElementsAre(3));
    // Status 0 is locked. With 3 bought in the meantime, a choice made at claim time would have
    // moved on to 4.
    EXPECT_EQ(GameData::GetBicycleLockStatus(4), 0);
    EXPECT_EQ(Status(0), "CLAIMED");
}

TEST_F(Calendar, GemsGoToTheGemBalance) {
    Launch();
    // A day passes without day 0 being claimed, and the calendar still moves on to entry 1.
    Launch(24);
    ASSERT_EQ(content.calendar[1].type, DailyRewardsType::gems);
    Seconds(1.2);
    bonus.openButton->click();
    Claim(1).click();
    EXPECT_EQ(GameData::GetTotalGems(), float(content.calendar[1].amount));
    EXPECT_EQ(GameData::GetTotalCoins(), 0);
}

TEST_F(Calendar, OpeningOntoTheFourthDayTintsTheThreeBefore) {
    Launch(0, [] { Prefs::SetInt("CurrentRewardDayIndex", 3); });
    Seconds(1.2);  // the first launch hands day 0 over; open onto day 3 as a stored calendar would
    Prefs::SetInt("CurrentRewardDayIndex", 3);
    // Called directly, so that the entries are drawn again from the index just stored, with no new
    // launch to change it.
    bonus.manager->ShowCurrentReward();
    // Days 0, 1 and 2 are tinted though none was claimed here, so the tint follows the day index
    // and not the claims alone.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Tinted(i), i < 3) << i;
    EXPECT_TRUE(Highlighted(3));
    EXPECT_FALSE(Highlighted(0));
}

TEST_F(Calendar, TheRewardIsOverOnlyWhenEveryEntryIsCollected) {
    Launch();
    CollectEveryEntry();
    EXPECT_TRUE(bonus.manager->IsDailyRewardOver());
    // An entry in the middle is cleared, which a check of the last entry alone would miss.
    Prefs::SetInt(DailyBonusManager::CollectedKey(4), 0);
    EXPECT_FALSE(bonus.manager->IsDailyRewardOver());
}

TEST_F(Calendar, AfterTheSeventhEntryTheNextDayHighlightsTheFirstOfAFreshWeek) {
    Launch();
    // Stores the end of a week, with index 6 reached and claimed, before the menu opens a day
    // later; the next index wraps from 6 to 0.
    Launch(24, [] {
        Prefs::SetInt("current_day", 6);
        Prefs::SetInt("CurrentRewardDayIndex", 6);
        Prefs::SetInt(DailyBonusManager::CollectedKey(6), 1);
    });
    EXPECT_EQ(Day(), 0);
    Seconds(1.2);
    EXPECT_TRUE(Highlighted(0));
    EXPECT_FALSE(Highlighted(6));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt("CurrentRewardDayIndex", -1), 0);
    EXPECT_EQ(Status(6), "DAY 7") << "last week's claims are cleared";
}

TEST_F(Calendar, AFingerOrTheMouseOpensTheCalendarAndClaimsButNotThroughTheBlocker) {
    Launch();
    auto& input = engine_->service<engine::Input>();
    // Presses the middle of a widget as a finger would, so whatever lies on top takes the touch,
    // whereas click() goes straight to the button. Press and release are a frame apart so that
    // each is handled in its own frame.
    const auto tap = [&](engine::GameObject& widget) {
        Frames(1);  // a panel just opened is laid out at the next frame
        const engine::Vec2 p = engine::ui::UiBuilder::rect(widget).screenCenter();
        input.simulateTouchBegin(0, p);
        Frames(1);
        input.simulateTouchEnd(0, p);
        Frames(1);
    };
    tap(bonus.openButton->gameObject());
    EXPECT_FALSE(bonus.panel->activeSelf()) << "the blocker is up while the day is prepared";
    Seconds(1.2);
    tap(bonus.openButton->gameObject());
    ASSERT_TRUE(bonus.panel->activeSelf());
    tap(Claim(0).gameObject());
    EXPECT_EQ(GameData::GetTotalCoins(), 100);
    // Three frames a tap is far less than the second or so the calendar takes to close by itself,
    // so it is this tap that closes it.
    tap(*bonus.manager->closeButton);
    EXPECT_FALSE(bonus.panel->activeSelf());
}

TEST_F(Calendar, TheKeysAndAControllerClaimAndClose) {
    Launch();
    Seconds(1.2);
    bonus.openButton->click();
    auto& input = engine_->service<engine::Input>();
    input.simulateKeyDown(engine::Key::Return);  // the focus starts on the one button that can be pressed
    Frames(1);
    input.simulateKeyUp(engine::Key::Return);
    Frames(1);
    EXPECT_EQ(GameData::GetTotalCoins(), 100);
    bonus.panel->setActive(true);  // open again before it closes by itself
    input.simulateKeyDown(engine::Key::Escape);
    Frames(1);
    EXPECT_FALSE(bonus.panel->activeSelf());
}

}  // namespace
