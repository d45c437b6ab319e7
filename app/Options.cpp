/*
 * Reads the command line into Options and refuses bad values before anything is opened. Validators
 * check values while CLI11 parses; checkBenchmark and checkRace then handle rules that span
 * several options and turn the texts of --benchmark and --race into numbers. Help and version
 * requests give Exit, a problem gives Error with one line on standard error, and Run means the
 * options passed these checks.
 */
#include "app/Options.h"

#include "app/FramePacing.h"
#include "game/scenes/TestScenes.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace app {

namespace {

// A day of frames at 1000 a second, or of frame time: longer runs are mistakes.
constexpr long long kMaxFrames = 86'400'000;
constexpr double kMaxSeconds = 86400;
// Counted in hours, with 366 days to the year: 878,400 either way.
constexpr double kMaxClockOffset = 24 * 366 * 100;  // a century

// CLI11's messages end in a newline or span lines; the program reports one line.
std::string oneLine(std::string text) {
    // "a\nb\n" becomes "a b": inner breaks turn into spaces, and those left at the end are cut.
    for (char& c : text)
        if (c == '\n') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A file that can be made: not a folder, in a folder that exists.
std::string writableFile(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code the file system calls do not throw; a path that cannot be examined counts
    // as not being a folder.
    std::error_code ec;
    const fs::path file(path);
    if (path.empty() || fs::is_directory(file, ec)) return "not a file: " + path;
    // A bare name such as out.json has no parent path, so the current folder is the one examined.
    // The file itself is not opened here, so writing it can still fail at the end of the run.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "no such folder: " + folder.string();
    return "";
}

// Gives the shortest text that reads back as the same number, so 0.25 appears as 0.25 in messages.
// The 32 characters are more than a double needs in this form.
std::string show(double value) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
    return std::string(text, r.ptr);
}

// Decimal numbers only, read whole: CLI11's own conversion would also take "0x10", "nan" and
// values beyond the type, and its range messages print the largest double in full.
CLI::Validator numberIn(double min, double max, bool minIncluded = true) {
    const std::string range = minIncluded ? "from " + show(min) + " to " + show(max)
                                          : "above " + show(min) + " and at most " + show(max);
    // A validator answers with an empty text to accept and with a message to refuse. The bounds
    // are captured by value because the validator is used after this function has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Comparing the end refuses trailing text, as in "5s" or "0x10", where reading stops
            // at the letter. from_chars does accept "nan" and "inf", hence the test for a finite
            // value. With the minimum excluded, a range from 0 refuses "0" itself.
            if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value > max ||
                value < min || (!minIncluded && value == min))
                return "'" + text + "' is not a number " + range;
            return "";
        },
        "NUMBER");
}

// Follows the same pattern for integers: "1.5" is refused because reading stops at the point, and
// a number too big for long long through the error code. The text is left unchanged for CLI11 to
// convert.
CLI::Validator wholeIn(long long min, long long max) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
                return "'" + text + "' is not a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max);
            return "";
        },
        "N");
}

// Catches an option given as an empty text, for example from an unset shell variable in quotes.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "the value cannot be empty" : ""; }, "");

// Reads --race into its map and mission, and checks that the race's own options come with it.
std::string checkRace(Options& o) {
    // An empty list means --race was not given, since checkBenchmark has already put its default
    // race in. Options that make sense only in a race are refused here.
    if (o.race.empty()) {
        if (o.autopilot) return "--autopilot needs --race MAP MISSION";
        if (!o.raceReport.empty()) return "--race-report needs --race MAP MISSION";
        return "";
    }
    int map = -1, mission = -1;
    // Takes a whole number from 0 to max with nothing after it. The result is copied into the
    // options after both numbers have passed.
    const auto whole = [](const std::string& text, int& value, int max) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size() && value >= 0 && value <= max;
    };
    // The size is tested first, so the entries are not read unless there are two.
    if (o.race.size() != 2 || !whole(o.race[0], map, 2) || !whole(o.race[1], mission, 7))
        return "--race takes MAP (0-2) MISSION (0-7), e.g. --race 0 2";
    // Tests whether --scene was given at all, so even --scene 0 clashes with --race.
    if (o.scene || !o.sceneTest.empty()) return "--race opens the race itself: leave out --scene and --scene-test";
    o.raceMap = map;
    o.raceMission = mission;
    return "";
}

// The map and mission every benchmark rides unless --race names another.
const char* const kBenchmarkMap = "0";
// Kept as texts because they go into the race option and are read by checkRace like typed ones.
const char* const kBenchmarkMission = "2";

// Reads --benchmark: it rides an autopilot race, by default the fixed one.
std::string checkBenchmark(Options& o, bool given) {
    // Whether the option was given has to be passed in: --benchmark without a value leaves no
    // argument to tell it by.
    if (!given && o.benchmarkPasses) return "--benchmark-passes needs --benchmark";
    if (!given) return o.benchmarkReport.empty() ? "" : "--benchmark-report needs --benchmark";
    // Given with no value, the option may still hold one empty text.
    std::erase(o.benchmarkArgs, std::string());
    if (o.benchmarkArgs.size() > 1) return "--benchmark takes at most one value, SECONDS";
    if (!o.benchmarkArgs.empty()) {
        // A copy, because the validator takes its text by a reference it may change.
        std::string text = o.benchmarkArgs[0];
        if (const std::string problem = numberIn(0, kMaxSeconds, false)(text); !problem.empty())
            return "--benchmark: " + problem;
        double seconds = 0;
        // The result needs no check, as the validator has just read the same text in full.
        std::from_chars(text.data(), text.data() + text.size(), seconds);
        o.benchmarkSeconds = seconds;
    }
    o.benchmark = true;
    // From here a plain --benchmark is the same as --race 0 2 with --autopilot, and a race the
    // user named is kept.
    o.autopilot = true;
    if (o.race.empty()) o.race = {kBenchmarkMap, kBenchmarkMission};
    return "";
}

}  // namespace

// Options that are not given keep the values o came with. The checks on single values run inside
// the parse; those on combinations follow it and see the complete set.
ParseResult parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"bikestunt: a 3D bicycle stunt-racing game", "bikestunt"};
    cli.set_version_flag("--version", std::string("bikestunt ") + BIKESTUNT_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window or sound card (rendering only for screenshots)");
    // The upper bound is that of an unsigned 32-bit number, 4,294,967,295.
    cli.add_option("--seed", o.seed, "Seed the random numbers, for reproducible runs")->check(wholeIn(0, UINT32_MAX));
    cli.add_option("--fixed-dt", o.fixedDt, "Advance every frame by exactly SECONDS (reproducible runs)")
        ->check(numberIn(1e-4, 1.0));
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(wholeIn(1, kMaxFrames));
    cli.add_option("--seconds", o.seconds, "Stop after S seconds of frame time")
        ->check(numberIn(0, kMaxSeconds, false));
    cli.add_option("--data-dir", o.dataDir,
                   "Folder for saves (default $XDG_DATA_HOME/bikestunt or ~/.local/share/bikestunt)")
        ->check(kNotEmpty);
    cli.add_option(
           "--content-dir", o.contentDir,
           "Read the game's designer data from DIR (default: the content folder next to the program or above it)")
        ->check(kNotEmpty);
    cli.add_option("--clock-offset", o.clockOffsetHours, "Run the local clock HOURS ahead (negative: behind)")
        ->check(numberIn(-kMaxClockOffset, kMaxClockOffset))
        ->type_name("HOURS");
    cli.add_flag("--print-save", o.printSave, "Print every stored key with its type and value as JSON and exit");
    cli.add_option("--ads", o.ads, "Advert fill: always, never or SECONDS of loading")->check(kNotEmpty);
    cli.add_option("--scene", o.scene, "Start in scene N (0 splash, 1 menu, 2 race, 6 training ground)")
        ->check(wholeIn(0, 6));
    cli.add_flag("--mute", o.mute, "Start with the sound muted");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to PATH when the run ends")
        ->check(kNotEmpty);
    // Both checks must pass: the path is not empty and names a file that exists.
    cli.add_option("--script", o.script,
                   "Play the scenario script FILE (see docs/scripting.md); exit 1 when a check fails")
        ->check(kNotEmpty & CLI::ExistingFile);
    cli.add_option("--trace", o.trace,
                   "Write one JSON line per fixed step of the player's bicycle to FILE (see README)")
        ->check(CLI::Validator(writableFile, "FILE"));
    cli.add_option("--scene-test", o.sceneTest, "Open a test scene instead of the game")
        ->check(CLI::IsMember(game::TestScenes::names()));
    cli.add_option("--render-sounds", o.renderSounds,
                   "Write every sound effect and music loop as WAV files to DIR and exit")
        ->check(kNotEmpty);
    // CLI11 counts the three values; whether the first two are valid numbers is settled in
    // Game::previewLevel.
    cli.add_option(
           "--level-preview", o.levelPreview,
           "Write an overview picture of mission MISSION (0-7) of MAP (0 forest, 1 snow, 2 desert) to PNG and exit")
        ->expected(3)
        ->type_name("MAP MISSION PNG");
    cli.add_option("--map", o.map, "With --scene-test ride: ride a mission of MAP (0 forest, 1 snow, 2 desert)")
        ->check(wholeIn(0, 2));
    cli.add_option("--mission", o.mission, "With --map: the mission, 0 to 7")->check(wholeIn(0, 7));
    cli.add_option("--bicycle", o.bicycle, "With --scene-test ride or --race: the bicycle, 0 to 17")
        ->check(wholeIn(0, 17));
    cli.add_option("--race", o.race, "Open the race on mission MISSION (0-7) of MAP (0 forest, 1 snow, 2 desert)")
        ->expected(2)
        ->type_name("MAP MISSION");
    cli.add_flag("--autopilot", o.autopilot, "With --race: the player's bicycle rides the race by itself");
    cli.add_option("--race-report", o.raceReport,
                   "With --race: write a JSON report of the race to FILE at the finish or when the run ends")
        ->check(CLI::Validator(writableFile, "FILE"));
    cli.add_option("--width", o.width, "Window or headless picture width in pixels")->check(wholeIn(160, 7680));
    cli.add_option("--height", o.height, "Window or headless picture height in pixels")->check(wholeIn(120, 4320));
    cli.add_flag("--no-vsync", o.noVsync, "Do not wait for the display's refresh");
    cli.add_option("--render-scale", o.renderScale,
                   "Draw the 3D scene at SCALE (0.25 to 1) of the window's size, the interface at full size")
        ->check(numberIn(0.25, 1))
        ->type_name("SCALE");
    cli.add_option("--fps-limit", o.fpsLimit,
                   "Limit the frame rate to N a second, 0 for no limit (default: the stored setting, else the "
                   "display's refresh rate)")
        ->check(wholeIn(0, FramePacing::kMaxLimit));
    // The value is optional, so it is collected as a list of texts and read by checkBenchmark
    // instead of by a check here.
    cli.add_option("--benchmark", o.benchmarkArgs,
                   "Ride an autopilot race unpaced (for SECONDS, or to its end) and print the frame times, draw "
                   "calls, triangles and peak memory")
        ->expected(0, 1)
        ->type_name("[SECONDS]");
    cli.add_option("--benchmark-report", o.benchmarkReport, "With --benchmark: write the figures as JSON to FILE")
        ->check(CLI::Validator(writableFile, "FILE"));
    cli.add_flag("--benchmark-passes", o.benchmarkPasses,
                 "With --benchmark: also time each drawing pass and count its fragments (the waits between "
                 "passes slow the frames)");
    cli.add_option("--quality", o.quality, "Draw at quality level LEVEL, 0 (lowest) to 5 (highest)")
        ->check(wholeIn(0, 5))
        ->type_name("LEVEL");
    // A new option belongs above the loop that follows, which sets its policy on the options added
    // so far.
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 toggles)");
    // A later option wins, so scripts can add to a command line that already has one.
    for (CLI::Option* option : cli.get_options()) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // have to stand before the general one; otherwise --help would be reported as an error.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        cli.exit(e);
        return ParseResult::Exit;
    } catch (const CLI::CallForVersion& e) {
        cli.exit(e);
        return ParseResult::Exit;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "bikestunt: %s (see bikestunt --help)\n", oneLine(e.what()).c_str());
        return ParseResult::Error;
    }
    // The benchmark goes first because it fills in the race and the autopilot that checkRace then
    // examines. In the other order a plain --benchmark would leave raceMap unset and no race would
    // open. A problem found here keeps checkRace from running, so one message is printed.
    std::string problem = checkBenchmark(o, cli.count("--benchmark") > 0);
    if (problem.empty()) problem = checkRace(o);
    if (!problem.empty()) {
        std::fprintf(stderr, "bikestunt: %s (see bikestunt --help)\n", problem.c_str());
        return ParseResult::Error;
    }
    // Game::previewLevel reads three entries by index and relies on this test.
    if (!o.levelPreview.empty() && o.levelPreview.size() != 3) {
        std::fprintf(stderr,
                     "bikestunt: --level-preview takes MAP MISSION PNG, e.g. --level-preview 0 3 forest4.png (see "
                     "bikestunt --help)\n");
        return ParseResult::Error;
    }
    return ParseResult::Run;
}

}  // namespace app
