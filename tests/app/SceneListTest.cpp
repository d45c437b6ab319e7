// Whole-program runs of the game's numbered scenes: each reads the content folder it is given, and
// none draws a black screen without saying why.
#include "tests/app/ProgramRun.h"

namespace {

using SceneRun = apptest::ProgramFixture;

// Works on a copy of the content so that the source tree stays intact. Both halves check only the
// message, not the exit status.
TEST_F(SceneRun, AnEnvironmentReadsTheContentFolderGivenAndReportsItsBrokenFile) {
    const auto content = file("content");
    std::filesystem::copy(std::string(BIKESTUNT_SOURCE_DIR) + "/content", content,
                          std::filesystem::copy_options::recursive);
    // The text breaks off after a comma, so it cannot be parsed as JSON; the path in the message
    // also proves that the copy was read.
    writeFile("content/levels/forest_2.json", "{\"map\": 0, ");
    const auto r = run("--headless --scene 3 --frames 2 --content-dir " + content.string());
    EXPECT_NE(r.output.find("Environment Forest: " + (content / "levels" / "forest_2.json").string()),
              std::string::npos)
        << r.output;

    // This folder is never created, so the message has to name the folder itself and not a file
    // inside it.
    const auto missing = run("--headless --scene 5 --frames 2 --content-dir " + file("nowhere").string());
    EXPECT_NE(missing.output.find("Environment Desert: " + file("nowhere").string() + ": not a content folder"),
              std::string::npos)
        << missing.output;
}

TEST_F(SceneRun, TheTrainingGroundReportsTheFieldOfABrokenParkFile) {
    const auto content = file("content");
    std::filesystem::copy(std::string(BIKESTUNT_SOURCE_DIR) + "/content", content,
                          std::filesystem::copy_options::recursive);
    // Unlike a cut-off file this is well-formed JSON with a number under environment, so the
    // message is expected to name the field as well as the path.
    writeFile("content/levels/park.json", "{\"name\": \"Park\", \"environment\": 5}");
    const auto r = run("--headless --scene 6 --frames 2 --content-dir " + content.string());
    EXPECT_NE(r.output.find("Training: " + (content / "levels" / "park.json").string() + ": environment: "),
              std::string::npos)
        << r.output;
}

TEST_F(SceneRun, AnEnvironmentOpenedOnItsOwnIsSeenFromThePlayersStart) {
    const auto r = run("--headless --scene 4 --frames 2 --width 320 --height 180 --screenshot " +
                       file("snow.png").string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Environment Snow opened on its own"), std::string::npos) << r.output;
    // The search is case-sensitive and covers the whole output, so a single lower-case "error"
    // anywhere fails the test even when the exit status is 0.
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(file("snow.png")));
}

TEST_F(SceneRun, TheRaceSceneOpensOnTheTutorialOfAFirstRaceAndRidesOnceItIsClosed) {
    // The script walks through three states. At first the tutorial covers the race and the
    // gameplay panel is hidden. Three frames after closing it the countdown shows 3, still without
    // the panel. Another 410 frames, 8.2 s at 0.02 s each, bring GO! and the panel, with the timer
    // still at zero. Changing the countdown's length means changing the 410.
    const auto script = writeFile("race.txt",
                                  "scene 2\n"
                                  "expect visible TutorialPanel\n"
                                  "expect hidden GameplayUIPanel\n"
                                  "expect visible Forward\n"
                                  "click CloseTutorial\n"
                                  "frames 3\n"
                                  "expect hidden TutorialPanel\n"
                                  "expect visible StartNumber_3\n"
                                  "expect hidden GameplayUIPanel\n"
                                  "frames 410\n"
                                  "expect visible StartNumber_GO!\n"
                                  "expect visible GameplayUIPanel\n"
                                  "expect text TimerText \"00:00:00\"\n"
                                  "expect visible AI2_Slider\n"
                                  "expect hidden WrongWayPanel\n"
                                  "screenshot " +
                                      file("race.png").string() + "\nquit\n");
    // The fixed step ties the script's frame counts to game time; without it 410 frames would last
    // as long as the machine made them.
    const auto r = run("--headless --fixed-dt 0.02 --width 320 --height 180 --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(file("race.png")));
}

}  // namespace
