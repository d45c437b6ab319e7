// The end of a race through the real program: the finish panel of an autopilot race, its reward
// doubled through a house advert, and what the finish stored, read back by a second run.
#include <string>

#include "game/race/RaceReport.h"
#include "tests/app/ProgramRun.h"

namespace {

using RaceFinishRun = apptest::ProgramFixture;

// What `--print-save` shows for an int or float key.
std::string Saved(const std::string& key, const std::string& type, const std::string& value) {
    return "\"" + key + "\": {\"type\": \"" + type + "\", \"value\": " + value + "}";
}

TEST_F(RaceFinishRun, AWinIsPaidAndItsUnlockAndStarsOutliveTheProgram) {
    const auto report = file("race.json");
    const auto r = run("--headless --seed 1 --fixed-dt 0.02 --race 0 0 --autopilot --race-report " + report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::string error;
    const auto read = game::RaceReport::Read(report, error);
    ASSERT_TRUE(read) << error;
    const game::RaceReport::Finish& finish = read->finish;
    ASSERT_EQ(read->place, 1) << "this seed's autopilot wins the first mission";
    EXPECT_TRUE(finish.panelShown);
    EXPECT_TRUE(finish.animationDone) << "the run ends once the reward is paid";
    EXPECT_NEAR(finish.panelTime - read->riders[0].finishTime, 5, 0.05) << "the finish camera's five seconds";
    EXPECT_EQ(finish.finishReward, 50);
    EXPECT_EQ(finish.total, finish.coins + finish.airTime + finish.finishReward);
    EXPECT_FLOAT_EQ(finish.balanceCoins, float(finish.total));
    EXPECT_TRUE(finish.unlocked);
    EXPECT_EQ(finish.unlockedMission, 1);
    EXPECT_EQ(read->storedStars, 3);

    const auto save = run("--print-save");
    ASSERT_EQ(save.status, 0) << save.output;
    for (const std::string& line : {Saved("Map_0MissionLockStatus_1", "int", "1"), Saved("Mission_0Map_0", "int", "3"),
                                    Saved("RacesFinished_", "int", "1"), Saved("testmissionProgress_0", "int", "1"),
                                    Saved("TotalCoins", "float", std::to_string(finish.total))})
        EXPECT_NE(save.output.find(line), std::string::npos) << line << "\n" << save.output;
}

// The advertising comes up with the first scene, so the race is opened from there.
TEST_F(RaceFinishRun, AScriptReadsTheFinishPanelAndDoublesTheRewardThroughAHouseAdvert) {
    const auto script = writeFile("finish.txt", R"(scene 0
frames 400
scene 2
frames 3600
expect visible MissionFinishPanel
expect hidden GameplayUIPanel
expect text CurrentMap "Dalby Forest"
expect text CurrentLevel "<b>LEVEL 3</b> /Grass"
expect visible FinishHomeButton
expect visible FinishRestartButton
frames 200
expect interactable DoubleRewardsBtn
click DoubleRewardsBtn
wait 6
frames 5
expect hidden DoubleRewardsBtn
)");
    const auto report = file("race.json");
    const auto r = run(
        "--headless --seed 1 --fixed-dt 0.02 --seconds 400 --ads always --race 0 2 --autopilot "
        "--race-report " +
        report.string() + " --script " + script.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("finish.txt passed"), std::string::npos) << r.output;
    std::string error;
    const auto read = game::RaceReport::Read(report, error);
    ASSERT_TRUE(read) << error;
    const game::RaceReport::Finish& finish = read->finish;
    EXPECT_TRUE(finish.animationDone);
    EXPECT_TRUE(finish.doubled);
    EXPECT_GT(finish.total, 0);
    EXPECT_FLOAT_EQ(finish.balanceCoins, float(3 * finish.total)) << "the animation's reward, then twice it";
    const auto save = run("--print-save");
    EXPECT_NE(save.output.find(Saved("TotalCoins", "float", std::to_string(3 * finish.total))), std::string::npos)
        << save.output;
}

TEST_F(RaceFinishRun, TheFinishPanelsButtonsAnswerTheKeysAndNextOpensTheUnlockedMission) {
    const struct {
        const char* race;
        const char* press;
        const char* then;
    } cases[] = {
        // The arrows walk the row from Home; Enter presses Restart, and a new race opens.
        {"0 2", "key tap Right\nkey tap Right\nkey tap Return",
         "expect hidden MissionFinishPanel\nexpect text TimerText \"00:00:00\""},
        // Esc goes home, to the menu.
        {"0 2", "key tap Escape", "expect visible StartButton"},
        // A win offers the next mission, and Next rides it.
        {"0 0", "click NextMissionButton", "expect stored CurrentMissionIndex 1\nexpect hidden MissionFinishPanel"},
    };
    for (const auto& c : cases) {
        const auto script = writeFile("keys.txt",
                                      std::string("frames 3300\nexpect visible MissionFinishPanel\n") + c.press +
                                          "\nframes 5\nexpect visible LoadingScreen\nframes 300\n" + c.then + "\n");
        const auto r = run("--headless --seed 1 --fixed-dt 0.02 --seconds 400 --race " + std::string(c.race) +
                           " --autopilot --script " + script.string());
        EXPECT_EQ(r.status, 0) << c.press << "\n" << r.output;
    }
}

}  // namespace
