// The day tracker: a new bonus day 24 whole hours after the last began, one per launch at most,
// kept in two clock files that may have been damaged or outrun by a clock set back.
#include "tests/daily/DailyFixture.h"

namespace {

using engine::Prefs;
using game::DayRecorder;

// Replays launches against a clock the tests set, then checks the recorded day, the ticks in the
// two files and the calendar. Launch takes the hours to pass and, where a test has to edit
// preferences or damage a file first, a step that does so. Seconds then runs the scene, because a
// new day reaches the calendar about a second after the launch and a highlight read earlier would
// still be off.
class DayTracking : public test::DailyFixture {};

TEST_F(DayTracking, TheFirstLaunchBeginsDayZeroAndHandsItToTheCalendarAfterASecond) {
    Launch();
    EXPECT_EQ(Day(), 0);
    EXPECT_EQ(Prefs::GetInt("last_saved"), 13);
    EXPECT_EQ(test::TempFolder::read(dir / "lastsavedtick.txt"), "{\"ticks\":" + std::to_string(clock) + "}");
    EXPECT_EQ(FileTicks(DayRecorder::kNextRewardFile), clock + 24 * kHour);
    EXPECT_TRUE(bonus.barrier->activeSelf());
    Seconds(0.9);
    EXPECT_FALSE(Highlighted(0));
    EXPECT_FALSE(Prefs::HasKey("CurrentRewardDayIndex"));
    // 0.9 and 0.14 seconds make 1.04, so the checks on either side bracket the hand-over at one
    // second.
    Seconds(0.14);
    EXPECT_TRUE(Highlighted(0));
    // The default of -1 tells a stored day 0 from a key that was not written.
    EXPECT_EQ(Prefs::GetInt("CurrentRewardDayIndex", -1), 0);
    EXPECT_FALSE(bonus.manager->closeButton->activeSelf()) << "the calendar cannot close before the claim";
    EXPECT_FALSE(bonus.marker->activeSelf());
    Seconds(0.1);
    EXPECT_TRUE(bonus.marker->activeSelf());
    EXPECT_FALSE(bonus.barrier->activeSelf());
    EXPECT_TRUE(Entry(0).collectrewardAnim->isPlaying());
}

TEST_F(DayTracking, ADayBeginsAfterTwentyFourWholeHoursAndOnlyOnePerLaunch) {
    // The cases lie a minute short of 24 hours, exactly on it, and at 100 hours, where four whole
    // days have passed but one launch still moves from day 0 to day 1.
    const struct {
        double hours;
        int day;
    } cases[] = {{23 + 59.0 / 60, 0}, {24, 1}, {100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        FreshInstall();
        Launch();
        const int64_t began = clock;
        Launch(c.hours);
        EXPECT_EQ(Day(), c.day);
        // A new day is counted from this launch, so the 76 hours left over from 100 are not
        // carried forward.
        EXPECT_EQ(FileTicks(DayRecorder::kLastSavedFile), c.day == 1 ? clock : began);
        Seconds(1.2);
        EXPECT_EQ(Highlighted(1), c.day == 1);
    }
}

TEST_F(DayTracking, TheSeventhDayIsFollowedByTheFirst) {
    Launch();
    Launch(24, [] { Prefs::SetInt("current_day", 6); });
    EXPECT_EQ(Day(), 0);
}

TEST_F(DayTracking, AMarkerOtherThanThirteenRestartsTheWaitWithoutANewDay) {
    Launch();
    Launch(48, [] { Prefs::SetInt("last_saved", 12); });
    EXPECT_EQ(Day(), 0);
    EXPECT_EQ(Prefs::GetInt("last_saved"), 13);
    EXPECT_EQ(FileTicks(DayRecorder::kLastSavedFile), clock);
    Seconds(1.2);
    EXPECT_FALSE(bonus.barrier->activeSelf());
    EXPECT_FALSE(Highlighted(0));
    // 23 hours and then 1 make 24 since the restart, so the launch in between must leave the saved
    // tick alone.
    Launch(23);
    EXPECT_EQ(Day(), 0);
    Launch(1);
    EXPECT_EQ(Day(), 1);
}

TEST_F(DayTracking, WithEveryEntryClaimedTheDayStillMovesButNothingIsHandedOver) {
    Launch();
    Launch(24, [this] { CollectEveryEntry(); });
    EXPECT_EQ(Day(), 1);
    EXPECT_EQ(FileTicks(DayRecorder::kLastSavedFile), clock);
    EXPECT_EQ(FileTicks(DayRecorder::kNextRewardFile), clock + 24 * kHour);
    EXPECT_FALSE(bonus.barrier->activeSelf());
    EXPECT_FALSE(bonus.manager->isDBRPanelActive);
    Seconds(1.5);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Highlighted(i)) << i;
}

TEST_F(DayTracking, SettingTheClockForwardAndBackWithinOneRunGainsNoDay) {
    Launch();
    // The clock jumps 30 hours while the steady time gains a tenth of an hour, six minutes, so the
    // clock alone must not decide.
    clock += 30 * kHour;  // forward, while only a few minutes really pass
    steady += kHour / 10;
    Reopen();
    EXPECT_EQ(Day(), 0);
    clock -= 30 * kHour;  // and back
    Reopen();
    clock += 30 * kHour;
    Reopen();
    EXPECT_EQ(Day(), 0);
    Pass(24);  // a real day on
    Reopen();
    EXPECT_EQ(Day(), 1);
}

TEST_F(DayTracking, ADamagedOrOutrunClockFileNeverCrashesAndNeverGrantsADayTwice) {
    const std::string tooBig = "{\"ticks\":99999999999999999999}";
    const struct {
        const char* name;
        std::optional<std::string> text;  // none: the file is missing
    } cases[] = {{"missing", std::nullopt},
                 {"empty", ""},
                 {"not JSON", "ticks=5"},
                 {"a list", "[1,2]"},
                 {"too large", tooBig},
                 {"beyond the year 9999", "{\"ticks\":3155378976000000000}"},
                 {"negative", "{\"ticks\":-5}"},
                 {"a fraction", "{\"ticks\":1.5}"},
                 {"a text", "{\"ticks\":\"soon\"}"},
                 {"two days ahead", "AHEAD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        Launch();
        // Damage is done on day 1, so that a wrong reset to day 0 would show as well as a wrong
        // step to day 2.
        Launch(24);
        ASSERT_EQ(Day(), 1);
        const auto damage = [&] {
            std::filesystem::remove(dir / "lastsavedtick.txt");
            if (!c.text) return;
            const std::string text = *c.text == "AHEAD" ? "{\"ticks\":" + std::to_string(clock + 49 * kHour) + "}"
                                                        : *c.text;
            test::TempFolder::write(dir / "lastsavedtick.txt", text);
        };
        engine::Debug::clear();
        // With an intact file 30 hours would bring day 2, so staying on day 1 is the damaged
        // file's doing.
        Launch(30, damage);
        EXPECT_EQ(Day(), 1) << "a damaged file is no new day";
        EXPECT_TRUE(engine::Debug::contains("the day starts now"));
        EXPECT_EQ(FileTicks(DayRecorder::kLastSavedFile), clock);
        Seconds(1.2);
        EXPECT_FALSE(bonus.barrier->activeSelf());
        Launch(24);
        EXPECT_EQ(Day(), 2) << "the next day comes 24 hours after the recovery";
    }
}

TEST_F(DayTracking, ADamagedFileBeforeAnyDayBeganCountsAsAFirstLaunch) {
    // The marker is already 13 but no day was recorded, so unlike the damaged files above this
    // launch does hand day 0 to the calendar.
    Launch(0, [] { Prefs::SetInt("last_saved", 13); });
    EXPECT_EQ(Day(), 0);
    EXPECT_TRUE(engine::Debug::contains("counted as a first launch"));
    EXPECT_EQ(FileTicks(DayRecorder::kLastSavedFile), clock);
    Seconds(1.2);
    EXPECT_TRUE(Highlighted(0));
}

}  // namespace
