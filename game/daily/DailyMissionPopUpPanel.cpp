/*
 * Builds the challenges pop-up and connects its buttons to the component that holds the missions.
 * Build prepares the pool, pictures and colours, then Slot makes each row and hands its parts to
 * the pop-up, some by reference and some by their position among the row's children. Every action
 * that can change what is paid ends in a shared refresh closure, which enables the new-missions
 * button only when all three rewards are paid. The backdrop is switched off before the pop-up
 * component is added, so drawing waits until the first opening.
 */
#include "game/daily/DailyMissionPopUpPanel.h"

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/RewardedAdController.h"
#include "game/daily/DailyContent.h"
#include "game/daily/DailyMissionPopUp.h"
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

// Rows are set 136 apart, so a height of 120 leaves a gap of 16.
constexpr float kSlotWidth = 760, kSlotHeight = 120;

// All three on offer are complete and paid: time for new ones.
bool AllPaid(const DailyMissionPopUp& popUp) {
    for (int i = 0; i < DailyMissionPopUp::kSlots; ++i) {
        const int m = popUp.temprand[size_t(i)];
        // The range is tested first, so the pool is never read with a bad index; such a slot
        // counts as unpaid and keeps the answer false.
        if (m < 0 || m >= int(popUp.missionDatas.size()) || !popUp.missionDatas[size_t(m)].isRewardCollected)
            return false;
    }
    return true;
}

// The slot's children are made in the order the pop-up finds them by position.
void Slot(UiBuilder& ui, Transform& list, DailyMissionPopUp& popUp, int i, PanelNavigator& navigator,
          const std::function<void()>& refresh) {
    // The passed refresh is a temporary made for this call, so the listeners below must copy it
    // and not hold a reference.
    const Theme& theme = ui.theme();
    GameObject& slot = ui.node("Slot" + std::to_string(i), list, {kSlotWidth, kSlotHeight});
    // Rows 0, 1 and 2 sit at y 140, 4 and -132.
    Place(slot, {0, 140 - 136.0f * float(i)});
    popUp.dailymissions[size_t(i)] = &slot;

    Image& background = ui.image("Background", slot.transform(), {kSlotWidth, kSlotHeight}, {1, 1, 1, 1});
    background.sprite = {};
    background.cornerRadius = theme.cornerRadius;
    background.bottomColor = Color{0.86f, 0.88f, 0.92f, 1};
    Image& frame = ui.image("Frame", slot.transform(), {92, 92}, popUp.MissionBlackBG);
    frame.cornerRadius = 46;
    Place(frame, {-318, 0});
    // A child of the frame, not of the slot, so it takes no position of its own in the slot's
    // order.
    Image& icon = ui.image("TypeIcon", frame.transform(), {56, 56}, {1, 1, 1, 1});
    icon.raycastTarget = false;
    popUp.MissionImage[size_t(i)] = &icon;

    Text& reward = ui.text("Reward", slot.transform(), "", theme.fontSizes.body, {80, 44});
    reward.bold = true;
    reward.color = Color{0.78f, 0.50f, 0.04f, 1};
    reward.alignment = TextAlign::MiddleLeft;
    Place(reward, {200, 0});
    // The coin hangs under the reward text for the same reason: directly under the slot it would
    // push the description from position 3 to 4.
    Place(ui.icon("Coin", reward.transform(), Icon::Coin, 36), {-62, 0});
    Text& description = ui.text("Description", slot.transform(), "", theme.fontSizes.body, {430, 44});
    description.bold = true;
    description.color = theme.colors.background;
    description.alignment = TextAlign::MiddleLeft;
    Place(description, {-40, 22});

    // Takes position 4, for which the pop-up has no constant. Its bar, fills and count are reached
    // through the references stored here instead, but the node must stay, or skip and done would
    // move up by one.
    GameObject& progress = ui.node("Progress", slot.transform(), {430, 30});
    Place(progress, {-40, -26});
    Image& bar = ui.image("Bar", progress.transform(), {330, 18}, Color{0.75f, 0.78f, 0.84f, 1});
    bar.cornerRadius = 9;
    Place(bar, {-50, 0});
    Image& fill = ui.image("Fill", bar.transform(), {330, 18}, theme.colors.success);
    fill.cornerRadius = 9;
    fill.filled = true;
    popUp.ProgressFillAmount[size_t(i)] = &fill;
    // A pale second fill behind the count, driven by the same fraction as the bar. At a quarter of
    // full opacity the dark digits on it stay readable.
    Image& textFill = ui.image("TextFill", progress.transform(), {80, 30}, WithAlpha(theme.colors.success, 0.25f));
    textFill.cornerRadius = 8;
    textFill.filled = true;
    Place(textFill, {170, 0});
    popUp.TextProgressFill[size_t(i)] = &textFill;
    Text& count = ui.text("Count", textFill.transform(), "", theme.fontSizes.small, {80, 30});
    count.bold = true;
    count.color = theme.colors.background;
    popUp.MissionProgressText[size_t(i)] = &count;

    // Skip at position 5 and done at position 6 share one place in the row; the pop-up shows one
    // and hides the other, so done starts hidden.
    Button& skip = ui.button("SkipButton", slot.transform(), "SKIP", {140, 56}, ButtonStyle::Primary, Icon::Play);
    Place(skip, {308, 0});
    Text& done = ui.text("Done", slot.transform(), "DONE", theme.fontSizes.body, {130, 56});
    done.bold = true;
    done.color = Color{0.10f, 0.55f, 0.30f, 1};
    Place(done, {306, 0});
    done.gameObject().setActive(false);

    const engine::Ref<DailyMissionPopUp> owner(&popUp);
    skip.onClick.addListener([owner, i, refresh] {
        // Without an advert controller a click does nothing, and the mission isn't skipped.
        if (!owner || !RewardedAdController::instance) return;
        // The skip happens in the callback and not on the click. The pop-up may be gone by the
        // time it runs, so owner is tested again. Refresh follows because this payment may be the
        // last one outstanding.
        RewardedAdController::instance->ShowAd([owner, i, refresh] {
            if (!owner) return;
            owner->SkipMission(i);
            refresh();
        });
    });
    navigator.Add(skip);
}

}  // namespace

// The returned pointers don't own their objects, which live under parent. The open button is
// placed beside the backdrop, not inside it, so it still works while the pop-up is inactive.
DailyMissionPopUpPanel DailyMissionPopUpPanel::Build(engine::Transform& parent, const DailyContent& content) {
    UiBuilder ui;
    const Theme& theme = ui.theme();
    DailyMissionPopUpPanel out;

    out.openButton = &DailyPanelLayout::OpenButton(ui, parent, "ChallengesButton", "CHALLENGES", ButtonStyle::Secondary,
                                                   Icon::Star, {210, 250});

    Image& backdrop = ui.image("DailyMissionPopUp", parent, {10, 10}, theme.colors.overlay);
    UiBuilder::rect(backdrop.gameObject()).stretchToParent();
    out.panel = &backdrop.gameObject();
    backdrop.gameObject().setActive(false);  // the pop-up draws itself each time it opens

    Image& panel = ui.panel("Challenges", backdrop.transform(), {840, 620});
    Text& title = ui.text("Title", panel.transform(), "TODAY'S CHALLENGES", theme.fontSizes.heading, {640, 60});
    title.bold = true;
    Place(title, {0, 262});
    Button& close = ui.button("CloseButton", panel.transform(), "", {64, 64}, ButtonStyle::Secondary, Icon::Close);
    Place(close, {370, 262});

    out.navigator = &backdrop.gameObject().addComponent<PanelNavigator>();
    out.popUp = &backdrop.gameObject().addComponent<DailyMissionPopUp>();
    DailyMissionPopUp& popUp = *out.popUp;
    // A copy of the pool, so progress and paid marks change here and not in content.
    popUp.missionDatas = content.popUpMissions;
    // Indexed by MissionTypeInt, so the order of these three must match the mission types.
    popUp.MissionTypeImage = {IconFactory::sprite(Icon::Flag), IconFactory::sprite(Icon::Restart),
                              RewardPictures::Heart(theme.colors.text)};
    // PopUpOpen resizes each icon to its picture's size; setting 56 here keeps the icons at the
    // size Slot gives them.
    for (auto& picture : popUp.MissionTypeImage) picture.size = {56, 56};
    popUp.MissionCompletedBG = theme.colors.success;
    // Set before the slots are built, because Slot reads this colour for each frame.
    popUp.MissionBlackBG = Color{0.08f, 0.09f, 0.12f, 1};

    GameObject& list = ui.node("Slots", panel.transform(), {kSlotWidth, 420});
    Place(list, {0, 0});
    Button* collect = &ui.button("CollectButton", panel.transform(), "COLLECT", {240, 64}, ButtonStyle::Success,
                                 Icon::Coin);
    Place(*collect, {-130, -252});
    Button* fresh = &ui.button("NewMissionsButton", panel.transform(), "NEW", {200, 64}, ButtonStyle::Primary);
    Place(*fresh, {130, -252});
    out.collectButton = collect;
    out.newMissionsButton = fresh;

    const engine::Ref<DailyMissionPopUp> owner(&popUp);
    const engine::Ref<Button> freshRef(fresh);
    // Shared by the slots and three of the buttons. It captures Refs by value, since it lives on
    // in listeners after Build returns.
    const auto refresh = [owner, freshRef] {
        if (owner && freshRef) freshRef->setInteractable(AllPaid(*owner));
    };
    for (int i = 0; i < DailyMissionPopUp::kSlots; ++i) Slot(ui, list.transform(), popUp, i, *out.navigator, refresh);
    collect->onClick.addListener([owner, refresh] {
        if (!owner) return;
        // The second argument has no effect here: without a skip, GrantReward goes through all the
        // slots.
        owner->GrantReward(false, 0);
        refresh();
    });
    fresh->onClick.addListener([owner, refresh] {
        if (!owner) return;
        // The order counts: ShuffleList picks new missions and clears the paid marks, PopUpOpen
        // draws them, and refresh then disables this button again until the new three are paid.
        owner->ShuffleList();
        owner->PopUpOpen();
        refresh();
    });
    // Added after the rows' skip buttons, so the navigator gets the controls from top to bottom,
    // with close at the end and also as its back button.
    out.navigator->Add(*collect);
    out.navigator->Add(*fresh);
    out.navigator->Add(close);
    out.navigator->backButton = &close;

    const engine::Ref<GameObject> shown(out.panel);
    close.onClick.addListener([shown] {
        if (shown) shown->setActive(false);
    });
    out.openButton->onClick.addListener([shown, refresh] {
        if (!shown) return;
        // Activating first lets onEnable load the chosen missions and their paid marks; refreshing
        // before that would judge the button by old values of temprand.
        shown->setActive(true);
        refresh();
    });
    return out;
}

}  // namespace game
