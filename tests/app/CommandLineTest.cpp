#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int status;
    std::string output;
};

// Runs the real program with `args` (standard error folded into the output).
ProgramRun runGame(const std::string& args) {
    const std::string command = std::string(BIKESTUNT_BINARY_DIR) + "/bikestunt " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    const int raw = pclose(pipe);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

int lineCount(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST(CommandLine, HelpDocumentsEveryOption) {
    const ProgramRun r = runGame("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--help", "--version", "--headless", "--seed", "--fixed-dt", "--frames", "--seconds", "--data-dir", "--scene"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(CommandLine, WrongOptionsSayWhatIsWrongInOneLineAndExitWithTwo) {
    for (const char* args : {"--bogus", "--frames", "--frames -3", "--scene 9", "--fixed-dt abc", "--seed x", "extra"}) {
        const ProgramRun r = runGame(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(lineCount(r.output), 1) << args << ": " << r.output;
        EXPECT_NE(r.output.find("bikestunt:"), std::string::npos) << args;
    }
}

TEST(CommandLine, HeadlessRunStopsAfterTheFramesAsked) {
    const ProgramRun r = runGame("--headless --fixed-dt 0.02 --frames 30 --seed 3");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ran 30 frames (0.60 s) headless"), std::string::npos) << r.output;
    const ProgramRun v = runGame("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_NE(v.output.find("bikestunt "), std::string::npos);
}

}  // namespace
