#pragma once
// Plays the game from a scenario script through the scripted input path, frame by frame: it acts
// at the end of each frame, so what it presses is seen at the start of the next, as a player's
// finger would be. A failed check or a broken step stops the run with the script's line number
// and what was found, logs it as an error and asks the program to quit; the end of the script
// also quits. Stored values go through the current preferences store and screenshots through the
// renderer (opening a headless surface when there is none). The program may add commands with
// addCommand; one it adds replaces a built-in command of that name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/ui/ScenarioScript.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

class ScenarioRunner {
public:
    // Runs one line's command; returns an empty text on success, else what went wrong.
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;

    explicit ScenarioRunner(Engine& engine);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // `name` is one word ("screenshot") or two ("expect stored"). Add before loading.
    void addCommand(const std::string& name, Handler handler);

    // Parses the script; false (with error() set) when it is malformed. Starts it on success.
    bool loadText(std::string_view text, const std::string& source);
    bool loadFile(const std::string& path);

    bool running() const { return started_ && !finished_; }
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    // "script.txt:12: expect text CoinText: expected "120", found "100"" and the like.
    const std::string& error() const { return error_; }
    // The program's exit status for the run: 0 passed, 1 failed, kCutShortStatus when the run
    // ended (a frame limit, a signal, the window closed) before the script did.
    static constexpr int kCutShortStatus = 3;
    int exitStatus() const { return failed_ ? 1 : running() ? kCutShortStatus : 0; }
    // While running: "script.txt:7: frames" for the line the script had reached.
    std::string stoppedAt() const;

    // Runs commands until one has to wait for frames (called at the end of every frame).
    void step();

    // Finds a widget by name or by path "Parent/Child", inactive ones included.
    static GameObject* findObject(const std::string& nameOrPath);
    // A stored value as a script writes it: ints in decimal, floats in their shortest form,
    // strings as they are; empty when the key holds nothing.
    static std::string storedText(const std::string& key);

private:
    struct Custom {
        std::string name;
        Handler handler;
    };
    enum class Wait { None, Frames, Seconds, Swipe };

    // Starts the line's command; returns an error text or "".
    std::string begin(const ScenarioLine& line);
    std::string beginSwipe(const ScenarioLine& line);
    std::string beginClick(const std::string& target, bool press, bool release);
    std::string expect(const ScenarioLine& line);
    std::string setStored(const std::string& type, const std::string& key, const std::string& value);
    std::string screenshot(const std::string& path);
    bool waiting();
    void fail(const ScenarioLine& line, const std::string& problem);
    void finish();
    Vec2 widgetPoint(GameObject& object) const;

    Engine& engine_;
    HookId hook_;
    std::vector<Custom> custom_;
    ScenarioScript script_;
    size_t next_ = 0;
    bool started_ = false, finished_ = false, failed_ = false;
    std::string error_;

    Wait wait_ = Wait::None;
    long framesLeft_ = 0;
    double secondsLeft_ = 0;
    std::vector<std::function<void()>> afterFrames_;  // steps of a click, one per frame
    Vec2 swipeFrom_{0}, swipeTo_{0};
    double swipeDuration_ = 0, swipeElapsed_ = 0;
    Vec2 pressedAt_{0};
};

}  // namespace engine::ui
