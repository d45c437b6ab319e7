// Whole-program runs: how the frame loop paces itself, and the benchmark's figures.
#include "tests/app/ProgramRun.h"

#include <regex>
#include <string>

namespace {

using Pacing = apptest::ProgramFixture;

// The seconds of frame time of "ran N frames (S s)".
double secondsRun(const std::string& output) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex("ran [0-9]+ frames \\(([0-9.]+) s\\)"))) return -1;
    return std::stod(m[1]);
}

// Each run says which rule paces it; a limited run's frames take at least the limit's share of a
// second each (a busy machine or a sanitizer build only makes them longer).
TEST_F(Pacing, TheLimitFromTheCommandLineOrTheSaveSetsTheFrameRateAndZeroRemovesIt) {
    const auto limited = run("--headless --scene-test ride --frames 21 --fps-limit 20");
    ASSERT_EQ(limited.status, 0) << limited.output;
    EXPECT_NE(limited.output.find("Frames limited to 20 a second"), std::string::npos) << limited.output;
    EXPECT_GE(secondsRun(limited.output), 0.95) << limited.output;

    const auto unlimited = run("--headless --scene-test ride --frames 21 --fps-limit 0");
    EXPECT_NE(unlimited.output.find("Frames unpaced"), std::string::npos) << unlimited.output;

    // Without a display the default target is the usual refresh, 60 a second.
    const auto plain = run("--headless --scene-test ride --frames 31");
    EXPECT_NE(plain.output.find("Frames paced by the loop at 60 a second"), std::string::npos) << plain.output;
    EXPECT_GE(secondsRun(plain.output), 0.48) << plain.output;

    const auto store = writeFile("store.txt", "set int FrameRateLimit 20\n");
    ASSERT_EQ(run("--headless --frames 1 --script " + store.string()).status, 0);
    const auto stored = run("--headless --scene-test ride --frames 21");
    EXPECT_NE(stored.output.find("Frames limited to 20 a second"), std::string::npos) << stored.output;
    EXPECT_GE(secondsRun(stored.output), 0.95) << stored.output;
    // The command line wins over the save.
    const auto given = run("--headless --scene-test ride --frames 5 --fps-limit 0");
    EXPECT_NE(given.output.find("Frames unpaced"), std::string::npos) << given.output;
}

TEST_F(Pacing, TheBenchmarkRidesTheRaceDrawingEveryFrameAndReportsItsFigures) {
    const auto report = file("bench.json");
    const auto r = run("--headless --benchmark --frames 6 --width 320 --height 200 --benchmark-report " +
                       report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Frames unpaced"), std::string::npos) << r.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex("Benchmark: ([0-9]+) frames .* ([0-9]+) draw calls")))
        << r.output;
    EXPECT_GT(std::stol(m[1]), 1);
    EXPECT_GT(std::stol(m[2]), 10) << "the race is drawn";
    std::ifstream in(report);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* key : {"\"frames\"", "\"medianMs\"", "\"p95Ms\"", "\"p99Ms\"", "\"framesPerSecond\"",
                            "\"drawCalls\"", "\"triangles\"", "\"peakMemoryMB\"", "\"width\": 320"})
        EXPECT_NE(json.find(key), std::string::npos) << key << json;
    std::smatch median;
    ASSERT_TRUE(std::regex_search(json, median, std::regex("\"medianMs\": ([0-9.]+)")));
    EXPECT_GT(std::stod(median[1]), 0);
}

// The breakdown names every pass; the scene's opaque surfaces cover the picture at least once.
TEST_F(Pacing, TheBenchmarkTimesEachPassWhenAsked) {
    const auto r = run("--headless --benchmark --frames 6 --width 320 --height 200 --benchmark-passes");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* pass : {"shadow map", "opaque", "sky", "transparent", "interface", "present", "the rest"})
        EXPECT_NE(r.output.find(pass), std::string::npos) << pass << r.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex("opaque +([0-9.]+) ms .* ([0-9.]+) a pixel"))) << r.output;
    EXPECT_GT(std::stod(m[1]), 0) << r.output;
    EXPECT_GE(std::stod(m[2]), 0.9) << r.output;
}

}  // namespace
