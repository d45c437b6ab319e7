/*
 * Plays a script against the running engine, driven by a hook at the end of each frame. loadText
 * parses and arms it; step then starts lines one after another through begin until one sets a wait
 * or queues a callback, and waiting decides on later frames when the script may go on. Commands
 * report trouble as a non-empty string, which fail logs with the line number before the engine is
 * asked to quit. Touches and keys are simulated, with press and release of a click or tap on
 * separate frames.
 */
#include "engine/ui/ScenarioRunner.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TextFormat.h"
#include "engine/input/Input.h"
#include "engine/platform/RegularFile.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Text that is not a number gives 0, because from_chars leaves v untouched on failure. It also
// ignores the locale, so the decimal sign is a point everywhere.
double toNumber(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The first part of the path must be the root's own name and the rest is looked up from its
// transform: "Menu/Play" asks an object called Menu for "Play".
GameObject* matchPath(GameObject& root, const std::string& path) {
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return root.name() == path ? &root : nullptr;
    if (root.name() != path.substr(0, slash)) return nullptr;
    Transform* t = root.transform().find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Engine& engine) : engine_(engine) {
    engine_.service<Input>();
    engine_.service<UiSystem>();
    hook_ = engine_.loop().addHook(FramePhase::EndFrame, [this] { step(); });
}

// The hook captured this, so it has to be removed before the runner is gone, and the engine must
// outlive the runner.
ScenarioRunner::~ScenarioRunner() { engine_.loop().removeHook(hook_); }

// Adding a name again replaces its handler. Add commands before loading a script, since loadText
// gives the parser the names known at that moment.
void ScenarioRunner::addCommand(const std::string& name, Handler handler) {
    for (Custom& c : custom_)
        if (c.name == name) {
            c.handler = std::move(handler);
            return;
        }
    custom_.push_back({name, std::move(handler)});
}

bool ScenarioRunner::loadFile(const std::string& path) {
    std::string problem;
    const auto text = RegularFile::Read(path, RegularFile::kScriptCap, problem);
    if (!text) {
        // A script that cannot be loaded counts as finished and failed, but unlike fail this does
        // not ask the engine to quit; the caller learns of it from the return value.
        failed_ = finished_ = true;
        error_ = path + ": cannot read the script" + (problem == "cannot be opened" ? "" : ": it " + problem);
        Debug::logError(error_);
        return false;
    }
    return loadText(*text, path);
}

bool ScenarioRunner::loadText(std::string_view text, const std::string& source) {
    std::vector<std::string> names;
    for (const Custom& c : custom_) names.push_back(c.name);
    ScenarioParseError problem;
    auto parsed = ScenarioParser(names).parse(text, source, problem);
    if (!parsed) {
        failed_ = finished_ = true;
        error_ = source + ":" + std::to_string(problem.line) + ": " + problem.message;
        Debug::logError(error_);
        return false;
    }
    // The script is replaced only after a successful parse, and the state of the previous run is
    // reset with it.
    script_ = std::move(*parsed);
    next_ = 0;
    started_ = true;
    finished_ = failed_ = false;
    error_.clear();
    return true;
}

// next_ already points past the line that was started, so that line is next_ - 1. Before the first
// step the script's first line is named.
std::string ScenarioRunner::stoppedAt() const {
    if (script_.lines.empty()) return script_.source;
    const ScenarioLine& line = script_.lines[next_ == 0 ? 0 : next_ - 1];
    return script_.source + ":" + std::to_string(line.number) + ": " + line.command;
}

// Prefers an active match and falls back to the first inactive one. If a hidden menu and an open
// one both have a "Play", the open one is used. The fallback lets "expect hidden" find its object,
// and lets a click report "is not active" instead of "no object named".
GameObject* ScenarioRunner::findObject(const std::string& nameOrPath) {
    GameObject* active = nullptr;
    GameObject* any = nullptr;
    const std::string first = nameOrPath.substr(0, nameOrPath.find('/'));
    Engine::current().scenes().forEachObject([&](GameObject& g) {
        GameObject* found = nameOrPath.find('/') == std::string::npos
                                ? (g.name() == nameOrPath ? &g : nullptr)
                                : (g.name() == first ? matchPath(g, nameOrPath) : nullptr);
        if (!found) return false;
        if (!any) any = found;
        if (found->activeInHierarchy()) {
            active = found;
            return true;
        }
        return false;
    });
    return active ? active : any;
}

// An object without a RectTransform has no place on the screen here, so the middle of the screen
// stands for it.
Vec2 ScenarioRunner::widgetPoint(GameObject& object) const {
    if (auto* rt = object.getComponent<RectTransform>()) return rt->screenCenter();
    return Vec2(Screen::width() * 0.5f, Screen::height() * 0.5f);
}

void ScenarioRunner::fail(const ScenarioLine& line, const std::string& problem) {
    failed_ = true;
    error_ = script_.source + ":" + std::to_string(line.number) + ": " + line.command + ": " + problem;
    Debug::logError(error_);
    finish();
}

// Both a pass and a failure end here. Callbacks still queued are dropped, so a pending release is
// not sent.
void ScenarioRunner::finish() {
    finished_ = true;
    afterFrames_.clear();
    wait_ = Wait::None;
    engine_.requestQuit();
}

// Returns true while this frame may not start a new line. Queued callbacks go first, one per
// frame, and a wait set along with them starts counting only afterwards. For "key tap" the key
// goes down in frame N, up in N + 1, and the next line starts in N + 2.
bool ScenarioRunner::waiting() {
    if (!afterFrames_.empty()) {
        // Moved out and erased before the call, so the callback may queue another one without
        // disturbing the list.
        auto next = std::move(afterFrames_.front());
        afterFrames_.erase(afterFrames_.begin());
        next();
        return true;
    }
    switch (wait_) {
        case Wait::None: return false;
        case Wait::Frames:
            // A count of 1 lets the next line start on the very next frame; a count of 3 holds it
            // back until the third.
            if (--framesLeft_ > 0) return true;
            break;
        case Wait::Seconds:
            // Unscaled time keeps the wait running while game time is slowed or stopped. The small
            // tolerance absorbs rounding left over from adding up frame times.
            secondsLeft_ -= engine_.time().unscaledDeltaTime();
            if (secondsLeft_ > 1e-9) return true;
            break;
        case Wait::Swipe: {
            Input& input = engine_.service<Input>();
            swipeElapsed_ += engine_.time().unscaledDeltaTime();
            // A swipe of 1 second that has run for 0.25 is a quarter of the way along. With a
            // duration of 0 this test is false at once, so the division below is not reached.
            if (swipeElapsed_ + 1e-9 < swipeDuration_) {
                const float t = float(swipeElapsed_ / swipeDuration_);
                input.simulateTouchMove(0, swipeFrom_ + (swipeTo_ - swipeFrom_) * t);
                return true;
            }
            // Frame times rarely end exactly on the duration, so the finger is put on the end
            // point before it is lifted there.
            input.simulateTouchMove(0, swipeTo_);
            input.simulateTouchEnd(0, swipeTo_);
            wait_ = Wait::Frames;  // let the release be seen before the next line
            framesLeft_ = 1;
            return true;
        }
    }
    wait_ = Wait::None;
    return false;
}

void ScenarioRunner::step() {
    if (!running()) return;
    if (waiting()) return;
    // Lines that need no wait, such as "set" and "log", run back to back within one frame.
    while (next_ < script_.lines.size() && !finished_) {
        // next_ moves on before the line runs, so stoppedAt names the line being executed.
        const ScenarioLine& line = script_.lines[next_++];
        if (std::string problem = begin(line); !problem.empty()) {
            fail(line, problem);
            return;
        }
        if (finished_ || wait_ != Wait::None || !afterFrames_.empty()) return;
    }
    // Reached only when the last line left no wait behind, so a wait at the end of the script runs
    // out before it passes.
    if (!finished_) {
        Debug::log("Scenario " + script_.source + " passed");
        finish();
    }
}

// Starts one line and returns an empty string or the problem. Added commands are tried first, so
// one with a built-in name takes its place. Arguments are indexed without a count check, so the
// parser has to have ensured their number.
std::string ScenarioRunner::begin(const ScenarioLine& line) {
    const std::string& c = line.command;
    const auto& a = line.args;
    for (const Custom& custom : custom_)
        if (custom.name == c) return custom.handler(a);
    Input& input = engine_.service<Input>();
    if (c == "scene") {
        long index = 0;
        const auto [ptr, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), index);
        // The whole argument must be digits to count as an index: "2" loads by number, "2nd" by
        // name.
        const bool numeric = ec == std::errc() && ptr == a[0].data() + a[0].size();
        const bool ok = numeric ? engine_.scenes().loadScene(int(index)) : engine_.scenes().loadScene(a[0]);
        if (!ok) return "there is no scene " + a[0];
        wait_ = Wait::Frames;
        framesLeft_ = 1;
        return "";
    }
    if (c == "wait") {
        wait_ = Wait::Seconds;
        secondsLeft_ = toNumber(a[0]);
        return "";
    }
    if (c == "frames") {
        framesLeft_ = long(toNumber(a[0]));
        // "frames 0" sets no wait, so the next line starts in the same frame.
        if (framesLeft_ > 0) wait_ = Wait::Frames;
        return "";
    }
    if (c == "click") return beginClick(a[0], true, true);
    if (c == "press") return beginClick(a[0], true, false);
    if (c == "release") return beginClick(a[0], false, true);
    if (c.starts_with("key ")) {
        // Needs a name that keyFromName knows, as its result is dereferenced directly.
        const Key key = *keyFromName(a[0]);
        if (c == "key down" || c == "key tap") input.simulateKeyDown(key);
        if (c == "key up") input.simulateKeyUp(key);
        if (c == "key tap") afterFrames_.push_back([&input, key] { input.simulateKeyUp(key); });
        wait_ = Wait::Frames;
        framesLeft_ = 1;
        return "";
    }
    if (c == "swipe") return beginSwipe(line);
    if (c == "touch") {
        const Vec2 p(float(toNumber(a[0])), float(toNumber(a[1])));
        input.simulateTouchBegin(0, p);
        // The queued release holds back the script by itself, so no wait is set: it runs on the
        // next frame and the next line on the one after.
        afterFrames_.push_back([&input, p] { input.simulateTouchEnd(0, p); });
        return "";
    }
    if (c == "touch down" || c == "touch move" || c == "touch up") {
        const Vec2 p(float(toNumber(a[0])), float(toNumber(a[1])));
        // The finger is optional and defaults to 0, the same one that clicks and swipes use.
        const int finger = a.size() > 2 ? int(toNumber(a[2])) : 0;
        if (c == "touch down") input.simulateTouchBegin(finger, p);
        else if (c == "touch move") input.simulateTouchMove(finger, p);
        else input.simulateTouchEnd(finger, p);
        wait_ = Wait::Frames;
        framesLeft_ = 1;
        return "";
    }
    if (c == "set") return setStored(a[0], a[1], a[2]);
    if (c == "screenshot") return screenshot(a[0]);
    if (c.starts_with("expect ")) return expect(line);
    if (c == "log") {
        Debug::log(a[0]);
        return "";
    }
    if (c == "quit") {
        Debug::log("Scenario " + script_.source + " quit at line " + std::to_string(line.number));
        finish();
        return "";
    }
    return "no handler for this command (the program did not add one)";
}

// Serves click, press and release. Each looks its target up again, so even a release needs it to
// exist and be active. The press point is kept in pressedAt_, and a separate release lifts the
// finger there even if the widget has moved since.
std::string ScenarioRunner::beginClick(const std::string& target, bool press, bool release) {
    GameObject* object = findObject(target);
    if (!object) return "no object named " + target;
    if (!object->activeInHierarchy()) return target + " is not active";
    Input& input = engine_.service<Input>();
    const Vec2 p = widgetPoint(*object);
    if (press) {
        pressedAt_ = p;
        input.simulateTouchBegin(0, p);
    }
    if (press && release) {
        afterFrames_.push_back([&input, p] { input.simulateTouchEnd(0, p); });
        return "";
    }
    if (release) input.simulateTouchEnd(0, pressedAt_);
    wait_ = Wait::Frames;
    framesLeft_ = 1;
    return "";
}

// Five arguments are two points and a duration. Otherwise they are a direction, a length and a
// duration, centred on the screen: on 1280 x 720, "right" with length 200 goes from (540, 360) to
// (740, 360).
std::string ScenarioRunner::beginSwipe(const ScenarioLine& line) {
    const auto& a = line.args;
    if (a.size() == 5) {
        swipeFrom_ = {float(toNumber(a[0])), float(toNumber(a[1]))};
        swipeTo_ = {float(toNumber(a[2])), float(toNumber(a[3]))};
        swipeDuration_ = toNumber(a[4]);
    } else {
        const Vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
        const float length = float(toNumber(a[1]));
        const Vec2 dir = a[0] == "left"    ? Vec2(-1, 0)
                         : a[0] == "right" ? Vec2(1, 0)
                         : a[0] == "up"    ? Vec2(0, 1)
                                           : Vec2(0, -1);
        swipeFrom_ = centre - dir * length * 0.5f;
        swipeTo_ = centre + dir * length * 0.5f;
        swipeDuration_ = toNumber(a[2]);
    }
    // Checked before the touch begins, so a refused swipe leaves no finger down.
    if (swipeDuration_ < 0) return "the duration cannot be negative";
    swipeElapsed_ = 0;
    engine_.service<Input>().simulateTouchBegin(0, swipeFrom_);
    wait_ = Wait::Swipe;
    return "";
}

// Returns an empty string when the check holds. Log and stored values come first because their
// argument is not the name of an object.
std::string ScenarioRunner::expect(const ScenarioLine& line) {
    const std::string& c = line.command;
    const auto& a = line.args;
    if (c == "expect log") return Debug::contains(a[0]) ? "" : "no log line contains " + quoted(a[0]);
    if (c == "expect stored") {
        // Tells a missing key from a stored empty string, which storedText alone would both give
        // as empty text.
        if (!PreferencesStore::current().hasKey(a[0]))
            return a[0] + ": expected " + quoted(a[1]) + ", nothing is stored";
        const std::string found = storedText(a[0]);
        return found == a[1] ? "" : a[0] + ": expected " + quoted(a[1]) + ", found " + quoted(found);
    }
    // A missing object fails the checks below, "expect hidden" included: hidden means found but
    // not active.
    GameObject* object = findObject(a[0]);
    if (!object) return "no object named " + a[0];
    if (c == "expect visible") return object->activeInHierarchy() ? "" : a[0] + " is hidden";
    if (c == "expect hidden") return object->activeInHierarchy() ? a[0] + " is visible" : "";
    if (c == "expect interactable" || c == "expect disabled") {
        auto* button = object->getComponent<Button>();
        if (!button) return a[0] + " is not a button";
        const bool want = c == "expect interactable";
        if (button->interactable() == want) return "";
        return a[0] + (want ? " is not interactable" : " is interactable");
    }
    if (c == "expect text") {
        Text* text = object->getComponentInChildren<Text>(true);
        if (!text) return a[0] + " has no text";
        if (text->text() == a[1]) return "";
        return "expected " + quoted(a[1]) + ", found " + quoted(text->text());
    }
    return "unknown check";
}

std::string ScenarioRunner::setStored(const std::string& type, const std::string& key, const std::string& value) {
    PreferencesStore& store = PreferencesStore::current();
    // The number passes through a double, which holds every 32-bit integer exactly. Any type other
    // than "int" and "float" is stored as a string.
    if (type == "int") store.setInt(key, int32_t(toNumber(value)));
    else if (type == "float") store.setFloat(key, float(toNumber(value)));
    else store.setString(key, value);
    return "";
}

// Gives the value as text because "expect stored" compares text: a stored 7 matches "7" but not
// "07".
std::string ScenarioRunner::storedText(const std::string& key) {
    const PreferencesStore& store = PreferencesStore::current();
    switch (store.typeOf(key)) {
        case PreferencesStore::Type::Int: return std::to_string(store.getInt(key, 0));
        case PreferencesStore::Type::Float: return TextFormat::shortest(store.getFloat(key, 0));
        case PreferencesStore::Type::String: return store.getString(key, "");
        case PreferencesStore::Type::None: break;
    }
    return "";
}

// Returns the renderer's own message on failure, which then fails the script line. The interface
// is attached before the capture, also when the renderer has just been opened here.
std::string ScenarioRunner::screenshot(const std::string& path) {
    Renderer& renderer = engine_.service<Renderer>();
    if (!renderer.hasSurface()) {
        // Headless runs draw nothing until a picture is wanted.
        if (std::string error = renderer.openHeadless(Screen::width(), Screen::height()); !error.empty())
            return "cannot draw a picture: " + error;
    }
    engine_.service<UiSystem>().attachRenderer(renderer);
    if (std::string error = renderer.captureScreenshot(path); !error.empty()) return error;
    Debug::log("Scenario screenshot " + path);
    return "";
}

}  // namespace engine::ui
