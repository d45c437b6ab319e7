// The settings panel's control scheme and quality operations and the volume panel, on small
// scenes of their own.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/settings/QualityChoice.h"
#include "game/settings/SettingsPanel.h"
#include "game/settings/VolumeControl.h"
#include "game/state/GameData.h"

namespace {

using engine::GameObject;
using game::GameData;

// Fixture with a hand-built panel: four scheme slots and three pairs of quality icons. A test
// stores its preferences first and then calls start(), because the panel reads them when it
// starts.
class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        // The choice is reached through static functions, so it is cleared for each test. The last
        // panel test relies on this when it expects that no choice was made.
        game::QualityChoice::Reset();
        GameObject& host = GameObject::create("Settings");
        // The host is switched off before the panel is added, so the panel cannot start until its
        // images, texts and icons are wired. start() switches it on.
        host.setActive(false);
        panel = &host.addComponent<game::SettingsPanel>();
        // The panel works on the fixture's own quality object, which lets the tests read back
        // exactly what it applied.
        panel->URPSettings = &quality;
        // The slot order matters to the cases below: 0 is the buttons, 1 the joystick, 2 the gyro
        // and 3 the slider.
        for (int slot = 0; slot < 4; ++slot) {
            GameObject& button = GameObject::create("Scheme" + std::to_string(slot), &host.transform());
            panel->ControlsImage.emplace_back(&button.addComponent<engine::ui::Image>());
            panel->ControlsText.emplace_back(&button.addComponent<engine::ui::Text>());
        }
        for (int q = 0; q < 3; ++q) {
            // The index of an icon pair equals the stored quality value it stands for, 0 to 2, so
            // checked() can be compared with the stored number directly.
            panel->selectedIcon.emplace_back(&GameObject::create("Check" + std::to_string(q), &host.transform()));
            panel->nonSelectedIcon.emplace_back(&GameObject::create("Box" + std::to_string(q), &host.transform()));
        }
    }
    void start() {
        panel->gameObject().setActive(true);
        e.runFrames(1, 0.02);
    }
    // Returns the highlighted slot, or -1 when there is none. It also checks on the way that image
    // and label colours agree in every slot, so a half-updated slot fails even when the right
    // index comes back.
    int highlighted() const {
        int found = -1;
        for (size_t i = 0; i < panel->ControlsImage.size(); ++i)
            if (panel->ControlsImage[i]->color == panel->ControlsBGHighlighted) {
                // With two slots lit this reports a failure but carries on, and the later slot is
                // returned.
                EXPECT_EQ(found, -1) << "two slots highlighted";
                EXPECT_EQ(panel->ControlsText[i]->color, game::SettingsPanel::kHighlightedLabel);
                found = int(i);
            } else {
                EXPECT_EQ(panel->ControlsImage[i]->color, panel->ControlsBG);
                EXPECT_EQ(panel->ControlsText[i]->color, (engine::Color{1, 1, 1, 1}));
            }
        return found;
    }
    // Returns the ticked quality, or -1 when none is ticked; with several ticked the last one
    // wins.
    int checked() const {
        int found = -1;
        for (int q = 0; q < 3; ++q) {
            // Exactly one icon of a pair may be on. Both on and both off are equally wrong, and
            // comparing for inequality catches the two cases at once.
            EXPECT_NE(panel->selectedIcon[size_t(q)]->activeSelf(), panel->nonSelectedIcon[size_t(q)]->activeSelf());
            if (panel->selectedIcon[size_t(q)]->activeSelf()) found = q;
        }
        return found;
    }

    engine::Engine e;
    engine::QualitySettings quality;
    game::SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, SchemeButtonsStoreTheirValueAndHighlightTheirSlot) {
    start();
    using Panel = game::SettingsPanel;
    const struct {
        std::function<void(Panel&)> operation;
        // The stored value and the slot are separate numbers because they differ for the slider,
        // which stores 2 but lights slot 3. The order of the cases counts: the gyro row expects 2
        // only because the slider ran just before it. After the joystick it would have to be 1.
        int stored, slot;
    } cases[] = {{[](Panel& p) { p.OnClickCTRLJoystick(); }, 1, 1},
                 {[](Panel& p) { p.OnClickCTRLSlider(); }, 2, 3},
                 {[](Panel& p) { p.OnClickCTRLGyro(); }, 2, 2},  // the gyro stores nothing
                 {[](Panel& p) { p.OnClickCTRLButtons(); }, 0, 0}};
    for (const auto& c : cases) {
        c.operation(*panel);
        EXPECT_EQ(GameData::GetCurrentControls(), c.stored);
        EXPECT_EQ(highlighted(), c.slot);
    }
}

TEST_F(SettingsPanelTest, PanelStartsOnTheStoredSchemeAndAnyOtherValueIsTheSliderSlot) {
    for (const auto& [stored, slot] : {std::pair{1, 1}, {0, 0}, {2, 3}, {7, 3}}) {
        // Each round needs a panel that has not started yet, so the set-up is run again by hand.
        // It opens fresh preferences and points `panel` at a new object, while the earlier panels
        // stay in the same engine.
        SetUp();
        // Stored after the set-up, which would discard it, and before start(), which reads it. The
        // value 7 belongs to no button and falls to slot 3.
        GameData::SetCurrentControls(stored);
        start();
        EXPECT_EQ(highlighted(), slot) << "stored " << stored;
    }
}

TEST_F(SettingsPanelTest, QualityOperationsStoreTheTablesValueAndTurnAntiAliasingAndShadowsOff) {
    start();
    using Panel = game::SettingsPanel;
    const struct {
        std::function<void(Panel&)> operation;
        // Ultra expects 2 because the low quality before it stored that. Low is repeated ahead of
        // high for a similar reason: very low and high both store 0, so without a 2 in between a
        // high that stored nothing would still pass.
        int stored;
    } cases[] = {{[](Panel& p) { p.qualitySettingslow(); }, 2},
                 {[](Panel& p) { p.qualitySettingsUltra(); }, 2},  // re-applies only
                 {[](Panel& p) { p.qualitySettingsmedium(); }, 1},
                 {[](Panel& p) { p.qualitySettingsVerylow(); }, 0},
                 {[](Panel& p) { p.qualitySettingslow(); }, 2},
                 {[](Panel& p) { p.qualitySettingshigh(); }, 0}};
    for (const auto& c : cases) {
        // Raised again in every round. Otherwise the first operation would leave both features off
        // and the later ones would pass without doing anything.
        quality.setLevel(5);  // anti-aliasing and shadows on
        c.operation(*panel);
        EXPECT_EQ(GameData::GetCurrentQuality(), c.stored);
        EXPECT_EQ(quality.textureMipLimit(), c.stored);
        EXPECT_EQ(quality.antiAliasing(), 0);
        EXPECT_FALSE(quality.shadows());
        EXPECT_EQ(checked(), c.stored);
    }
    EXPECT_TRUE(game::QualityChoice::PlayerHasChosen());
}

TEST_F(SettingsPanelTest, PanelStartAppliesTheStoredQualityAndLogsIt) {
    GameData::SetCurrentQuality(1);
    // The log is static, so it is emptied first; an older message containing a 1 would satisfy the
    // check below.
    engine::Debug::clear();
    start();
    EXPECT_EQ(quality.textureMipLimit(), 1);
    EXPECT_EQ(checked(), 1);
    EXPECT_TRUE(engine::Debug::contains("1"));
    EXPECT_FALSE(game::QualityChoice::PlayerHasChosen()) << "applying is not choosing";
}

// Fixture for the volume panel with one effect source and one music source, each in its own list.
// As above, the host stays inactive until start(), so stored volumes can be set beforehand.
class VolumePanel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        GameObject& host = GameObject::create("Volumes");
        host.setActive(false);
        volumes = &host.addComponent<game::VolumeControl>();
        sfx = &GameObject::create("SFX", &host.transform()).addComponent<engine::ui::Slider>();
        music = &GameObject::create("Music", &host.transform()).addComponent<engine::ui::Slider>();
        volumes->SFXVolumeslider = sfx;
        volumes->MusicVolumeslider = music;
        volumes->SFXVolumepercentage =
            &GameObject::create("SFXText", &host.transform()).addComponent<engine::ui::Text>();
        volumes->MusicVolumepercentage =
            &GameObject::create("MusicText", &host.transform()).addComponent<engine::ui::Text>();
        effect = &GameObject::create("Effect").addComponent<engine::AudioSource>();
        tune = &GameObject::create("Tune").addComponent<engine::AudioSource>();
        volumes->SFXAudioVolume.emplace_back(effect);
        volumes->MusicAudioVolume.emplace_back(tune);
    }
    void start() {
        volumes->gameObject().setActive(true);
        e.runFrames(1, 0.02);
    }

    engine::Engine e;
    game::VolumeControl* volumes = nullptr;
    engine::ui::Slider *sfx = nullptr, *music = nullptr;
    engine::AudioSource *effect = nullptr, *tune = nullptr;
};

// The two channels treat a stored 0 differently at start. Effects are raised to 1, and that value
// is written back to the preferences, the slider, the label and the source. Music keeps its 0
// everywhere.
TEST_F(VolumePanel, SilencedEffectsComeBackAtFullVolumeButSilencedMusicStaysSilent) {
    GameData::SetSFXVolume(0);
    GameData::SetMusicVolume(0);
    start();
    EXPECT_EQ(GameData::GetSFXVolume(), 1);
    EXPECT_EQ(sfx->value(), 1);
    EXPECT_EQ(volumes->SFXVolumepercentage->text(), "100%");
    EXPECT_EQ(effect->volume(), 1);
    EXPECT_EQ(GameData::GetMusicVolume(), 0);
    EXPECT_EQ(tune->volume(), 0);
    EXPECT_EQ(volumes->MusicVolumepercentage->text(), "0%");
}

TEST_F(VolumePanel, OutsideARaceTheSlidersActOnTheirSourcesAndStoreWithWholePercents) {
    start();
    EXPECT_FALSE(volumes->AllMiscAudio.has_value()) << "no race is running";
    const struct {
        float value;
        // Percentages are cut off, not rounded: 0.4999 gives 49.99 and shows 49%, and 0.019 gives
        // 1.9 and shows 1%. Rounding would show 50% and 2%. The 0 case also shows that effects can
        // be silenced while the panel runs; only a start brings them back.
        const char* shown;
    } cases[] = {{0.4999f, "49%"}, {0.5f, "50%"}, {0.019f, "1%"}, {0.0f, "0%"}, {1.0f, "100%"}};
    for (const auto& c : cases) {
        sfx->setValue(c.value);
        // Called directly, so the result does not depend on the slider being connected to the
        // operation in this small scene.
        volumes->SFXVolumeChange();
        EXPECT_EQ(volumes->SFXVolumepercentage->text(), c.shown);
        EXPECT_EQ(effect->volume(), c.value);
        EXPECT_EQ(GameData::GetSFXVolume(), c.value);
        music->setValue(c.value);
        volumes->MusicVolumeChange();
        EXPECT_EQ(volumes->MusicVolumepercentage->text(), c.shown);
        EXPECT_EQ(tune->volume(), c.value);
        EXPECT_EQ(GameData::GetMusicVolume(), c.value);
    }
}

}  // namespace
