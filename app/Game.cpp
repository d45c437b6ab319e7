/*
 * Runs the program from parsed options to exit status. run first handles the two jobs that write
 * files and leave, then opens the save, the presentation, the scenes and the script in that order,
 * because each step uses what the earlier ones set up. Its loop paces a frame, runs it, and then
 * lets the benchmark, the trace and the fault check look at the result. Afterwards the picture and
 * the figures are finished while the engine is still up, and closeDown ends the engine before the
 * save. Several steps fill in options_, which later steps read as if the user had given the
 * values.
 */
#include "app/Game.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include <unistd.h>

#include <filesystem>

#include "app/Benchmark.h"
#include "app/FramePacing.h"
#include "app/Presentation.h"
#include "app/QuitOnSignal.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameRateTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/TextFormat.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScenarioRunner.h"
#include "engine/ui/Theme.h"
#include "game/ads/AdSettings.h"
#include "game/audio/GameSounds.h"
#include "game/bicycle/BicycleController.h"
#include "game/frontend/LandscapePainter.h"
#include "game/level/LevelScene.h"
#include "game/race/RideTrace.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneList.h"
#include "game/scenes/SceneNotice.h"
#include "game/state/GameData.h"

namespace app {

namespace {

constexpr long kSettlingFrames = 3;
constexpr double kBenchmarkSeconds = 60;

using Clock = std::chrono::steady_clock;

// A faulty content or theme file: the scene shows it, standard error says it once, and the run
// ends with status 1; at a window the notice stays up until the player presses a key or clicks.
class ContentFault {
public:
    // The stored line doubles as the flag, so a fault is known by its text not being empty.
    bool found() const { return !line_.empty(); }
    // True on the frame the fault is first seen.
    bool check() {
        // Once a fault is held, later calls return false, so it is printed a single time.
        if (found() || game::SceneNotice::FirstFault().empty()) return false;
        line_ = game::SceneNotice::FirstFault();
        std::fprintf(stderr, "bikestunt: %s\n", line_.c_str());
        return true;
    }
    // True once the player has let go of everything held when the fault came, and then pressed.
    bool dismissed(engine::Engine& engine) {
        if (!found()) return false;
        const engine::Input& input = engine.service<engine::Input>();
        const bool pressing = input.anyKey() || input.touchCount() > 0;
        // Latches on the first frame with nothing pressed. A key held down since before the fault
        // therefore does not close the notice; it has to go up and then down again, which is why
        // the loop asks on each frame.
        if (!pressing) released_ = true;
        return released_ && pressing;
    }

private:
    std::string line_;
    bool released_ = false;
};

// Repeats the loop's own end tests, with the same tolerance, so that the reason given matches the
// one that stopped it. The signal is asked about first, as it can arrive on the frame that also
// reaches a limit.
const char* whyTheRunEnded(const Options& options, long frame, double elapsed) {
    if (QuitOnSignal::caught()) return "stopped by a signal";
    if (options.frames && frame >= *options.frames) return "--frames reached";
    if (options.seconds && elapsed >= *options.seconds - 1e-9) return "--seconds reached";
    return "the window was closed";
}

// The whole text must be a number: "3x", " 3" and the empty text fail. Use the value only on true,
// since "3x" still stores 3 before the check of the end refuses it.
bool parseInt(const std::string& text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Keeps its own copy of the options, because run and prepareBenchmark change them.
Game::Game(const Options& options) : options_(options) {}

// Defined here, where SceneList and Benchmark are complete types, as their unique_ptr members need
// for deletion.
Game::~Game() = default;

void Game::openScenes(engine::Engine& engine) {
    game::SceneContext::Options choices;
    choices.testScene = options_.sceneTest;
    choices.bicycle = options_.bicycle.value_or(0);
    // The last value is true for a headless run with neither --frames nor --seconds, and for a
    // benchmark. The benchmark needs its own term because prepareBenchmark has already filled in a
    // number of seconds, which makes the first part false.
    if (options_.raceMap)
        choices.race = {options_.bicycle, options_.autopilot, options_.raceReport,
                        (options_.headless && !options_.frames && !options_.seconds) || options_.benchmark};
    choices.map = options_.map;
    choices.mission = options_.mission;
    scenes_ = std::make_unique<game::SceneList>(
        game::SceneContext::Open(options_.contentDir, std::move(choices), &engine.scenes()));
    const game::SceneContext& context = scenes_->context();
    if (context.hasContent()) {
        std::string problems;
        engine::ui::Theme::setCurrent(
            engine::ui::Theme::load((context.content() / "ui" / "theme.json").string(), &problems));
        // Keeps the first line, or the whole text when there is no newline. The "Theme: " prefix,
        // seven characters, goes because run shows the rest under a title that already says it.
        themeProblem_ = problems.substr(0, problems.find('\n'));
        if (themeProblem_.starts_with("Theme: ")) themeProblem_.erase(0, 7);
    } else engine::Debug::logWarning("No content folder (" + context.contentProblem() + "): using the built-in look");
    // Has to come before run loads the first scene.
    scenes_->Register(engine.scenes());
}

// The engine goes first, so the store is still open for whatever is written during the shutdown.
void Game::closeDown(engine::Engine& engine) {
    engine.shutdown();
    engine::PreferencesStore::close();
}

// Counts from the construction of the Game, when started_ is set, not from the opening of the
// window.
void Game::logFirstFrame() const {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    engine::Debug::log("First frame presented " + engine::TextFormat::fixed(ms, 1) + " ms after start");
}

int Game::renderSounds() {
    // One line for a folder that cannot take the files, rather than one per sound.
    std::error_code made;
    // The error code is not examined: a folder that already exists is fine, and one that could not
    // be made is left for the sound writer to report.
    std::filesystem::create_directories(options_.renderSounds, made);
    if (std::filesystem::is_directory(options_.renderSounds) && ::access(options_.renderSounds.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "bikestunt: cannot write the sounds to %s: %s\n", options_.renderSounds.c_str(),
                     std::strerror(errno));
        return 1;
    }
    if (const std::string error = game::GameSounds::renderAllSoundsToWav(options_.renderSounds); !error.empty()) {
        std::fprintf(stderr, "bikestunt: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "bikestunt: wrote the sounds to %s\n", options_.renderSounds.c_str());
    return 0;
}

// A file that cannot be opened does not stop the run: traceFile_ stays null and followWithTrace
// then does nothing.
void Game::openTrace() {
    if (options_.trace.empty()) return;
    traceFile_.reset(std::fopen(options_.trace.c_str(), "w"));
    if (!traceFile_)
        engine::Debug::logError("Cannot write the trace to " + options_.trace + ": " + std::strerror(errno));
}

void Game::followWithTrace() {
    // The search runs only until the player's bicycle has its trace, and again after a scene change.
    if (!traceFile_ || trace_) return;
    game::BicycleController* bicycle = game::RideTrace::PlayerBicycle();
    if (!bicycle) return;
    if (auto* existing = bicycle->getComponent<game::RideTrace>()) {
        trace_ = existing;
        return;
    }
    trace_ = &bicycle->gameObject().addComponent<game::RideTrace>();
    // The trace borrows the file; traceFile_ keeps ownership and has to stay open as long as the
    // component may write.
    trace_->file = traceFile_.get();
}

// The folder and the clock are set before the store opens, and the store is open before the
// first-use values are ensured. A store in use by another run ends this one with status 1; the
// other open results let it go on.
int Game::openSave() {
    const auto folder = engine::DataFolder::resolve(options_.dataDir);
    engine::DataFolder::setCurrent(folder);
    // Fractions of an hour count: 1.5 becomes one and a half times ticksPerHour, cut to whole
    // ticks.
    engine::LocalClock::setOffset(int64_t(options_.clockOffsetHours * double(engine::LocalClock::ticksPerHour)));
    const auto opened = engine::PreferencesStore::open(folder);
    if (opened.status == engine::PrefsOpenStatus::InUse) {
        std::fprintf(stderr, "bikestunt: %s\n", opened.message.c_str());
        return 1;
    }
    game::AdSettings::loadFile(folder / game::AdSettings::fileName);
    // Applied after the file is loaded, so that the command line has the last word. A bad value
    // returns 2, the status also used for wrong arguments elsewhere, while 1 stands for work that
    // failed.
    if (!options_.ads.empty()) {
        if (const std::string problem = game::AdSettings::applyOverride(options_.ads); !problem.empty()) {
            std::fprintf(stderr, "bikestunt: %s\n", problem.c_str());
            return 2;
        }
    }
    game::GameData::EnsureFirstUse();
    // Set before startScript loads a scenario, which happens later in run.
    engine::ui::ScenarioParser::setStoredTypes(&game::GameData::StoredTypeOf);
    return 0;
}

std::unique_ptr<engine::ui::ScenarioRunner> Game::startScript(engine::Engine& engine) {
    if (options_.script.empty()) return nullptr;
    auto runner = std::make_unique<engine::ui::ScenarioRunner>(engine);
    if (!runner->loadFile(options_.script)) {
        std::fprintf(stderr, "bikestunt: %s\n", runner->error().c_str());
        return nullptr;
    }
    return runner;
}

int Game::previewLevel() {
    const auto& a = options_.levelPreview;
    int map = -1, mission = -1;
    // Reads three entries without a size check; parseOptions has refused any other number of them.
    if (!parseInt(a[0], map) || !parseInt(a[1], mission) || map < 0 || map >= game::LevelScene::kMaps || mission < 0 ||
        mission >= game::LevelScene::kMissions) {
        std::fprintf(
            stderr,
            "bikestunt: --level-preview takes MAP (0-2) MISSION (0-7) PNG, e.g. --level-preview 0 3 forest4.png\n");
        return 2;
    }
    if (const std::string error = game::LevelScene::Preview(map, mission, a[2], options_.contentDir, options_.width,
                                                            options_.height);
        !error.empty()) {
        std::fprintf(stderr, "bikestunt: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "bikestunt: wrote %s\n", a[2].c_str());
    return 0;
}

// Has to run before the presentation, the scenes and the pacing are set up from options_. An
// explicit --seconds wins over the value given to --benchmark, and 60 stands in when there is
// neither.
void Game::prepareBenchmark() {
    if (!options_.benchmark) return;
    // Unpaced, so that the figures say what a frame costs rather than how long the display waits.
    options_.noVsync = true;
    // Being a command-line limit, this 0 also outranks the stored setting and any change made in
    // the settings during the run.
    options_.fpsLimit = 0;
    // A minute holds the fixed race; the race ends the run sooner only when it writes a report.
    if (!options_.seconds) options_.seconds = options_.benchmarkSeconds.value_or(kBenchmarkSeconds);
    benchmark_ = std::make_unique<Benchmark>();
}

// Needs the renderer and the screen size, so it is called before closeDown.
int Game::finishBenchmark(engine::Engine& engine) const {
    if (!benchmark_) return 0;
    const Benchmark::Summary summary = benchmark_->summary();
    std::printf("%s\n", Benchmark::text(summary).c_str());
    const double scale = engine.service<engine::Renderer>().quality().sceneScale();
    const double surfacePixels = double(engine::Screen::width()) * engine::Screen::height();
    // The scale applies to both sides, so the scene's pixels go with its square: at 0.5 a surface
    // of 1920 by 1080, 2,073,600 pixels, has a scene of 518,400.
    std::printf("%s", Benchmark::passTable(summary, surfacePixels * scale * scale, surfacePixels).c_str());
    std::fflush(stdout);
    if (options_.benchmarkReport.empty()) return 0;
    if (const std::string error = Benchmark::writeReport(options_.benchmarkReport, summary, engine::Screen::width(),
                                                         engine::Screen::height());
        !error.empty()) {
        std::fprintf(stderr, "bikestunt: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Game::run() {
    // These two return before an engine exists or the save is opened.
    if (!options_.renderSounds.empty()) return renderSounds();
    if (!options_.levelPreview.empty()) return previewLevel();
    prepareBenchmark();
    engine::Engine engine;
    if (int status = openSave(); status != 0) return status;
    // Without --seed the clock supplies the seed, so runs differ.
    engine::Random::InitState(options_.seed.value_or(unsigned(Clock::now().time_since_epoch().count())));
    // The splash and loading pictures are painted on other cores while the window opens.
    if (!options_.headless) game::LandscapePainter::PaintAhead();
    Presentation presentation(engine, options_);
    if (const std::string error = presentation.open(); !error.empty()) {
        std::fprintf(stderr, "bikestunt: %s\n", error.c_str());
        closeDown(engine);
        return 1;
    }
    openScenes(engine);
    openTrace();
    // checkRace sets map and mission together, so raceMission has a value whenever raceMap does.
    // Both are stored before the race scene is loaded below.
    if (options_.raceMap) {
        game::GameData::SetCurrentMapIndex(*options_.raceMap);
        game::GameData::SetCurrentMissionIndex(*options_.raceMission);
        options_.scene = int(game::SceneId::Race);
    }
    engine.scenes().loadScene(scenes_->FirstScene(options_.scene.value_or(0)));
    auto script = startScript(engine);
    // A null runner means either no script or one that failed to load; the option tells the two
    // apart.
    if (!options_.script.empty() && !script) {
        closeDown(engine);
        return 2;
    }

    // A headless picture with no length given is taken after a short settling run.
    if (options_.headless && !options_.screenshot.empty() && !options_.frames && !options_.seconds && !script)
        options_.frames = kSettlingFrames;
    QuitOnSignal quitOnSignal(engine);

    const bool fixed = options_.fixedDt.has_value();
    FramePacing pacing(FramePacing::chosenLimit(options_.fpsLimit), presentation.pacedByDisplay(),
                       engine::Screen::refreshRate());
    engine::Debug::log(pacing.describe());
    uint64_t pacingVersion = engine::FrameRateTarget::version();
    // With --fixed-dt this is the step of each frame and the loop does no sleeping of its own.
    // Without it, dt is measured inside the loop and replaces this value.
    const double frameLength = options_.fixedDt.value_or(pacing.interval());
    long frame = 0;
    double elapsed = 0;
    auto last = Clock::now();
    // The sounds are made on other cores once the first frame is up, so they never delay it.
    std::future<void> sounds;
    ContentFault fault;
    while (!engine.quitRequested()) {
        if (options_.frames && frame >= *options_.frames) break;
        // The small allowance absorbs rounding in the sum: ten steps of 0.1 add up to just under
        // 1, and without it --seconds 1 would run an eleventh frame.
        if (options_.seconds && elapsed >= *options_.seconds - 1e-9) break;
        if (fault.dismissed(engine)) break;
        double dt = frameLength;
        if (!fixed && engine::FrameRateTarget::version() != pacingVersion) {
            // The settings changed the limit or vsync: paced anew from this frame.
            pacingVersion = engine::FrameRateTarget::version();
            // A limit from the command line stays in force whatever the settings say.
            const auto limit = options_.fpsLimit ? options_.fpsLimit : engine::FrameRateTarget::target();
            pacing = FramePacing(limit, presentation.pacedByDisplay(), engine::Screen::refreshRate());
            engine::Debug::log(pacing.describe());
        }
        if (!fixed) {
            // Sleeps for the remainder of the interval: at 50 a second, a frame that took 12 ms is
            // followed by about 8 ms of sleep. After a frame that overran, the time has passed and
            // there is no wait.
            if (pacing.interval() > 0)
                std::this_thread::sleep_until(last + std::chrono::duration<double>(pacing.interval()));
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            // Restarts from the real time rather than from the planned one, so a slow frame is not
            // made up for by a burst of short ones.
            last = now;
        }
        // Taken after the sleep, so that the benchmark counts the work of the frame and not the
        // pacing.
        const auto frameStart = Clock::now();
        engine.runFrame(dt);
        // The first frame builds the scene: start-up has its own figure.
        if (benchmark_ && frame > 0)
            benchmark_->recordFrame(std::chrono::duration<double>(Clock::now() - frameStart).count(),
                                    engine.service<engine::Renderer>().stats());
        elapsed += dt;
        followWithTrace();
        if (++frame == 1 && presentation.windowed()) {
            logFirstFrame();
            sounds = std::async(std::launch::async, [] { game::GameSounds::library(); });
        }
        if (frame == 1 && !themeProblem_.empty()) game::SceneNotice::Show("Interface theme", themeProblem_, true);
        // Only a player at a window is shown the fault and left to close it; other runs end here.
        if (fault.check() && (!presentation.windowed() || script)) break;
    }
    // A content fault outranks the script's own result.
    int status = fault.found() ? 1 : script ? script->exitStatus() : 0;
    if (script && script->running() && !fault.found())
        std::fprintf(stderr, "bikestunt: %s: the run ended before the script did (%s)\n", script->stoppedAt().c_str(),
                     whyTheRunEnded(options_, frame, elapsed));
    if (const std::string error = presentation.finish(); !error.empty()) {
        std::fprintf(stderr, "bikestunt: %s\n", error.c_str());
        status = 1;
    }
    if (finishBenchmark(engine) != 0) status = 1;
    // The runner was built on the engine and goes before it, and the sound thread is waited for so
    // that it is not still working during the shutdown.
    script.reset();
    if (sounds.valid()) sounds.wait();
    closeDown(engine);
    // Closed after the engine has shut down, because traces hold the bare file pointer.
    traceFile_.reset();
    std::fprintf(stderr, "bikestunt: ran %ld frames (%.2f s)%s\n", frame, elapsed,
                 options_.headless ? " headless" : "");
    return status;
}

}  // namespace app
