#pragma once
// The command line of the program.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool mute = false;
    std::optional<unsigned> seed;
    std::optional<double> fixedDt;
    std::optional<long> frames;
    std::optional<double> seconds;
    double clockOffsetHours = 0;  // added to the local clock (checking the daily bonus by hand)
    std::string dataDir;
    std::string contentDir;
    std::optional<int> scene;
    bool printSave = false;
    std::string ads;
    std::string screenshot;                 // PNG of the last frame
    std::string script;                     // scenario script to play
    std::string trace;                      // JSON lines, one per fixed step of the player's bicycle
    std::string sceneTest;                  // a test scene instead of the game's own scenes
    std::string renderSounds;               // folder for the sounds as WAV files
    std::vector<std::string> levelPreview;  // MAP MISSION PNG
    std::optional<int> map;                 // for --scene-test ride: ride this map's mission
    int mission = 0;
    std::optional<int> bicycle;               // the riding ground's or the race's; else the saved one
    std::vector<std::string> race;            // MAP MISSION: open the race on that mission
    std::optional<int> raceMap, raceMission;  // --race read and checked
    bool autopilot = false;                   // with --race: the player's bicycle rides itself
    std::string raceReport;                   // with --race: JSON report of the race
    int width = 1280;
    int height = 720;
    bool noVsync = false;
    std::optional<double> renderScale;       // share of the window's size the 3D scene is drawn at
    std::optional<int> fpsLimit;             // frames a second, 0 none; else the stored setting or the display's
    std::vector<std::string> benchmarkArgs;  // [SECONDS] as given
    bool benchmark = false;                  // an unpaced autopilot race, measured
    std::optional<double> benchmarkSeconds;  // --benchmark read and checked
    std::string benchmarkReport;             // with --benchmark: JSON of the figures
    bool benchmarkPasses = false;            // with --benchmark: time each drawing pass (slows the frames)
    std::optional<int> quality;              // the renderer's quality level, 0 (lowest) to 5
    bool fullscreen = false;
};

enum class ParseResult { Run, Exit, Error };

// Fills `options`; on --help or --version prints and returns Exit, on a bad option prints one
// line to standard error and returns Error.
ParseResult parseOptions(int argc, char** argv, Options& options);

}  // namespace app
