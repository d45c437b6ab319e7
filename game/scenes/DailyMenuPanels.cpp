#include "game/scenes/DailyMenuPanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiBuilder.h"
#include "game/daily/DailyBonusPanel.h"
#include "game/daily/DailyContent.h"
#include "game/daily/DailyMissionPanel.h"
#include "game/daily/DailyMissionPopUpPanel.h"
#include "game/daily/PanelNavigator.h"
#include "game/frontend/MenuBackKey.h"
#include "game/frontend/TopPanel.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SceneContext.h"

namespace game::DailyMenuPanels {

namespace {

constexpr int kOverMenu = 2;  // the menu's canvas draws at 1

void Build(const MenuScene::Extension& menu) {
    engine::GameObject* home = menu.menu.UIPanels.empty() ? nullptr : menu.menu.UIPanels.front().get();
    if (!home) return;
    // A faulty file is logged by the reader and the built-in lists stand in.
    const DailyContent content = menu.context.hasContent() ? DailyContent::Load(menu.context.content())
                                                           : DailyContent::BuiltIn();
    const DailyBonusPanel bonus = DailyBonusPanel::Build(home->transform(), content);
    const DailyMissionPanel missions = DailyMissionPanel::Build(home->transform(), content);
    const DailyMissionPopUpPanel popUp = DailyMissionPopUpPanel::Build(home->transform(), content);
    // The barrier covers everything on the home panel. The panels open on a canvas of their own
    // over the menu's, so the menu's focus ring keeps to an open panel's buttons, and the menu's
    // Back closes it first; the menu's focus and Back serve them, so their own navigators go.
    if (bonus.barrier) bonus.barrier->transform().setSiblingIndex(home->transform().childCount() - 1);
    engine::ui::UiBuilder ui;
    engine::GameObject& overlay = ui.canvas("DailyPanels", kOverMenu);
    auto* back = menu.menu.getComponent<MenuBackKey>();
    for (engine::GameObject* panel : {missions.panel, popUp.panel, bonus.panel}) {
        if (!panel) continue;
        panel->transform().setParent(&overlay.transform(), false);
        for (PanelNavigator* own : panel->getComponentsInChildren<PanelNavigator>(true))
            engine::GameObject::destroy(own);
        if (back) back->popups.emplace_back(panel);
    }
}

}  // namespace

void Register() {
    static const bool registered = [] {
        MenuScene::AddPanelBuilder(Build);
        return true;
    }();
    (void)registered;
}

}  // namespace game::DailyMenuPanels
