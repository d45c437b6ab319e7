#pragma once
// The running program: the engine, the scene list and the frame driver.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Ref.h"

namespace game {
class RideTrace;
class SceneList;
}  // namespace game

namespace engine {
class Engine;
namespace ui {
class ScenarioRunner;
}
}  // namespace engine

namespace app {

class Benchmark;

class Game {
public:
    explicit Game(const Options& options);
    ~Game();
    // Returns the process exit status.
    int run();

private:
    // Opens the save in the data folder; a non-zero result is the exit status.
    int openSave();
    // Writes every sound as a WAV file (--render-sounds); returns the exit status.
    int renderSounds();
    // Writes a mission's overview picture (--level-preview); returns the exit status.
    int previewLevel();
    // Finds the designer data, loads the interface theme from it and registers the game's scenes.
    void openScenes(engine::Engine& engine);
    // The --script runner, started; null without a script or when it does not parse.
    std::unique_ptr<engine::ui::ScenarioRunner> startScript(engine::Engine& engine);

    // --trace: opens the file (logs an error when it cannot) and, after each frame, puts a trace on
    // the player's bicycle of the scene if it has none yet.
    void openTrace();
    void followWithTrace();

    // --benchmark: unpaced frames, measured from the second on; the figures are printed (and
    // written to the report) when the run ends. finishBenchmark returns the exit status.
    void prepareBenchmark();
    int finishBenchmark(engine::Engine& engine) const;

    void logFirstFrame() const;
    // Ends the engine and writes and closes the save.
    static void closeDown(engine::Engine& engine);

    Options options_;
    std::unique_ptr<game::SceneList> scenes_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFile_{nullptr, &std::fclose};
    engine::Ref<game::RideTrace> trace_;  // the trace on the player's bicycle, once it has one
    std::unique_ptr<Benchmark> benchmark_;
    std::string themeProblem_;  // the first problem of a refused theme file
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace app
