// Whole-program runs: the first start's save, pictures and scenario scripts.
#include "tests/app/ProgramRun.h"

#include <string>
#include <vector>

namespace {

using WholeRun = apptest::ProgramFixture;

bool isPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char sig[4] = {};
    in.read(sig, 4);
    return in.gcount() == 4 && sig[1] == 'P' && sig[2] == 'N' && sig[3] == 'G';
}

TEST_F(WholeRun, FirstStartStoresTheFirstUseUnlocksAndPrintSaveShowsThem) {
    ASSERT_EQ(run("--headless --frames 1").status, 0);
    const auto printed = run("--print-save");
    EXPECT_EQ(printed.status, 0) << printed.output;
    for (const char* key : {"\"BicycleLockStatus_0\": {\"type\": \"int\", \"value\": 1}", "\"CharacterLockStatus_0\"",
                            "\"MapLockStatus_0\"", "\"Map_0MissionLockStatus_0\"", "\"Map_1MissionLockStatus_0\"",
                            "\"Map_2MissionLockStatus_0\""})
        EXPECT_NE(printed.output.find(key), std::string::npos) << key << printed.output;
}

TEST_F(WholeRun, SecondCopyOnTheSameDataFolderIsRefused) {
    // The first copy holds the folder for a second and a half of paced frames.
    const std::string command = std::string(BIKESTUNT_BINARY_DIR) + "/bikestunt --headless --seconds 1.5 --data-dir " +
                                data().string() + " >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    usleep(500000);
    const auto second = run("--headless --frames 1");
    EXPECT_EQ(second.status, 1) << second.output;
    usleep(1500000);
}

std::vector<std::string> lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A line per fixed step of the riding ground's bicycle, the same on two runs, with the R key's
// respawn in it.
TEST_F(WholeRun, TraceWritesALinePerStepAndNamesTheRespawnKey) {
    const auto script = writeFile("respawn.txt", "frames 20\nkey tap R\nframes 20\n");
    const std::string args = "--headless --scene-test ride --seed 4 --fixed-dt 0.02 --script " + script.string();
    ASSERT_EQ(run(args + " --trace " + file("a.jsonl").string()).status, 0);
    ASSERT_EQ(run(args + " --trace " + file("b.jsonl").string()).status, 0);
    const auto a = lines(file("a.jsonl"));
    EXPECT_EQ(a, lines(file("b.jsonl")));
    ASSERT_GE(a.size(), 40u);
    int respawns = 0;
    for (const std::string& line : a) {
        EXPECT_EQ(line.rfind("{\"time\":", 0), 0u) << line;
        EXPECT_EQ(line.back(), '}') << line;
        respawns += line.find("\"respawn\":\"key R\"") != std::string::npos;
    }
    EXPECT_EQ(respawns, 1);
    EXPECT_NE(a[10].find("\"time\":0.200,"), std::string::npos) << a[10];
}

TEST_F(WholeRun, SceneTestWritesAScreenshotOfTheLastFrame) {
    const auto r = run("--headless --scene-test render --frames 2 --width 320 --height 180 --screenshot " +
                       file("shot.png").string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(isPng(file("shot.png")));
}

TEST_F(WholeRun, ScriptSetsAndChecksStoredValuesAndFailsWithItsLineNumber) {
    const auto passing = writeFile("pass.txt",
                                   "set int Coins 120\nset string Name \"Ann Lee\"\nexpect stored Coins 120\n"
                                   "expect stored Name \"Ann Lee\"\nscreenshot " +
                                       file("s.png").string() + "\nquit\n");
    const auto ok = run("--headless --script " + passing.string());
    EXPECT_EQ(ok.status, 0) << ok.output;
    EXPECT_TRUE(isPng(file("s.png")));

    const auto failing = writeFile("fail.txt", "set int Coins 5\n# a comment\nexpect stored Coins 6\nquit\n");
    const auto bad = run("--headless --script " + failing.string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("fail.txt:3:"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("found \"5\""), std::string::npos) << bad.output;

    const auto malformed = writeFile("bad.txt", "jump over the moon\n");
    EXPECT_EQ(run("--headless --script " + malformed.string()).status, 2);
}

TEST_F(WholeRun, ScriptClicksAWidgetOfTheTestScreenAndChecksItsText) {
    const auto script = writeFile("ui.txt",
                                  "expect text CoinText 100\nclick PlayButton\nframes 2\nexpect text CoinText 120\n"
                                  "screenshot " +
                                      file("ui.png").string() + "\n");
    const auto r = run("--headless --scene-test ui --width 640 --height 360 --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("passed"), std::string::npos) << r.output;
    EXPECT_TRUE(isPng(file("ui.png")));
}

}  // namespace
