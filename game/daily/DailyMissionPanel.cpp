/*
 * Builds the missions panel as a tree of UI objects and wires its buttons to the manager component
 * on the backdrop. Build makes the open button, the backdrop and the manager, then calls Slot once
 * per mission. Slot stores pointers to the parts it makes in that slot's MissionUIData, so they
 * can be reached later without searching the tree. Clicks travel the other way: each listener
 * passes its slot number to the manager. The manager gets its pool, icons and colours before the
 * slots are made, and the panel is hidden last.
 */
#include "game/daily/DailyMissionPanel.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/daily/DailyContent.h"
#include "game/daily/DailyMissionManager.h"
#include "game/daily/DailyMissionUIData.h"
#include "game/daily/DailyPanelLayout.h"
#include "game/daily/PanelNavigator.h"
#include "game/daily/RewardPictures.h"

namespace game {

using namespace engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

namespace {

using DailyPanelLayout::Place;
using DailyPanelLayout::WithAlpha;

// Slots are set 150 apart, so a height of 132 leaves a gap of 18 between neighbours.
constexpr float kSlotWidth = 900, kSlotHeight = 132;

// The text starts empty: callers keep the returned reference to style it and to store it for
// filling later.
Text& Caption(UiBuilder& ui, Transform& parent, const char* name, float size, Vec2 box, Vec2 at) {
    Text& t = ui.text(name, parent, "", size, box);
    Place(t, at);
    return t;
}

// Stacks ring, radial fill and badge on one centre. The badge is 86 wide inside a ring of 104, so
// a band of 9 units stays visible around it, and that band is where the radial fill shows.
void TypeBadge(UiBuilder& ui, Transform& slot, MissionUIData& data) {
    const Theme& theme = ui.theme();
    Image& ring = ui.image("TypeRing", slot, {104, 104}, theme.colors.panel);
    ring.cornerRadius = 52;
    Place(ring, {-380, 0});
    Image& fill = ui.image("TypeFill", ring.transform(), {104, 104}, theme.colors.gold);
    fill.cornerRadius = 52;
    fill.filled = true;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = 2;
    data.missionTypeFillImage = &fill;
    Image& badge = ui.image("TypeBadge", ring.transform(), {86, 86}, theme.colors.success);
    badge.cornerRadius = 43;
    data.missionTypeBGImage = &badge;
    Image& icon = ui.image("TypeIcon", badge.transform(), {56, 56}, {1, 1, 1, 1});
    icon.raycastTarget = false;
    data.missionTypeImage = &icon;
}

// The fill has the same size as the bar and is cut by its fill amount rather than resized, so the
// rounded bar behind it shows the part still to be done.
void ProgressBar(UiBuilder& ui, Transform& slot, MissionUIData& data) {
    const Theme& theme = ui.theme();
    Image& bar = ui.image("ProgressBar", slot, {360, 20}, theme.colors.background);
    bar.cornerRadius = 10;
    Place(bar, {-130, -26});
    Image& fill = ui.image("ProgressFill", bar.transform(), {360, 20}, theme.colors.success);
    fill.cornerRadius = 10;
    fill.filled = true;
    data.progressFillImage = &fill;
    Text& progress = Caption(ui, slot, "ProgressText", theme.fontSizes.body, {110, 40}, {118, -26});
    progress.bold = true;
    progress.alignment = TextAlign::MiddleLeft;
    data.progressText = &progress;
}

// Slot k must be the same index everywhere: it sets the position, the entry in the manager's
// claimBtn and the number the listeners send. The returned component goes into missionUIDatas at
// k.
DailyMissionUIData& Slot(UiBuilder& ui, Transform& list, DailyMissionManager& manager, int k,
                         PanelNavigator& navigator) {
    const Theme& theme = ui.theme();
    Image& bg = ui.panel("Mission" + std::to_string(k), list, {kSlotWidth, kSlotHeight});
    // Slots 0, 1 and 2 sit at y 150, 0 and -150 within the list.
    Place(bg, {0, 150 - 150.0f * float(k)});
    auto& slot = bg.gameObject().addComponent<DailyMissionUIData>();
    MissionUIData& data = slot.missionData;
    data.bgImage = &bg;
    TypeBadge(ui, bg.transform(), data);
    Text& info = Caption(ui, bg.transform(), "MissionInfo", theme.fontSizes.body, {520, 44}, {-50, 24});
    info.bold = true;
    info.alignment = TextAlign::MiddleLeft;
    data.missionInfoText = &info;
    ProgressBar(ui, bg.transform(), data);

    Place(ui.icon("Coin", bg.transform(), Icon::Coin, 40), {190, 0});
    Text& reward = Caption(ui, bg.transform(), "RewardText", theme.fontSizes.body, {70, 44}, {250, 0});
    reward.bold = true;
    reward.color = theme.colors.gold;
    reward.alignment = TextAlign::MiddleLeft;
    data.rewardCoinCountText = &reward;

    Button& skip = ui.button("SkipButton", bg.transform(), "SKIP", {150, 60}, ButtonStyle::Secondary, Icon::Play);
    Place(skip, {362, 0});
    data.SkipADBtn = &skip.gameObject();
    Text& done = Caption(ui, bg.transform(), "Completed", theme.fontSizes.small, {170, 30}, {362, 40});
    done.bold = true;
    done.wrap = false;
    done.color = theme.colors.success;
    done.setText("COMPLETED");
    data.completedObj = &done.gameObject();
    // The completed label and the claim button share the skip button's column and overlap its
    // place, so both begin hidden and a new slot offers just the skip.
    done.gameObject().setActive(false);
    Button& claim = ui.button("ClaimButton", bg.transform(), "CLAIM", {150, 56}, ButtonStyle::Success);
    Place(claim, {362, -16});
    data.claimBtn = &claim;
    // The manager keeps the claim button's game object, to show or hide it, while the slot data
    // keeps the Button itself.
    manager.claimBtn[size_t(k)] = &claim.gameObject();
    claim.gameObject().setActive(false);

    // The listeners outlive this call, so they hold a Ref and test it before use, and take k by
    // value.
    const engine::Ref<DailyMissionManager> owner(&manager);
    skip.onClick.addListener([owner, k] {
        if (owner) owner->OnAdWatched(k);
    });
    // The button is hidden before checkClaimActive runs, so that check meets the state left after
    // this claim. The button's own Ref is tested again because the manager's calls come first.
    claim.onClick.addListener([owner, k, button = engine::Ref<GameObject>(&claim.gameObject())] {
        if (!owner) return;
        owner->TestClass(k);
        owner->ClaimButtonIndex(k);
        if (button) button->setActive(false);
        owner->checkClaimActive();
    });
    navigator.Add(skip);
    navigator.Add(claim);
    return slot;
}

}  // namespace

// The returned pointers refer to objects placed under parent and don't own them. The missions are
// copied out of content, and no listener keeps a reference to it.
DailyMissionPanel DailyMissionPanel::Build(engine::Transform& parent, const DailyContent& content) {
    UiBuilder ui;
    const Theme& theme = ui.theme();
    DailyMissionPanel out;

    out.openButton = &DailyPanelLayout::OpenButton(ui, parent, "DailyMissionsButton", "MISSIONS",
                                                   ButtonStyle::Secondary, Icon::Flag, {210, 160});
    Image& badge = ui.image("NotifyImg", out.openButton->transform(), {34, 34}, theme.colors.danger);
    badge.cornerRadius = 17;
    badge.raycastTarget = false;
    // Equal minimum and maximum anchors pin the badge to one corner of the button at its fixed
    // size, moved 6 units inwards on both axes, so it follows the button wherever the menu puts
    // it.
    RectTransform& badgeRect = UiBuilder::rect(badge.gameObject());
    badgeRect.anchorMin = badgeRect.anchorMax = {1, 1};
    badgeRect.anchoredPosition = {-6, -6};
    ui.text("Mark", badge.transform(), "!", theme.fontSizes.small, {34, 34}).bold = true;
    badge.gameObject().setActive(false);

    Image& backdrop = ui.image("DailyMissionPanel", parent, {10, 10}, theme.colors.overlay);
    UiBuilder::rect(backdrop.gameObject()).stretchToParent();
    out.panel = &backdrop.gameObject();
    Image& panel = ui.panel("Missions", backdrop.transform(), {980, 600});
    Text& title = ui.text("Title", panel.transform(), "DAILY MISSIONS", theme.fontSizes.heading, {700, 60});
    title.bold = true;
    Place(title, {0, 250});
    Button& close = ui.button("CloseButton", panel.transform(), "", {64, 64}, ButtonStyle::Secondary, Icon::Close);
    Place(close, {436, 250});
    out.closeButton = &close;

    out.navigator = &backdrop.gameObject().addComponent<PanelNavigator>();
    out.manager = &backdrop.gameObject().addComponent<DailyMissionManager>();
    DailyMissionManager& manager = *out.manager;
    manager.OGMissionsDatas = content.missions;
    // The order matters, as the list is indexed by mission type: moving an entry gives its picture
    // to another type.
    manager.typeIcons = {IconFactory::sprite(Icon::Flag), IconFactory::sprite(Icon::Restart),
                         RewardPictures::Heart(theme.colors.text)};
    manager.whiteBG = theme.colors.panelLight;
    manager.greyBG = Color{0.30f, 0.32f, 0.37f, 1};
    manager.typeGreenBG = theme.colors.success;
    manager.typeBlackBG = Color{0.08f, 0.09f, 0.12f, 1};
    manager.notifyImg = &badge.gameObject();
    GameObject& list = ui.node("Slots", panel.transform(), {kSlotWidth, 450});
    Place(list, {0, -40});
    // The navigator receives skip and claim slot by slot, and the close button after them all.
    for (int k = 0; k < DailyMissionManager::kSlots; ++k)
        manager.missionUIDatas[size_t(k)] = &Slot(ui, list.transform(), manager, k, *out.navigator);
    out.navigator->Add(close);
    out.navigator->backButton = &close;

    // The open button hangs under parent, not under the backdrop, so it stays usable while the
    // panel is inactive.
    const engine::Ref<GameObject> shown(out.panel);
    close.onClick.addListener([shown] {
        if (shown) shown->setActive(false);
    });
    out.openButton->onClick.addListener([shown] {
        if (shown) shown->setActive(true);
    });
    backdrop.gameObject().setActive(false);
    return out;
}

}  // namespace game
