// The settings screen as players reach it: from the menu's home panel, on the keys and the
// controller, with rebinding by the next press.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/ScenarioRunner.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSettings.h"
#include "game/scenes/SceneList.h"
#include "game/settings/Socials.h"
#include "game/state/GameData.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::ui::ScenarioRunner;

// Fixture that drives the menu by widget name, the way a player would. Each test calls open()
// itself to load the menu. The scene list is declared after the engine it refers to and is
// therefore destroyed first.
class SettingsInMenu : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        game::GameData::EnsureFirstUse();
        // The advert settings are one shared object handed out by reference, so they are put back
        // to their defaults here lest an earlier test's changes carry over.
        game::AdSettings::current() = game::AdSettings{};
        engine::Screen::setSize(1280, 720);
        e.service<engine::ui::UiSystem>();
    }
    // The address source is static and outlives the fixture. Left in place, it would give
    // addresses to tests that expect none.
    void TearDown() override { game::Socials::addressSource = nullptr; }
    void open() {
        list = std::make_unique<game::SceneList>(
            game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &e.scenes()));
        list->Register(e.scenes());
        e.scenes().loadScene(1);
        e.runFrames(3, 0.02);
    }
    // A widget counts as shown only if all its parents are active too. An unknown name gives
    // false, so a check that something is hidden also passes when the name is misspelt.
    static bool shown(const std::string& widget) {
        GameObject* g = ScenarioRunner::findObject(widget);
        return g && g->activeInHierarchy();
    }
    // Prefers the widget's own text and falls back to one in its children, as with a button's
    // label. The bracketed replies replace a null access, so a failed comparison tells which
    // widget was not found.
    static std::string text(const std::string& widget) {
        GameObject* g = ScenarioRunner::findObject(widget);
        if (!g) return "<no " + widget + ">";
        auto* t = g->getComponent<engine::ui::Text>();
        if (!t) t = g->getComponentInChildren<engine::ui::Text>();
        return t ? t->text() : "<no text>";
    }
    void click(const std::string& widget) {
        GameObject* g = ScenarioRunner::findObject(widget);
        // A failed assertion leaves this helper only; the calling test carries on with its next
        // line. The widget must have a Button, as that is not checked.
        ASSERT_NE(g, nullptr) << widget;
        g->getComponent<engine::ui::Button>()->click();
        e.runFrames(2, 0.02);
    }
    void tap(Key key) {
        input().simulateKeyDown(key);
        e.runFrame(0.02);
        input().simulateKeyUp(key);
        e.runFrame(0.02);
    }
    engine::Input& input() { return e.service<engine::Input>(); }

    engine::Engine e;
    std::unique_ptr<game::SceneList> list;
};

TEST_F(SettingsInMenu, TheHomePanelOpensItAndEscClosesItWithoutAskingToQuit) {
    open();
    EXPECT_FALSE(shown("SettingsPanel"));
    click("SettingsButton");
    EXPECT_TRUE(shown("SettingsPanel"));
    EXPECT_TRUE(shown("GamePage"));
    // The first Esc may close only the settings. The second one proves that the press was really
    // used up and that the menu listens again.
    tap(Key::Escape);
    EXPECT_FALSE(shown("SettingsPanel"));
    EXPECT_FALSE(shown("ExitPopUp"));
    tap(Key::Escape);
    EXPECT_TRUE(shown("ExitPopUp")) << "the menu's Back works again once the screen is closed";
}

TEST_F(SettingsInMenu, AKeyIsRebountByThePressThatFollowsAndEscCancels) {
    open();
    click("SettingsButton");
    click("KeysTab");
    EXPECT_EQ(text("Key_Hop_0"), "Space");
    click("Key_Hop_0");
    EXPECT_TRUE(shown("KeysPagePrompt"));
    EXPECT_NE(text("KeysPagePrompt/PromptCard/PromptText").find("Press a key\xE2\x80\xA6"), std::string::npos);
    // While the prompt waits, Esc is neither taken as the new key nor passed on to the screen, so
    // the label stays at Space.
    tap(Key::Escape);
    EXPECT_FALSE(shown("KeysPagePrompt"));
    EXPECT_TRUE(shown("SettingsPanel")) << "Esc cancelled the rebinding only";
    EXPECT_EQ(text("Key_Hop_0"), "Space");

    click("Key_Hop_0");
    // B already belongs to Nitro. The binding is accepted all the same, and the clash is only
    // reported in the conflict line.
    tap(Key::B);
    EXPECT_FALSE(shown("KeysPagePrompt"));
    EXPECT_EQ(text("Key_Hop_0"), "B");
    EXPECT_EQ(text("KeysPageConflict"), "B is bound to Bunny hop and Nitro");
    // Both key slots of an action are stored together in one text. Here the first is B and the
    // second is empty, written as None.
    EXPECT_EQ(engine::Prefs::GetString("KeyBinding_Hop"), "B,None");
    // The key is held while the action is read. tap() would have released it again before the
    // check.
    input().simulateKeyDown(Key::B);
    e.runFrame(0.02);
    EXPECT_TRUE(input().getAction(engine::InputAction::Hop));
    input().simulateKeyUp(Key::B);

    // Resetting brings back Space and also clears the conflict line, since B is then bound to
    // Nitro alone.
    click("KeysPageReset");
    EXPECT_EQ(text("Key_Hop_0"), "Space");
    EXPECT_EQ(text("KeysPageConflict"), "");
}

TEST_F(SettingsInMenu, AControllerButtonIsRebountByTheNextButton) {
    open();
    click("SettingsButton");
    click("ControllerTab");
    EXPECT_EQ(text("Pad_Nitro"), "X");
    click("Pad_Nitro");
    EXPECT_NE(text("ControllerPagePrompt/PromptCard/PromptText").find("Press a button"), std::string::npos);
    // The right shoulder is taken by Front flip, so this press shows the conflict line for the
    // controller as well. A pad binding is stored as a single name, without the second slot the
    // keys have.
    input().simulateButton(engine::PadButton::RightShoulder, true);
    e.runFrame(0.02);
    input().simulateButton(engine::PadButton::RightShoulder, false);
    e.runFrame(0.02);
    EXPECT_EQ(text("Pad_Nitro"), "RB");
    EXPECT_EQ(text("ControllerPageConflict"), "RB is bound to Nitro and Front flip");
    EXPECT_EQ(engine::Prefs::GetString("PadBinding_Nitro"), "RB");
}

TEST_F(SettingsInMenu, ASliderOnTheFocusRingMovesWithTheArrowsAndStoresAtOnce) {
    open();
    click("SettingsButton");
    auto* navigator = GameObject::findObjectOfType<engine::ui::FocusNavigator>();
    ASSERT_NE(navigator, nullptr);
    tap(Key::Tab);  // the keys are in use: the ring shows
    navigator->focus(ScenarioRunner::findObject("SFXVolumeRow")->getComponent<engine::ui::Button>());
    // Each arrow press moves the volume by 5 points: 100 less three steps is 85, and one step back
    // gives 90. The music stays at 100%, so only the focused row reacts.
    for (int i = 0; i < 3; ++i) tap(Key::LeftArrow);
    EXPECT_EQ(text("SFXVolumePercent"), "85%");
    EXPECT_FLOAT_EQ(game::GameData::GetSFXVolume(), 0.85f);
    tap(Key::RightArrow);
    EXPECT_EQ(text("SFXVolumePercent"), "90%");
    EXPECT_EQ(text("MusicVolumePercent"), "100%");
}

TEST_F(SettingsInMenu, OutsidePagesShowOnlyWhereTheBuildHasAnAddress) {
    open();
    click("SettingsButton");
    EXPECT_FALSE(shown("SocialsRow")) << "the shipped build has no addresses";
    game::Socials::addressSource = [](game::Socials::Page page) -> std::string {
        return page == game::Socials::Page::Website ? "https://example.org/" : "";
    };
    // The menu is loaded again so that the screen is set up with the new address source. One
    // address is enough to show the row, but a page without one keeps its button hidden.
    e.scenes().loadScene(1);
    e.runFrames(3, 0.02);
    click("SettingsButton");
    EXPECT_TRUE(shown("SocialsRow"));
    EXPECT_TRUE(shown("Social_WEBSITE"));
    EXPECT_FALSE(shown("Social_TWITTER"));
}

}  // namespace
