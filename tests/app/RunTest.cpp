// Whole-program runs: the first start's save, pictures and scenario scripts.
#include "tests/app/ProgramRun.h"

#include <sys/stat.h>

#include <csignal>
#include <iterator>
#include <string>
#include <vector>

namespace {

using WholeRun = apptest::ProgramFixture;

// Tests bytes 1 to 3 of the PNG signature, the readable letters after its leading byte, which is
// read but not compared. A missing file or one under four bytes gives a smaller gcount and so
// false.
bool isPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char sig[4] = {};
    in.read(sig, 4);
    return in.gcount() == 4 && sig[1] == 'P' && sig[2] == 'N' && sig[3] == 'G';
}

// The two runs are separate processes that share only the fixture's data folder, so whatever the
// second one prints has to come from what the first one stored.
TEST_F(WholeRun, FirstStartStoresTheFirstUseUnlocksAndPrintSaveShowsThem) {
    ASSERT_EQ(run("--headless --frames 1").status, 0);
    const auto printed = run("--print-save");
    EXPECT_EQ(printed.status, 0) << printed.output;
    // Only the first key is matched together with its type and value; the others just have to
    // appear by name.
    for (const char* key : {"\"BicycleLockStatus_0\": {\"type\": \"int\", \"value\": 1}", "\"CharacterLockStatus_0\"",
                            "\"MapLockStatus_0\"", "\"Map_0MissionLockStatus_0\"", "\"Map_1MissionLockStatus_0\"",
                            "\"Map_2MissionLockStatus_0\""})
        EXPECT_NE(printed.output.find(key), std::string::npos) << key << printed.output;
}

// The first copy goes through the shell because run() returns only with a finished program's
// status and output, and here two copies must overlap. With the trailing &, a 0 from system means
// only that the shell launched the command, not that the game started well.
TEST_F(WholeRun, SecondCopyOnTheSameDataFolderIsRefused) {
    // The first copy holds the folder for a second and a half of paced frames.
    const std::string command = std::string(BIKESTUNT_BINARY_DIR) + "/bikestunt --headless --seconds 1.5 --data-dir " +
                                data().string() + " >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Half a second gives the first copy time to take the folder and leaves about one of its 1.5
    // seconds for the second start to collide with it.
    usleep(500000);
    const auto second = run("--headless --frames 1");
    EXPECT_EQ(second.status, 1) << second.output;
    // Together with the earlier half second this outlasts the first copy's 1.5 seconds, so it
    // should be gone before the test ends and the folder is no longer needed.
    usleep(1500000);
}

// Splits a file at its newlines and drops them. A file that cannot be opened gives an empty
// vector, not an error, so callers have to check the size.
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
    // The seed and the fixed step take chance and the wall clock out of the ride, which is what
    // lets two runs be compared line by line.
    const std::string args = "--headless --scene-test ride --seed 4 --fixed-dt 0.02 --script " + script.string();
    ASSERT_EQ(run(args + " --trace " + file("a.jsonl").string()).status, 0);
    ASSERT_EQ(run(args + " --trace " + file("b.jsonl").string()).status, 0);
    const auto a = lines(file("a.jsonl"));
    EXPECT_EQ(a, lines(file("b.jsonl")));
    // Two missing traces would compare equal as empty vectors; this check rules that out. It has
    // to be an ASSERT, since a[10] is read further down. The script's 20 + 20 frames account for
    // the 40 lines.
    ASSERT_GE(a.size(), 40u);
    int respawns = 0;
    for (const std::string& line : a) {
        EXPECT_EQ(line.rfind("{\"time\":", 0), 0u) << line;
        EXPECT_EQ(line.back(), '}') << line;
        // Adds 0 or 1 per line, so it counts lines that name the key, and a respawn reported on
        // two steps would fail the test.
        respawns += line.find("\"respawn\":\"key R\"") != std::string::npos;
    }
    EXPECT_EQ(respawns, 1);
    // Index 10 is the eleventh line: 10 steps of 0.02 s make 0.200, so the first line stands for
    // time zero.
    EXPECT_NE(a[10].find("\"time\":0.200,"), std::string::npos) << a[10];
}

TEST_F(WholeRun, SceneTestWritesAScreenshotOfTheLastFrame) {
    const auto r = run("--headless --scene-test render --frames 2 --width 320 --height 180 --screenshot " +
                       file("shot.png").string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(isPng(file("shot.png")));
}

// Three exit codes are told apart here: 0 for a script that passes, 1 for an expectation that does
// not hold, 2 for a line that is no valid command.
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
    // This script has no quit line, so the run must also end by itself, with status 0, once the
    // last command is done.
    const auto script = writeFile("ui.txt",
                                  "expect text CoinText 100\nclick PlayButton\nframes 2\nexpect text CoinText 120\n"
                                  "screenshot " +
                                      file("ui.png").string() + "\n");
    const auto r = run("--headless --scene-test ui --width 640 --height 360 --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("passed"), std::string::npos) << r.output;
    EXPECT_TRUE(isPng(file("ui.png")));
}

TEST_F(WholeRun, AScriptCutShortExitsWithThreeAndSaysWhereItStopped) {
    const auto script = writeFile("cut.txt", "frames 100\nexpect stored Nope 1\n");
    const auto byFrames = run("--headless --script " + script.string() + " --fixed-dt 0.02 --frames 5");
    EXPECT_EQ(byFrames.status, 3) << byFrames.output;
    EXPECT_NE(byFrames.output.find("cut.txt:1: frames: the run ended before the script did (--frames reached)"),
              std::string::npos)
        << byFrames.output;

    const auto waiting = writeFile("wait.txt", "wait 60\n");
    // The program's own output goes to a file, so the pipe carries only the process id printed by
    // echo $!, and pclose need not wait for the game to end.
    const std::string command = std::string(BIKESTUNT_BINARY_DIR) + "/bikestunt --headless --data-dir " +
                                data().string() + " --script " + waiting.string() + " >" + file("out").string() +
                                " 2>&1 & echo $!";
    FILE* pipe = popen(command.c_str(), "r");
    int pid = 0;
    // Must stop the test on failure: pid would still be 0, and kill with 0 signals the test's
    // whole process group.
    ASSERT_EQ(std::fscanf(pipe, "%d", &pid), 1);
    pclose(pipe);
    // Lets the program get into its 60 second wait before the signal arrives.
    usleep(800000);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Signal 0 only asks whether the process exists. The game is the shell's child and not the
    // test's, so it cannot be waited for directly; this polls for up to 50 x 0.1 = 5 seconds
    // before the output is read.
    for (int i = 0; i < 50 && ::kill(pid, 0) == 0; ++i) usleep(100000);
    std::ifstream in(file("out"));
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("wait.txt:1: wait: the run ended before the script did (stopped by a signal)"),
              std::string::npos)
        << out;
}

// Breaks a level, a bicycle and the theme in turn inside one copied content folder. The level and
// the bicycle are put back before the next file is broken, so each error can come only from the
// file being tested.
TEST_F(WholeRun, AFaultyContentOrThemeFileEndsTheGameWithOne) {
    const auto content = file("content");
    std::filesystem::copy(std::string(BIKESTUNT_SOURCE_DIR) + "/content", content,
                          std::filesystem::copy_options::recursive);
    const std::string level = (content / "levels" / "forest_0.json").string();
    std::ifstream in(level);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Replaces the 8 characters of the key and its colon, leaving the old number to the added key:
    // "width": 40 would become "width": 1e999, "x": 40. The syntax stays intact and only the
    // number is too large for a double.
    text.replace(text.find("\"width\":"), 8, "\"width\": 1e999, \"x\":");
    // The temporary stream closes at the end of this statement, which puts the text on disk before
    // the program reads it.
    std::ofstream(level) << text;
    const auto faultyLevel = run("--headless --scene 3 --frames 20 --content-dir " + content.string());
    EXPECT_EQ(faultyLevel.status, 1) << faultyLevel.output;
    EXPECT_NE(faultyLevel.output.find("bikestunt: Environment Forest: " + level + ": is not valid JSON"),
              std::string::npos)
        << faultyLevel.output;
    // The run was given 20 frames, so a count of 1 shows that the error ended it early.
    EXPECT_NE(faultyLevel.output.find("ran 1 frames"), std::string::npos) << faultyLevel.output;
    const auto preview = run("--level-preview 0 0 " + file("p.png").string() + " --content-dir " + content.string());
    EXPECT_EQ(preview.status, 1) << preview.output;

    std::filesystem::copy_file(std::string(BIKESTUNT_SOURCE_DIR) + "/content/levels/forest_0.json", level,
                               std::filesystem::copy_options::overwrite_existing);
    writeFile("content/bicycles/bicycle_03.json", "{\"index\": 1e400}");
    const auto faultyBicycle = run("--headless --scene-test ride --frames 20 --content-dir " + content.string());
    EXPECT_EQ(faultyBicycle.status, 1) << faultyBicycle.output;
    EXPECT_NE(faultyBicycle.output.find("number overflow"), std::string::npos) << faultyBicycle.output;
    std::filesystem::copy_file(std::string(BIKESTUNT_SOURCE_DIR) + "/content/bicycles/bicycle_03.json",
                               content / "bicycles" / "bicycle_03.json",
                               std::filesystem::copy_options::overwrite_existing);
    writeFile("content/ui/theme.json", "{\"colours\": {\"text\": \"#ffffff\"}}");
    const auto faultyTheme = run("--headless --scene-test ui --frames 20 --content-dir " + content.string());
    EXPECT_EQ(faultyTheme.status, 1) << faultyTheme.output;
    EXPECT_NE(faultyTheme.output.find("bikestunt: Interface theme: " + (content / "ui" / "theme.json").string() +
                                      ": colours: unknown section"),
              std::string::npos)
        << faultyTheme.output;
}

TEST_F(WholeRun, ScriptSetOfAGameKeyInTheWrongTypeIsRefusedWithItsLine) {
    const auto script = writeFile("coins.txt", "frames 1\nset int TotalCoins 5000\n");
    const auto r = run("--headless --script " + script.string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("coins.txt:2: 'TotalCoins' holds a float, not an int"), std::string::npos) << r.output;
    const auto right = writeFile("right.txt", "set float TotalCoins 5000\nexpect stored TotalCoins 5000\n");
    EXPECT_EQ(run("--headless --script " + right.string()).status, 0);
}

// Opening a pipe for reading normally blocks until something opens it for writing, and nothing
// here does. A program that simply opened these paths would hang the test.
TEST_F(WholeRun, ASaveOrScriptThatIsNotARegularFileIsRefusedWithoutWaiting) {
    // No run has come before to create the data folder, and mkfifo does not make parent
    // directories.
    std::filesystem::create_directories(data());
    ASSERT_EQ(::mkfifo((data() / "save.db").c_str(), 0600), 0);
    const auto printed = run("--print-save");
    EXPECT_EQ(printed.status, 1) << printed.output;
    EXPECT_NE(printed.output.find("it is a pipe, not a regular file"), std::string::npos) << printed.output;
    ASSERT_EQ(::mkfifo(file("script.txt").c_str(), 0600), 0);
    const auto script = run("--headless --script " + file("script.txt").string());
    EXPECT_EQ(script.status, 2) << script.output;
    EXPECT_NE(script.output.find("cannot read the script: it is a pipe"), std::string::npos) << script.output;
}

}  // namespace
