/*
 * Builds the upgrade card of the garage and wires it to an UpgradePanel. Build makes the hidden
 * panel, adds the controller, hands it the prices and colours, and then calls BuildRow once per
 * row; BuildRow creates the widgets and stores them in the controller's arrays under the row's
 * number. Captions and boost labels start empty, since UpgradePanel::Redraw writes them. The
 * returned Built carries the panel, the controller, the back button and the no-coins pop-up; the
 * back button gets no listener here, so that is left to the caller.
 */
#include "game/garage/UpgradeScreen.h"

#include <string>

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/garage/AdLoadingIndicator.h"
#include "game/garage/GarageContent.h"
#include "game/garage/PulseOnScreen.h"
#include "game/garage/ShopScreen.h"
#include "game/garage/UpgradePanel.h"

namespace game::UpgradeScreen {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ButtonStyle;
using engine::ui::Icon;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAlign;
using engine::ui::UiBuilder;

// Height kept free at the top of the screen; the card hangs 12 below it.
constexpr float kBarHeight = 84;
constexpr float kRowHeight = 104;

void BuildRow(UiBuilder& ui, Transform& card, int row, UpgradePanel& panel, Icon icon, const std::string& hint) {
    const auto& theme = ui.theme();
    const std::string names[] = {"Speed", "Jump", "Coin"};
    Image& strip = ui.image(names[row] + "Row", card, {512, kRowHeight - 12}, theme.colors.panelLight);
    strip.cornerRadius = 16;
    strip.raycastTarget = false;
    // Rows hang 104 apart under the title: tops at -78, -182 and -286, and the 92-high strips
    // leave gaps of 12.
    UiBuilder::place(strip.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -78 - float(row) * kRowHeight});
    Transform& s = strip.transform();
    Image& badge = ui.image("IconBadge", s, {56, 56}, Color{0.06f, 0.08f, 0.12f, 0.8f});
    badge.cornerRadius = 28;
    badge.raycastTarget = false;
    UiBuilder::place(badge.gameObject(), {0, 0.5f}, {0, 0.5f}, {12, 0});
    UiBuilder::place(ui.icon("Icon", badge.transform(), icon, 36).gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    Text& label = ui.label("Label", s, "", theme.fontSizes.small - 2, {230, 34});
    label.bold = true;
    label.wrap = false;
    UiBuilder::place(label.gameObject(), {0, 0.5f}, {0, 0.5f}, {80, 13});
    Text& detail = ui.label("Hint", s, hint, theme.fontSizes.small - 4, {230, 26});
    detail.color = theme.colors.textDim;
    detail.wrap = false;
    UiBuilder::place(detail.gameObject(), {0, 0.5f}, {0, 0.5f}, {80, -17});

    Button& button = ui.button(names[row] + "UpgradeButton", s, "", {184, 62}, ButtonStyle::Primary);
    UiBuilder::place(button.gameObject(), {1, 0.5f}, {1, 0.5f}, {-14, 0});
    Image* face = button.getComponent<Image>();
    Transform& b = button.transform();
    GameObject& holder = ui.node("Holder", b, {184, 50});
    auto& layout = holder.addComponent<engine::ui::HorizontalLayoutGroup>();
    layout.spacing = 4;
    layout.childAlignment = TextAlign::MiddleCenter;
    // The coin sits in a holder of its own, and that holder is what takes a place in the row, so
    // UpgradePanel switches both. With a price shown, coin 24, caption 128, arrow 20 and two gaps
    // of 4 take 180 of the 184.
    GameObject& priceHolder = ui.node("PriceHolder", holder.transform(), {24, 24});
    Image& coin = ui.icon("CoinIcon", priceHolder.transform(), Icon::Coin, 24);
    Image& advert = ui.icon("ADIcon", holder.transform(), Icon::Play, 26);
    Text& caption = ui.label("Caption", holder.transform(), "", 15, {128, 44}, TextAlign::MiddleCenter);
    caption.bold = true;
    caption.wrap = false;
    Image& arrow = ui.icon("Upgradeicon2", holder.transform(), Icon::ArrowUp, 20);
    // A child of the button, not of the holder, so it stays out of the row; its centre is pinned
    // near the button's top right corner.
    GameObject& marker = ui.node("FreeMarker", b, {66, 24});
    UiBuilder::place(marker, {1, 1}, {0.5f, 0.5f}, {-14, -2});
    Image& ribbon = ui.image("Ribbon", marker.transform(), {66, 24}, theme.colors.gold);
    ribbon.cornerRadius = 12;
    ribbon.raycastTarget = false;
    Text& free = ui.label("Free", ribbon.transform(), "FREE", 14, {54, 22}, TextAlign::MiddleCenter);
    free.bold = true;
    free.color = Color{0.12f, 0.08f, 0.02f, 1};
    // Clear of the star at the ribbon's left end.
    UiBuilder::place(free.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {5, 0});
    Image& star = ui.icon("Upgradeicon1", marker.transform(), Icon::Star, 18);
    UiBuilder::place(star.gameObject(), {0, 0.5f}, {0.5f, 0.5f}, {0, 0});

    // Pulses while the level is free to take.
    auto& pulse = button.gameObject().addComponent<engine::TweenAnimation>();
    // ScaleTween looks the pulse up by this id; with another one Redraw would find nothing to play
    // or stop.
    pulse.id = "Scale";
    pulse.kind = engine::TweenAnimationKind::Scale;
    pulse.endValue = engine::Vec3(1.06f);
    pulse.duration = 0.6f;
    // Endless yoyo: 0.6 s up to 1.06 and 0.6 s back, until Redraw kills it at a priced level.
    pulse.loops = -1;
    pulse.loopType = engine::LoopType::Yoyo;
    pulse.ignoreTimeScale = true;
    pulse.autoplay = false;
    button.gameObject().addComponent<PulseOnScreen>();

    // Covers the whole button once stretched; it stays hidden until AskAdvert shows it.
    Image& loading = ui.image("Adloading", b, Vec2(0), Color{0.06f, 0.08f, 0.12f, 0.75f});
    UiBuilder::rect(loading.gameObject()).stretchToParent();
    loading.cornerRadius = 22;
    ui.label("Wait", loading.transform(), "LOADING", theme.fontSizes.small - 2, {160, 40}, TextAlign::MiddleCenter);
    loading.gameObject().addComponent<AdLoadingIndicator>();
    loading.gameObject().setActive(false);

    const size_t r = size_t(row);
    panel.UpgradeButtons[r] = face;
    panel.CoinIcon[r] = &coin.gameObject();
    panel.ADIcon[r] = &advert.gameObject();
    panel.Upgradeicon1[r] = &star.gameObject();
    panel.Upgradeicon2[r] = &arrow.gameObject();
    panel.captionHolders[r] = &layout;
    panel.Adloading[r] = &loading.gameObject();
    auto& texts = row == UpgradePanel::Speed  ? panel.SpeedBoostText
                  : row == UpgradePanel::Jump ? panel.JumpBoostText
                                              : panel.CoinUpgradesText;
    // The order matters: Redraw writes the button's caption to [0] and the boost label to [1].
    texts = {&caption, &label};
    // The listener holds a Ref and checks it, so a click after the controller is gone does
    // nothing.
    engine::Ref<UpgradePanel> p = &panel;
    button.onClick.addListener([p, row] {
        if (!p) return;
        if (row == UpgradePanel::Speed) p->SpeedUpgrades();
        else if (row == UpgradePanel::Jump) p->JumpUpgrades();
        else p->CoinUpgrades();
    });
}

}  // namespace

Built Build(UiBuilder& ui, Transform& canvas, const GarageContent& content) {
    const auto& theme = ui.theme();
    Built built;
    GameObject& panel = ui.node("UpgradePanel", canvas, Vec2(0));
    UiBuilder::rect(panel).stretchToParent();
    panel.setActive(false);
    built.panel = &panel;
    // 476 high: 78 for the title, three rows of 104 and 86 for the back button, which is 54 high
    // and sits 18 above the edge.
    Image& card = ui.panel("UpgradeCard", panel.transform(), {560, 78 + 3 * kRowHeight + 86});
    UiBuilder::place(card.gameObject(), {1, 1}, {1, 1}, {-32, -(kBarHeight + 12)});
    Transform& c = card.transform();
    Text& title = ui.label("Title", c, "UPGRADES", theme.fontSizes.heading, {400, 50});
    title.bold = true;
    UiBuilder::place(title.gameObject(), {0, 1}, {0, 1}, {24, -16});

    auto& upgrades = panel.addComponent<UpgradePanel>();
    // start() draws the rows from these lists, so they have to be filled before it runs. The
    // length of a list sets the row's top level.
    upgrades.SpeedBoostPrice = content.speedPrices;
    upgrades.JumpBoostPrice = content.jumpPrices;
    upgrades.CoinUpgradesPrice = content.coinPrices;
    // Redraw picks entries 1 to 3, so entry 0 only keeps the numbering: primary up to level 4,
    // pinkish red at 5 and 6, purple at 7 and 8.
    upgrades.buttonsBackgrounds = {theme.colors.primary, theme.colors.primary, Color{0.93f, 0.33f, 0.42f, 1},
                                   Color{0.62f, 0.38f, 0.96f, 1}};
    upgrades.ADBackground = theme.colors.success;
    upgrades.MaxBackground = theme.colors.disabled;
    BuildRow(ui, c, UpgradePanel::Speed, upgrades, Icon::Nitro, "Higher top speed");
    BuildRow(ui, c, UpgradePanel::Jump, upgrades, Icon::ArrowUp, "Stronger bunny hops");
    BuildRow(ui, c, UpgradePanel::Coin, upgrades, Icon::Coin, "More coins per pickup");
    built.controller = &upgrades;

    Button& back = ui.button("UpgradeBack", c, "BACK TO GARAGE", {320, 54}, ButtonStyle::Secondary);
    UiBuilder::place(back.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 18});
    // The caption is a child of the button, so its size is set by walking the direct children for
    // a Text.
    for (int i = 0; i < back.transform().childCount(); ++i)
        if (auto* t = back.transform().child(i)->gameObject().getComponent<Text>()) t->fontSize = 24;
    built.back = &back;

    const ShopScreen::Popup popup = ShopScreen::BuildPopup(
        ui, "NoCoinsPopup", "Not enough coins", "Win races and pick up coins to raise this upgrade.", "OK", Icon::Coin);
    engine::Ref<GameObject> shown = popup.canvas;
    // Both buttons just hide the pop-up, so Buy can show the same one again for any row.
    for (Button* b : {popup.close, popup.action})
        b->onClick.addListener([shown] {
            if (shown) shown->setActive(false);
        });
    upgrades.NoCoinsPopup = popup.canvas;
    built.popup = popup.canvas;
    return built;
}

}  // namespace game::UpgradeScreen
