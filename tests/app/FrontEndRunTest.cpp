// The way into a race as a player takes it, in the real program: the splash picture, the app-open
// step, the loader's count, the menu, the mission panel and Play, which loads the race.
#include "tests/app/ProgramRun.h"

namespace {

using FrontEndRun = apptest::ProgramFixture;

// Relies on the test's empty data folder: zero stars, the daily bonus on offer and the second
// mission still closed are what a first start shows. With a save from earlier play these
// expectations would not hold.
TEST_F(FrontEndRun, SplashMenuMissionAndPlayLeadToTheRaceThroughTheLoader) {
    // The script takes the steps in the order a player meets them, and each click needs the panel
    // the step before it opened. The short `frames` after a click or key let the interface react
    // before the next check. Mission_0_1 is clicked first to see Play disabled, then Mission_0_0
    // to see it come back, which leaves mission 0 of map 0 as the stored choice when Play is
    // pressed.
    const auto script = writeFile("play.txt",
                                  "expect visible SplashPictures\n"
                                  "expect hidden LoadingScreen\n"
                                  "wait 2.5\n"
                                  "expect visible LoadingScreen\n"
                                  "wait 5.5\n"
                                  "expect visible HomePanel\n"
                                  "expect text HomePanel/EnvironmentCard/MapHeader \"Dalby Forest\"\n"
                                  "expect text StarsText \"0\"\n"
                                  "expect visible DailyBonusButton\n"
                                  "click DailyMissionsButton\n"
                                  "frames 2\n"
                                  "expect visible DailyMissionPanel\n"
                                  "key tap Escape\n"
                                  "frames 2\n"
                                  "expect hidden DailyMissionPanel\n"
                                  "click StartButton\n"
                                  "frames 2\n"
                                  "expect visible GaragePanel\n"
                                  "click GaragePanelContinue\n"
                                  "frames 2\n"
                                  "expect visible MapPanel\n"
                                  "expect text CenterMapName \"DALBY FOREST\"\n"
                                  "click Mission_0_1\n"
                                  "frames 2\n"
                                  "expect disabled PlayButton\n"
                                  "click Mission_0_0\n"
                                  "frames 2\n"
                                  "expect interactable PlayButton\n"
                                  "expect stored CurrentMissionIndex 0\n"
                                  "expect stored CurrentMapIndex 0\n"
                                  "click PlayButton\n"
                                  "frames 3\n"
                                  "expect visible LoadingScreen\n"
                                  "wait 5.5\n"
                                  "expect log \"Loading done: opening scene 2\"\n"
                                  "quit\n");
    // With a step of 0.05 s, the 2.5 s wait is 50 frames and each 5.5 s wait 110, so the moments
    // the script looks at do not depend on the machine's speed. The script has no step for closing
    // an advert, hence `--ads never`.
    const auto r = run("--headless --ads never --fixed-dt 0.05 --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(FrontEndRun, EscapeOnTheHomePanelAsksBeforeQuitting) {
    // The 8 s wait takes the splash and the loader in one go, the 2.5 s and 5.5 s that the test
    // above spends on them separately. The last line is only a marker: its text reaches the output
    // only if the program outlives the click on QuitYes.
    const auto script = writeFile("quit.txt",
                                  "wait 8\n"
                                  "expect visible HomePanel\n"
                                  "key tap Escape\n"
                                  "frames 2\n"
                                  "expect visible ExitPopUp\n"
                                  "click QuitYes\n"
                                  "frames 5\n"
                                  "log \"still running\"\n");
    // Status 3, not 0, is expected because the program ends with a line of its script still to
    // run.
    const auto r = run("--headless --ads never --fixed-dt 0.05 --script " + script.string());
    // The game ends at the quit button, before the script's last line.
    EXPECT_EQ(r.status, 3) << r.output;
    // Backs up the status: no "still running" in the output means that the marker line was not
    // reached.
    EXPECT_EQ(r.output.find("still running"), std::string::npos) << r.output;
}

}  // namespace
