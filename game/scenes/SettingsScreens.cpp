/*
 * Puts a button that opens the settings screen on the menu's home panel and on a pause panel, and
 * starts the parts that a run needs once. Register hooks into two places: the menu's panel
 * builders, which call BuildMenu, and the scene manager's load event, which sets up the run and
 * adds device adaptation to a race. AddToPause is called directly by the scene that owns the pause
 * panel. Both buttons reach the screen through a Ref tested at the click.
 */
#include "game/scenes/SettingsScreens.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frontend/MenuBackKey.h"
#include "game/frontend/TopPanel.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SceneId.h"
#include "game/settings/AspectRatioL.h"
#include "game/settings/DisplaySettings.h"
#include "game/settings/QualityStepDown.h"
#include "game/settings/RAMCheck.h"
#include "game/settings/RaceDeviceSetUp.h"
#include "game/settings/SettingsScreen.h"
#include "game/settings/ShowFps.h"

namespace game::SettingsScreens {

namespace {

constexpr int kOverMenu = 3;   // over the menu (1) and its daily panels (2)
constexpr int kOverRace = 40;  // over the race's HUD (5) and its countdown (30)

// The home panel is taken to be the first of UIPanels. With no panels, or an empty first one, the
// menu gets neither the button nor the AspectRatio object.
void BuildMenu(const MenuScene::Extension& menu) {
    engine::GameObject* home = menu.menu.UIPanels.empty() ? nullptr : menu.menu.UIPanels.front().get();
    if (!home) return;
    SettingsScreen& screen = SettingsScreen::Build(kOverMenu);
    if (auto* back = menu.menu.getComponent<MenuBackKey>()) screen.heldWhileOpen.emplace_back(back);
    engine::ui::UiBuilder ui;
    engine::ui::Button& open = ui.button("SettingsButton", home->transform(), "SETTINGS", {220, 60},
                                         engine::ui::ButtonStyle::Secondary, engine::ui::Icon::Settings);
    if (auto* label = open.transform().child(1)->gameObject().getComponent<engine::ui::Text>()) label->fontSize = 24;
    engine::ui::RectTransform& r = engine::ui::UiBuilder::rect(open.gameObject());
    // Under the tab bar at the left, clear of the stage's bicycle and the daily buttons below.
    r.setAnchors({0, 1}, {0, 1});
    r.pivot = {0, 1};
    r.anchoredPosition = {16, -100};
    engine::Ref<SettingsScreen> s = &screen;
    open.onClick.addListener([s] {
        if (s) s->Open();
    });
    engine::GameObject::create("AspectRatio").addComponent<AspectRatioL>();
}

// The parts that live for the whole run, made with its first scene.
void EnsureRunParts() {
    static engine::Engine* madeFor = nullptr;
    // Both tests are needed: a new engine can stand at the address of one destroyed earlier, which
    // the pointer alone would take for the same run.
    if (madeFor == &engine::Engine::current() && engine::GameObject::findObjectOfType<RAMCheck>(true)) return;
    madeFor = &engine::Engine::current();
    engine::Engine::current().service<engine::Input>().bindings().load();
    DisplaySettings::ApplyStored();
    RAMCheck::Ensure();
    ShowFps::Ensure();
}

}  // namespace

void Register(engine::SceneManager& scenes) {
    // The menu's builder list is not tied to a scene manager, so the static adds BuildMenu once
    // however often Register runs; the load listener below is added to each manager passed in.
    static const bool registered = [] {
        MenuScene::AddPanelBuilder(BuildMenu);
        return true;
    }();
    (void)registered;
    scenes.onSceneLoaded([](engine::Scene& scene, engine::LoadMode mode) {
        if (mode != engine::LoadMode::Single) return;
        EnsureRunParts();
        if (scene.buildIndex() != int(SceneId::Race)) return;
        engine::GameObject& race = engine::GameObject::create("RaceAdaptation");
        race.addComponent<RaceDeviceSetUp>();
        race.addComponent<QualityStepDown>();
    });
}

SettingsScreen& AddToPause(engine::ui::UiBuilder& ui, engine::Component& pauseKeys, engine::GameObject& pausePanel,
                           engine::ui::Image& pauseCard) {
    SettingsScreen& screen = SettingsScreen::Build(kOverRace);
    engine::ui::RectTransform& card = engine::ui::UiBuilder::rect(pauseCard.gameObject());
    // Makes room for the button: the training ground's card grows from 376 to 460, and the button,
    // 72 high and 24 above the foot, takes the heights 24 to 96.
    card.sizeDelta.y += 84;
    engine::ui::Button& open = ui.button("SettingsButton", pauseCard.transform(), "Settings", {380, 72},
                                         engine::ui::ButtonStyle::Secondary, engine::ui::Icon::Settings);
    engine::ui::RectTransform& r = engine::ui::UiBuilder::rect(open.gameObject());
    r.setAnchors({0.5f, 0}, {0.5f, 0});
    r.pivot = {0.5f, 0};
    r.anchoredPosition = {0, 24};
    engine::Ref<SettingsScreen> s = &screen;
    engine::Ref<engine::GameObject> panel = &pausePanel;
    // The race's pause key waits while the screen is open; the panel comes back when it closes.
    screen.heldWhileOpen.emplace_back(&pauseKeys);
    // The screen is tested before the panel is hidden, because hiding the panel for a screen that
    // is gone would leave the player with neither.
    open.onClick.addListener([s, panel] {
        if (!s) return;
        if (panel) panel->setActive(false);
        s->Open();
    });
    screen.onClosed = [panel] {
        if (panel) panel->setActive(true);
    };
    return screen;
}

}  // namespace game::SettingsScreens
