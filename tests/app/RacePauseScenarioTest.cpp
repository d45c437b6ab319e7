// A race played through its HUD by a scenario script: Esc pauses it (the pause panel over a
// held race), Resume and Esc again bring it back, Restart reloads the race from its start through
// the loading screen.
#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {

using apptest::ProgramFixture;

class RacePause : public ProgramFixture {};

TEST_F(RacePause, EscPausesResumeResumesAndRestartReloadsTheRace) {
    const auto script = writeFile("pause.txt", R"(# past the countdown
frames 600
expect visible Pausebutton
expect text gemCollectedText "00"
key tap Escape
expect visible SettingsUIPanel
expect hidden GameplayUIPanel
expect text PauseTitle "PAUSED"
click ResumeButton
expect hidden SettingsUIPanel
expect visible GameplayUIPanel
key tap Escape
expect visible SettingsUIPanel
key tap Escape
expect hidden SettingsUIPanel
click Pausebutton
expect visible SettingsUIPanel
click RestartButton
frames 5
expect stored Restart 0
expect hidden SettingsUIPanel
expect visible LoadingScreen
frames 300
expect text TimerText "00:00:00"
expect text coinsCollectedText "00"
)");
    const auto result = run("--headless --race 0 2 --autopilot --fixed-dt 0.02 --seed 1 --script " + script.string());
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("pause.txt passed"), std::string::npos) << result.output;
}

}  // namespace
