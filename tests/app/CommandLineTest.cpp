/*
 * Starts the real program once per set of arguments and judges it from outside, by its exit status
 * and the text it prints. The fixture's `run` hands back both, with standard output and standard
 * error in one string, so a rule about the length of a message covers the two streams together.
 * Status 0 stands for a run that did what was asked and 2 for arguments the program turned down.
 * The runs of one test share that test's data folder, so what an earlier run stores there is still
 * present for a later one.
 */
#include "tests/app/ProgramRun.h"

namespace {

using CommandLine = apptest::ProgramFixture;

// Counts newline characters, not pieces of text: "a\n" gives 1, the empty string 0, and a last
// line without its newline is not counted. A message of one line must therefore end in a newline
// to count as 1.
int lineCount(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST_F(CommandLine, HelpDocumentsEveryOption) {
    const auto r = run("--help");
    EXPECT_EQ(r.status, 0);
    // A missing option fails its own check without stopping the loop, so one run of the test lists
    // all those absent from the help text.
    for (const char* option : {"--help",       "--version",   "--headless",        "--seed",          "--fixed-dt",
                               "--frames",     "--seconds",   "--data-dir",        "--scene",         "--mute",
                               "--screenshot", "--script",    "--scene-test",      "--render-sounds", "--print-save",
                               "--trace",      "--race",      "--autopilot",       "--race-report",   "--clock-offset",
                               "--fps-limit",  "--benchmark", "--benchmark-report"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST_F(CommandLine, WrongOptionsSayWhatIsWrongInOneLineAndExitWithTwo) {
    // `run` pastes each string unquoted into a shell command. The shell splits it at the spaces,
    // so "--race 3 0" arrives as three arguments, and '' arrives as an empty argument rather than
    // none at all. Quote a value here if it holds a space or a character the shell treats
    // specially.
    for (const char* args : {"--bogus",
                             "--frames",
                             "--frames -3",
                             "--scene 9",
                             "--fixed-dt abc",
                             "--seed x",
                             "extra",
                             "--scene-test nowhere",
                             "--script /no/such/file",
                             "--level-preview 0 0",
                             "--level-preview 0",
                             "--seconds nan",
                             "--seconds inf",
                             "--fixed-dt nan",
                             "--frames 99999999999999999999",
                             "--frames 0x10",
                             "--seed 0x10",
                             "--width 1e3",
                             "--seconds 1e309",
                             "--data-dir ''",
                             "--render-sounds ''",
                             "--screenshot ''",
                             "--script ''",
                             "--content-dir ''",
                             "--ads ''",
                             "--trace /no/such/folder/trace.jsonl",
                             "--trace /",
                             "--race 3 0",
                             "--race 0 8",
                             "--race 0",
                             "--race x 1",
                             "--race 0 1 --bicycle 18",
                             "--race 0 1 --scene 1",
                             "--autopilot",
                             "--race-report r.json",
                             "--race 0 1 --race-report /no/such/folder/r.json",
                             "--clock-offset soon",
                             "--clock-offset 1e9",
                             "--clock-offset nan",
                             "--fps-limit -1",
                             "--fps-limit 1001",
                             "--fps-limit 2.5",
                             "--render-scale 0.1",
                             "--render-scale 2",
                             "--benchmark 0",
                             "--benchmark soon",
                             "--benchmark-report b.json",
                             "--benchmark-passes",
                             "--quality 6",
                             "--benchmark --benchmark-report /no/such/folder/b.json"}) {
        const auto r = run(args);
        // The exact 2 matters: `run` gives -1 when the command did not exit normally, so a crash
        // cannot pass for a refusal.
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(lineCount(r.output), 1) << args << ": " << r.output;
        EXPECT_NE(r.output.find("bikestunt:"), std::string::npos) << args;
        // The size counts the newline and whatever went to either stream, so the message must stay
        // under 200 characters even where it repeats a long value.
        EXPECT_LT(r.output.size(), 200u) << args << ": " << r.output;
    }
}

TEST_F(CommandLine, HeadlessRunStopsAfterTheFramesAsked) {
    // The fixed step makes the time in the closing line exact however fast the machine is: 30
    // frames of 0.02 s are 0.60 s.
    const auto r = run("--headless --fixed-dt 0.02 --frames 30 --seed 3");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ran 30 frames (0.60 s) headless"), std::string::npos) << r.output;
    const auto v = run("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.output.find("bikestunt "), std::string::npos);
}

}  // namespace
