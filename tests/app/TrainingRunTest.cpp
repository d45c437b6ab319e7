// The training ground as a player reaches it, in the real program: the menu's training pop-up, the
// loader, a ride off the big air ramp with a swipe-up flip, the minute running out, five minutes
// more after a rewarded advert, and home through the loader from the pause panel; and the same on
// the keys alone.
#include "tests/app/ProgramRun.h"

namespace {

using TrainingRun = apptest::ProgramFixture;

TEST_F(TrainingRun, FromTheMenuAFlipTheMinuteRunningOutAnExtensionAndHome) {
    const auto script = writeFile("training.txt",
                                  "wait 16\n"
                                  "expect visible HomePanel\n"
                                  "click TrainingButton\n"
                                  "frames 2\n"
                                  "expect visible TrainingPopup\n"
                                  "click TrainingOneMinute\n"
                                  "frames 3\n"
                                  "expect visible LoadingScreen\n"
                                  "wait 5.5\n"
                                  "expect log \"Loading done: opening scene 6\"\n"
                                  "frames 2\n"
                                  "expect stored TrainingTime_ 1\n"
                                  "expect visible TimerText\n"
                                  "key down Up\n"
                                  "wait 5.6\n"
                                  "key up Up\n"
                                  "swipe up 300 0.2\n"
                                  "wait 2\n"
                                  "expect stored FrontFlips_ 1\n"
                                  "wait 46.5\n"
                                  "expect visible TimeDone\n"
                                  "expect hidden TimeupPopup\n"
                                  "wait 10\n"
                                  "expect visible TimeupPopup\n"
                                  "expect hidden TimeDone\n"
                                  "click ExtendButton\n"
                                  "wait 7\n"
                                  "expect hidden TimeupPopup\n"
                                  "expect stored TrainingTime_ 5\n"
                                  "click Pausebutton\n"
                                  "frames 2\n"
                                  "expect visible SettingsUIPanel\n"
                                  "click HomeButton\n"
                                  "frames 3\n"
                                  "expect visible LoadingScreen\n"
                                  "wait 5.5\n"
                                  "expect log \"Loading done: opening scene 1\"\n"
                                  "quit\n");
    const auto r = run("--headless --ads always --fixed-dt 0.05 --seed 1 --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.output;
}

// On the keys alone: Escape pauses, and with the panels shown the arrows move the focus and Return
// presses; while riding they ride.
TEST_F(TrainingRun, OnTheKeysAlonePauseResumeAndTheTimeUpPopUpsHome) {
    const auto script = writeFile("keys.txt",
                                  "scene 6\n"
                                  "frames 3\n"
                                  "key tap Escape\n"
                                  "frames 2\n"
                                  "expect visible SettingsUIPanel\n"
                                  "key tap Down\n"
                                  "key tap Return\n"
                                  "frames 2\n"
                                  "expect hidden SettingsUIPanel\n"
                                  "key down Up\n"
                                  "wait 30\n"
                                  "key up Up\n"
                                  "wait 30\n"
                                  "expect visible TimeupPopup\n"
                                  "key tap Down\n"
                                  "key tap Down\n"
                                  "key tap Down\n"
                                  "key tap Return\n"
                                  "wait 10\n"
                                  "expect log \"Loading done: opening scene 1\"\n"
                                  "quit\n");
    const auto r = run("--headless --fixed-dt 0.05 --seed 1 --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
