/*
 * Runs scripts through ScenarioRunner against a small live screen and checks what the runner
 * reports. The fixture builds the screen, registers an "expect stored" command on its own runner
 * and steps frames until the engine is asked to quit. Tests with tables of scripts build a local
 * runner per case on the same engine, so one case's error can't leak into the next. Errors are
 * compared as whole strings, script name and line number included, so a change of wording in the
 * runner breaks these tests. The Debug log is shared by the touch watcher, the scripts and the
 * checks.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScenarioRunner.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Reads the first touch like the game's panels do and logs the direction of a swipe; Escape
// toggles the pause panel.
struct SwipeWatcher : Component {
    // Kept between updates, because a touch begins in one frame and ends in a later one.
    Vec2 start{0};
    // Stays null until the fixture sets it; Escape does nothing while it is null.
    GameObject* pausePanel = nullptr;
    void update() override {
        Input& input = Engine::current().service<Input>();
        // Stands before the return for no touches, so that Escape works with no finger down.
        if (input.getKeyDown(Key::Escape) && pausePanel) pausePanel->setActive(!pausePanel->activeSelf());
        if (input.touchCount() == 0) return;
        const Touch& t = input.getTouch(0);
        if (t.phase == TouchPhase::Began) start = t.position;
        if (t.phase != TouchPhase::Ended) return;
        const Vec2 d = t.position - start;
        // A finger that moved less than 20 is not a swipe, so a plain tap logs nothing; exactly 20
        // counts.
        if (glm::length(d) < 20) return;
        // The longer axis decides, and a tie goes to the vertical. The scripted swipe from 640,100
        // to 640,400 gives d = (0, 300), which logs "swipe up" because y grows upwards.
        if (std::abs(d.x) > std::abs(d.y)) Debug::log(d.x > 0 ? "swipe right" : "swipe left");
        else Debug::log(d.y > 0 ? "swipe up" : "swipe down");
    }
};

struct ScenarioFixture : UiFixture {
    ScenarioRunner runner{engine};
    Text* coins = nullptr;
    // What the clicks have added so far; the label shows 100 plus this.
    int stored = 0;
    ScenarioFixture() {
        // Lines left by an earlier test could satisfy an "expect log" or a Debug::contains check,
        // so the log starts empty. Echo stays off for the life of the fixture and the destructor
        // turns it back on.
        Debug::clear();
        Debug::setEcho(false);
        coins = &build.text("CoinText", root.transform(), "100", 32, {200, 50});
        UiBuilder::rect(coins->gameObject()).anchoredPosition = {0, 200};
        Button& play = build.button("PlayButton", root.transform(), "Play", {240, 90});
        // Each click adds 20 and rewrites the label: the first makes it "120", and the press and
        // release later in the passing script make it "140".
        play.onClick.addListener([this] {
            stored += 20;
            coins->setText(std::to_string(100 + stored));
        });
        Image& pause = build.panel("PausePanel", root.transform(), {300, 200});
        UiBuilder::rect(pause.gameObject()).anchoredPosition = {0, -250};
        // Starts inactive, so that the first Escape shows the panel and a script can check it both
        // hidden and visible.
        pause.gameObject().setActive(false);
        root.addComponent<SwipeWatcher>().pausePanel = &pause.gameObject();
        runner.addCommand("expect stored", [this](const std::vector<std::string>& a) -> std::string {
            // The words after the command arrive as arguments: "expect stored Coins 20" gives
            // {"Coins", "20"}. Only the value is compared, as text, with the click counter. A
            // mismatch text becomes the end of the runner's error.
            if (a.size() != 2) return "takes a key and a value";
            const std::string found = std::to_string(stored);
            return a[1] == found ? "" : "expected " + a[1] + ", found " + found;
        });
    }
    ~ScenarioFixture() override { Debug::setEcho(true); }
    void run() {
        // A passing and a failing script both ask the engine to quit, which ends the loop. The cap
        // of 2000 frames, about 33 simulated seconds, keeps a stuck script from hanging the test.
        for (int i = 0; i < 2000 && !engine.quitRequested(); ++i) frame();
    }
};

TEST_F(ScenarioFixture, PassingScriptDrivesTheScreen) {
    const char* script = R"(# the test screen
frames 2
expect text CoinText "100"
click PlayButton
expect text CoinText "120"
expect stored Coins 20
expect hidden PausePanel
key tap Escape
expect visible PausePanel
swipe right 300 0.2
expect log "swipe right"
swipe 640 100 640 400 0.1
expect log "swipe up"
press PlayButton
release PlayButton
expect text CoinText "140"
wait 0.25
expect interactable PlayButton
)";
    ASSERT_TRUE(runner.loadText(script, "pass.txt")) << runner.error();
    run();
    EXPECT_TRUE(runner.finished());
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(runner.exitStatus(), 0);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(Debug::contains("Scenario pass.txt passed"));
}

TEST_F(ScenarioFixture, FailedCheckStopsWithTheLineAndWhatWasFound) {
    const char* script = "frames 1\nclick PlayButton\n\nexpect text CoinText \"999\"\nlog \"after the failure\"\n";
    ASSERT_TRUE(runner.loadText(script, "fail.txt"));
    run();
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(runner.exitStatus(), 1);
    EXPECT_EQ(runner.error(), "fail.txt:4: expect text: expected \"999\", found \"120\"");
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_FALSE(Debug::contains("after the failure"));
}

TEST_F(ScenarioFixture, StepsThatCannotBeDoneFail) {
    struct Case {
        const char* script;
        const char* error;
    };
    // These scripts all load; they fail only when the step is carried out.
    const Case cases[] = {
        {"click NoSuchButton", "t:1: click: no object named NoSuchButton"},
        {"frames 1\nclick PausePanel", "t:2: click: PausePanel is not active"},
        {"expect visible PausePanel", "t:1: expect visible: PausePanel is hidden"},
        {"expect log \"never logged\"", "t:1: expect log: no log line contains \"never logged\""},
        {"expect disabled PlayButton", "t:1: expect disabled: PlayButton is interactable"},
        {"scene 42", "t:1: scene: there is no scene 42"},
        {"expect stored Coins 5", "t:1: expect stored: expected 5, found 0"},
    };
    for (const Case& c : cases) {
        ScenarioRunner r(engine);
        // Replaces the runner's own "expect stored", which the stored values test below uses, so
        // this case needs no preferences store.
        r.addCommand("expect stored",
                     [](const std::vector<std::string>& a) { return "expected " + a[1] + ", found 0"; });
        ASSERT_TRUE(r.loadText(c.script, "t")) << c.script;
        for (int i = 0; i < 20 && !r.finished(); ++i) frame();
        EXPECT_EQ(r.error(), c.error) << c.script;
    }
}

TEST_F(ScenarioFixture, MalformedScriptIsRefusedWithLineAndProblem) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Refused while loading, before a frame runs. Several numbers are chosen to overflow:
    // 3000000000 is beyond a 32-bit int, 4294967299 would wrap to scene 3 in 32 bits, and 1e39 is
    // beyond the largest float.
    const Case cases[] = {
        {"frames 1\nwait -1", "bad:2: '-1' is not a number of seconds (0 to 86400)"},
        {"key down Spcae", "bad:1: unknown key 'Spcae'"},
        {"# comment\n\nclick", "bad:3: 'click' takes a widget name or path"},
        {"swipe diagonal 3 0.1", "bad:1: swipe direction must be left, right, up or down"},
        {"swipe 1 2 3 x 0.1", "bad:1: 'x' is not a number"},
        {"frobnicate now", "bad:1: unknown command 'frobnicate'"},
        {"expect text CoinText \"100", "bad:1: a quoted word is not closed"},
        {"expect colour CoinText", "bad:1: unknown command 'expect colour'"},
        {"screenshot", "bad:1: 'screenshot' takes a file name"},
        {"set int Coins ten", "bad:1: 'ten' is not a whole number"},
        {"set int Coins 3000000000", "bad:1: '3000000000' is not a whole number"},
        {"set bool Sound 1", "bad:1: the type must be int, float or string"},
        {"set float Volume", "bad:1: 'set' takes int|float|string KEY VALUE"},
        {"frames 2.5", "bad:1: '2.5' is not a number of frames"},
        {"touch down 1 2 99", "bad:1: finger must be 0 to 31"},
        {"scene 4294967299", "bad:1: '4294967299' is not a scene number (0 to 9999)"},
        {"scene -1", "bad:1: '-1' is not a scene number (0 to 9999)"},
        {"swipe left 100 -1", "bad:1: '-1' is not a duration (0 to 60 seconds)"},
        {"swipe left -100 1", "bad:1: '-100' is out of range"},
        {"swipe 0 0 10 10 1e9", "bad:1: '1e9' is not a duration (0 to 60 seconds)"},
        {"set float A 1e39", "bad:1: '1e39' is too large for a float"},
        {"touch down 1e300 5", "bad:1: '1e300' is out of range"},
        {"touch 5 -2e7", "bad:1: '-2e7' is out of range"},
    };
    for (const Case& c : cases) {
        ScenarioRunner r(engine);
        EXPECT_FALSE(r.loadText(c.script, "bad")) << c.script;
        EXPECT_EQ(r.error(), c.error);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.exitStatus(), 1);
    }
}

TEST_F(ScenarioFixture, StoredValuesAreSetAndCheckedInTheirOwnType) {
    PreferencesStore::openInMemory();
    // Stored by code and not by the script, so the script's first check reads a value it did not
    // write.
    PreferencesStore::current().setInt("TotalCoins", 250);
    const char* script =
        "expect stored TotalCoins 250\nset float MusicVolume 0.1\nset string Name \"Rider One\"\n"
        "set int TotalCoins -5\nexpect stored MusicVolume 0.1\nexpect stored Name \"Rider One\"\n"
        "expect stored TotalCoins -5\nexpect stored Missing 0\n";
    ScenarioRunner r(engine);
    ASSERT_TRUE(r.loadText(script, "s"));
    for (int i = 0; i < 20 && !r.finished(); ++i) frame();
    EXPECT_EQ(PreferencesStore::current().typeOf("MusicVolume"), PreferencesStore::Type::Float);
    EXPECT_EQ(PreferencesStore::current().getString("Name", ""), "Rider One");
    // A key that was never stored is reported as such and does not pass as 0.
    EXPECT_EQ(r.error(), "s:8: expect stored: Missing: expected \"0\", nothing is stored");
    PreferencesStore::close();
}

TEST_F(ScenarioFixture, ASetOfAKeyTheProgramKnowsMustUseItsType) {
    // The lookup is static and so applies to each runner made below. It knows only TotalCoins;
    // another key, such as Other, may be set as an int.
    ScenarioParser::setStoredTypes(
        [](std::string_view key) -> std::string { return key == "TotalCoins" ? "float" : ""; });
    const std::pair<const char*, const char*> cases[] = {
        {"set int TotalCoins 5000", "k:1: 'TotalCoins' holds a float, not an int"},
        {"frames 1\nset string TotalCoins rich", "k:2: 'TotalCoins' holds a float, not a string"},
    };
    for (const auto& [script, error] : cases) {
        ScenarioRunner r(engine);
        EXPECT_FALSE(r.loadText(script, "k")) << script;
        EXPECT_EQ(r.error(), error);
    }
    ScenarioRunner r(engine);
    EXPECT_TRUE(r.loadText("set float TotalCoins 5000\nset int Other 1", "k")) << r.error();
    // The lookup would otherwise outlive this test and refuse scripts in later ones.
    ScenarioParser::setStoredTypes(nullptr);
}

TEST_F(ScenarioFixture, ARunEndedBeforeTheScriptDidIsNotAPass) {
    ASSERT_TRUE(runner.loadText("log \"a\"\n\nframes 100\nexpect log \"never\"\n", "cut.txt"));
    // Before the first frame the runner already names the command it would run next.
    EXPECT_EQ(runner.stoppedAt(), "cut.txt:1: log");
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(runner.running());
    EXPECT_EQ(runner.exitStatus(), ScenarioRunner::kCutShortStatus);
    EXPECT_NE(runner.exitStatus(), 0);
    EXPECT_EQ(runner.stoppedAt(), "cut.txt:3: frames");
}

TEST_F(ScenarioFixture, MissingScriptFileIsReported) {
    EXPECT_FALSE(runner.loadFile("/nonexistent/run.txt"));
    EXPECT_EQ(runner.error(), "/nonexistent/run.txt: cannot read the script");
}

}  // namespace
