/*
 * Builds the calendar's whole object tree in code and joins it to its components. Build makes a
 * full-screen holder with the manager and day recorder on it, then the menu button with its
 * marker, the hidden calendar panel and the hidden barrier. Card makes one day's entry and returns
 * a DailyRewardsData whose references point into that tree; the manager later switches those
 * objects on and off through them. Clicks travel the other way, from the button listeners to the
 * manager. The references on manager and recorder are filled in at the end of Build, once every
 * object they name exists.
 */
#include "game/daily/DailyBonusPanel.h"

#include <string>

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/daily/DailyBonusManager.h"
#include "game/daily/DailyContent.h"
#include "game/daily/DailyPanelLayout.h"
#include "game/daily/DayRecorder.h"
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

// Seven cards take 7 * 148 + 6 * 14 = 1120 units, which fits the 1180-wide row; widening a card or
// the gap by much pushes the outer cards off the panel.
constexpr float kCardWidth = 148, kCardHeight = 300, kCardGap = 14;

// A soft pulse on an object, started and paused by the calendar.
engine::TweenAnimation& Pulse(GameObject& object, const std::string& id, float scale, bool autoplay) {
    // Each pulse needs its own id, so callers append the day to it. The sparkle passes autoplay as
    // true, while the claim highlight passes false and leaves the start to whoever holds
    // collectrewardAnim.
    auto& tween = object.addComponent<engine::TweenAnimation>();
    tween.id = id;
    tween.kind = engine::TweenAnimationKind::Scale;
    tween.endValue = engine::Vec3(scale, scale, 1);
    tween.duration = 0.6f;
    tween.loops = -1;
    tween.loopType = engine::LoopType::Yoyo;
    tween.ease = engine::Ease::InOutSine;
    tween.ignoreTimeScale = true;
    tween.autoplay = autoplay;
    return tween;
}

// Bicycles have no icon, so they get a sprite drawn in the theme's colours and return early. Of
// the rest, coins get the coin icon and everything else the gem.
void Picture(UiBuilder& ui, Transform& card, const CalendarEntry& entry) {
    const Theme& theme = ui.theme();
    if (entry.type == DailyRewardsType::bikes) {
        Image& bike = ui.image("Picture", card, {120, 120}, {1, 1, 1, 1});
        bike.sprite = RewardPictures::Bicycle(theme.colors.primary, theme.colors.text);
        bike.raycastTarget = false;
        Place(bike, {0, 18});
        return;
    }
    const Icon icon = entry.type == DailyRewardsType::coins ? Icon::Coin : Icon::Gem;
    Place(ui.icon("Picture", card, icon, 84), {0, 22});
}

// Starts from the bicycle caption and replaces it for coins or gems, since a bicycle entry has no
// amount to print. A 250 coin entry reads "250" in gold at heading size; the longer "NEW BICYCLE"
// takes the small size to fit the 136 units left inside the card.
void AmountCaption(UiBuilder& ui, Transform& card, const CalendarEntry& entry) {
    const Theme& theme = ui.theme();
    std::string caption = "NEW BICYCLE";
    Color color = theme.colors.primary;
    if (entry.type == DailyRewardsType::coins) caption = std::to_string(entry.amount), color = theme.colors.gold;
    if (entry.type == DailyRewardsType::gems) caption = std::to_string(entry.amount), color = theme.colors.gem;
    Text& amount = ui.text("Amount", card, caption,
                           entry.type == DailyRewardsType::bikes ? theme.fontSizes.small : theme.fontSizes.heading,
                           {kCardWidth - 12, 50});
    amount.bold = true;
    amount.color = color;
    Place(amount, {0, -54});
}

// Groups the three stars under one node, so that a single tween scales them together and switching
// off the returned object hides them all.
GameObject& Sparkle(UiBuilder& ui, Transform& card, int day) {
    GameObject& sparkle = ui.node("Sparkle", card, {kCardWidth, 150});
    Place(sparkle, {0, 22});
    const Vec2 spots[] = {{-50, 52}, {52, 30}, {-40, -46}};
    const float sizes[] = {26, 20, 16};
    for (int i = 0; i < 3; ++i) Place(ui.icon("Twinkle", sparkle.transform(), Icon::Star, sizes[i]), spots[i]);
    Pulse(sparkle, "DailySparkle" + std::to_string(day), 1.08f, true);
    return sparkle;
}

DailyRewardsData Card(UiBuilder& ui, Transform& row, DailyBonusManager& manager, const CalendarEntry& entry, int day) {
    const Theme& theme = ui.theme();
    DailyRewardsData data;
    data.dailyRewardsType = entry.type;
    data.amount = entry.amount;
    // `day` counts from 0, but dayIndex and the "DAY n" caption count from 1: the first card is
    // node "Day0" with dayIndex 1 and the caption "DAY 1".
    data.dayIndex = day + 1;

    GameObject& slot = ui.node("Day" + std::to_string(day), row, {kCardWidth, kCardHeight});
    // Centres the row on the fourth card: with a step of 162 units, day 0 sits at -486, day 3 at 0
    // and day 6 at 486. The 3 holds only for seven entries.
    Place(slot, {(float(day) - 3) * (kCardWidth + kCardGap), -10});
    Image& glow = ui.image("RewardGlow", slot.transform(), {kCardWidth + 22, kCardHeight + 22},
                           WithAlpha(theme.colors.gold, 0.55f));
    // The glow is 22 units larger than the card each way, so an 11-unit rim shows around it; the
    // radius grows with it to keep the corners parallel.
    glow.cornerRadius = theme.cornerRadius + 10;
    glow.raycastTarget = false;
    data.RewardGlow = &glow.gameObject();
    glow.gameObject().setActive(false);

    Image& card = ui.panel("Card", slot.transform(), {kCardWidth, kCardHeight});
    card.color = theme.colors.panelLight;
    card.bottomColor = theme.colors.panel;
    Picture(ui, card.transform(), entry);
    AmountCaption(ui, card.transform(), entry);
    data.sparklePS = &Sparkle(ui, card.transform(), day);

    Image& tint = ui.image("Tint", card.transform(), {kCardWidth, kCardHeight},
                           WithAlpha(theme.colors.background, 0.62f));
    tint.cornerRadius = theme.cornerRadius;
    // The tint covers the whole card, claim button included, so it must not catch taps.
    tint.raycastTarget = false;
    data.tint = &tint.gameObject();

    Text& status = ui.text("Status", card.transform(), "DAY " + std::to_string(day + 1), theme.fontSizes.body * 0.86f,
                           {kCardWidth - 8, 44});
    status.bold = true;
    status.wrap = false;
    Place(status, {0, 118});
    data.rewardStatusText = &status;

    GameObject& highlight = ui.node("Highlight", card.transform(), {kCardWidth, kCardHeight});
    Button& claim = ui.button("ClaimButton", highlight.transform(), "CLAIM", {128, 56}, ButtonStyle::Success);
    Place(claim, {0, -112});
    // The listener passes the reward type and not the day, so the 100 and the 250 coin entries
    // send the same number. The day has to come from the manager's own state.
    const int kind = int(entry.type);
    // The listener holds a Ref and tests it at click time, so a click that arrives after the
    // manager is gone does nothing.
    const engine::Ref<DailyBonusManager> owner(&manager);
    claim.onClick.addListener([owner, kind] {
        if (owner) owner->OnHighLightButton(kind);
    });
    data.highLightObj = &highlight;
    data.collectrewardAnim = &Pulse(highlight, "DailyCollect" + std::to_string(day), 1.06f, false);
    // Hiding the highlight also hides the claim button inside it, so an entry can be tapped only
    // once its highlight is switched on.
    highlight.setActive(false);
    return data;
}

Image& Marker(UiBuilder& ui, Transform& parent) {
    Image& dot = ui.image("NotificationImg", parent, {34, 34}, ui.theme().colors.danger);
    // Half of the 34-unit side, which turns the square into a circle.
    dot.cornerRadius = 17;
    dot.raycastTarget = false;
    RectTransform& r = UiBuilder::rect(dot.gameObject());
    // Both anchors sit on the parent's top right corner, so the marker stays there whatever size
    // the button has, moved 6 units inwards.
    r.anchorMin = r.anchorMax = {1, 1};
    r.anchoredPosition = {-6, -6};
    Text& mark = ui.text("Mark", dot.transform(), "!", ui.theme().fontSizes.small, {34, 34});
    mark.bold = true;
    return dot;
}

}  // namespace

// The returned pointers only refer to objects inside the tree under `parent`; the caller does not
// own them.
DailyBonusPanel DailyBonusPanel::Build(engine::Transform& parent, const DailyContent& content) {
    UiBuilder ui;
    const Theme& theme = ui.theme();
    DailyBonusPanel out;

    GameObject& holder = ui.node("DailyBonus", parent, {10, 10});
    UiBuilder::rect(holder).stretchToParent();
    // Manager and recorder live on the holder and not on the panel, so hiding the calendar does
    // not deactivate them.
    out.manager = &holder.addComponent<DailyBonusManager>();
    out.recorder = &holder.addComponent<DayRecorder>();

    out.openButton = &DailyPanelLayout::OpenButton(ui, holder.transform(), "DailyBonusButton", "DAILY BONUS",
                                                   ButtonStyle::Primary, Icon::Star, {210, 70});
    out.marker = &Marker(ui, out.openButton->transform()).gameObject();
    out.marker->setActive(false);

    Image& backdrop = ui.image("DailyBonusRewardPanel", holder.transform(), {10, 10}, theme.colors.overlay);
    UiBuilder::rect(backdrop.gameObject()).stretchToParent();
    out.panel = &backdrop.gameObject();
    Image& panel = ui.panel("Calendar", backdrop.transform(), {1180, 560});
    Text& title = ui.text("Title", panel.transform(), "DAILY BONUS", theme.fontSizes.heading, {700, 60});
    title.bold = true;
    Place(title, {0, 236});
    Text& hint = ui.text("Hint", panel.transform(), "Come back every day for a new reward", theme.fontSizes.small,
                         {700, 36});
    hint.color = theme.colors.textDim;
    Place(hint, {0, 192});
    Button& close = ui.button("CloseButton", panel.transform(), "", {64, 64}, ButtonStyle::Secondary, Icon::Close);
    Place(close, {546, 236});

    DailyBonusManager& manager = *out.manager;
    GameObject& row = ui.node("Entries", panel.transform(), {1180, kCardHeight + 30});
    Place(row, {0, -40});
    out.navigator = &backdrop.gameObject().addComponent<PanelNavigator>();
    for (int day = 0; day < int(content.calendar.size()); ++day) {
        manager.rewardDatas.push_back(Card(ui, row.transform(), manager, content.calendar[size_t(day)], day));
        // The row holds nothing but cards, so child(day) is the card made on the line above. The
        // search has to include inactive objects, because the claim button sits under a hidden
        // highlight.
        out.navigator->Add(*row.transform().child(day)->gameObject().getComponentInChildren<Button>(true));
    }
    // Close is added after the claim buttons, which puts it last in the navigator's order, and it
    // also serves as the back button.
    out.navigator->Add(close);
    out.navigator->backButton = &close;
    const engine::Ref<DailyBonusManager> owner(&manager);
    close.onClick.addListener([owner] {
        if (!owner) return;
        // The panel is already hidden when OnCloseButton runs.
        if (owner->dailyBonusRewardPanel) owner->dailyBonusRewardPanel->setActive(false);
        owner->OnCloseButton();
    });
    backdrop.gameObject().setActive(false);

    Image& barrier = ui.image("BarrierPanel", holder.transform(), {10, 10}, Color{0, 0, 0, 0.25f});
    UiBuilder::rect(barrier.gameObject()).stretchToParent();
    barrier.gameObject().setActive(false);
    out.barrier = &barrier.gameObject();

    manager.dailyBonusRewardPanel = out.panel;
    manager.closeButton = &close.gameObject();
    manager.barrierPanel = out.barrier;
    manager.NotificationImg = out.marker;
    out.recorder->dailyRewardPanel = out.panel;
    out.recorder->barrierPanel = out.barrier;
    out.recorder->DBM = &manager;
    out.openButton->onClick.addListener([owner] {
        if (owner) owner->OpenCalendar();
    });
    return out;
}

}  // namespace game
