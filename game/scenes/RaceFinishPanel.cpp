/*
 * Builds the panel shown when a race ends and gives its changing parts to the `GameplayUIManager`,
 * which fills and shows them later. `Build` lays an overlay over the canvas with a card on it,
 * then adds the heading, the place and stars, the rewards, the buttons and the balances. The map
 * pictures and names go to a `MissionFinishScript` on the card instead. The balances are the one
 * part that updates itself, by listening to `GameData::balanceChanged`. The whole panel is left
 * hidden.
 */
#include "game/scenes/RaceFinishPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frontend/EnvironmentPictures.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/MissionFinishScript.h"
#include "game/scenes/OnScreenControls.h"
#include "game/state/GameData.h"

namespace game::RaceFinishPanel {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Icon;
using engine::ui::UiBuilder;
using OnScreenControls::Place;

namespace {

// Anchor points with y upward, so 1 is the top edge. Offsets from `kTop` go down the card as
// negative numbers.
const Vec2 kTop{0.5f, 1}, kCentre{0.5f, 0.5f}, kLeft{0, 0.5f}, kRight{1, 0.5f};
constexpr Vec2 kCard{1000, 600};
constexpr float kBand = 150;  // the heading's height
// Column centres measured from the card's middle. The left column, 420 wide, covers -465 to -45
// and the right one, 440 wide, 15 to 455, so both fit in the card's -500 to 500.
constexpr float kLeftColumn = -255, kRightColumn = 235;

// Hangs the text from the middle of its parent's top edge; `at` is the centre of the box, not its
// corner.
engine::ui::Text& Label(UiBuilder& ui, engine::Transform& parent, const std::string& name, const std::string& caption,
                        float size, Vec2 box, Vec2 at, bool bold = false) {
    engine::ui::Text& text = ui.text(name, parent, caption, size, box);
    text.bold = bold;
    Place(text.gameObject(), kTop, at);
    return text;
}

// The map's picture across the top of the card, darkened toward its foot so the names read.
void Heading(UiBuilder& ui, GameplayUIManager& hud, GameObject& card) {
    engine::Transform& c = card.transform();
    auto& script = card.addComponent<MissionFinishScript>();
    // Both lists are filled in map order, so entry n is the picture of map n in each. Keep them
    // the same length.
    for (int map = 0; map < GameData::totalMaps; ++map) {
        script.MapBgSprites.push_back(EnvironmentPictures::For(map));
        script.CurrentMapSprites.push_back(script.MapBgSprites.back());
    }
    engine::ui::Image& picture = ui.image("MapBgImage", c, Vec2(kCard.x, kBand), {1, 1, 1, 1});
    // Uses the theme's corner radius, as the shade over it does, so that the shade does not stick
    // out at the corners.
    picture.cornerRadius = ui.theme().cornerRadius;
    picture.raycastTarget = false;
    // Offsets place centres, so half the height down puts the top edge exactly on the card's top.
    Place(picture.gameObject(), kTop, {0, -kBand / 2});
    engine::ui::Image& shade = ui.image("HeadingShade", picture.transform(), Vec2(kCard.x, kBand), {0, 0, 0, 0.15f});
    shade.color = Color{0, 0, 0, 0.3f};
    // A second colour makes the fill a gradient, from 30% black at the top to 78% at the foot.
    shade.bottomColor = Color{0, 0, 0, 0.78f};
    shade.cornerRadius = ui.theme().cornerRadius;
    shade.raycastTarget = false;
    engine::ui::Image& thumb = ui.image("CurrentMapImage", picture.transform(), Vec2(150, 96), {1, 1, 1, 1});
    thumb.cornerRadius = 12;
    thumb.shadowSize = 8;
    thumb.raycastTarget = false;
    Place(thumb.gameObject(), kLeft, {100, 0});
    // A light plate, so the map's colour reads over any picture.
    engine::ui::Image& plate = ui.image("MapNamePlate", picture.transform(), Vec2(440, 64), {1, 1, 1, 0.92f});
    plate.cornerRadius = 32;
    plate.shadowSize = 8;
    plate.raycastTarget = false;
    Place(plate.gameObject(), kTop, {0, -50});
    // Shares the plate's centre and is made after it, so the text lies on top. The empty captions
    // here are filled through the script's pointers.
    engine::ui::Text& name = Label(ui, picture.transform(), "CurrentMap", "", 46, Vec2(420, 60), {0, -50}, true);
    engine::ui::Text& level = Label(ui, picture.transform(), "CurrentLevel", "", 30, Vec2(600, 40), {0, -106});
    script.MapBgImage = &picture;
    script.CurrentMapImage = &thumb;
    script.CurrentMap = &name;
    script.CurrentLevel = &level;

    // The player's stars over all missions, at the heading's right.
    engine::ui::Image& stars = ui.image("StarsPill", picture.transform(), Vec2(140, 56), OnScreenControls::kFace);
    stars.cornerRadius = 28;
    stars.raycastTarget = false;
    Place(stars.gameObject(), kRight, {-100, 0});
    engine::ui::Image& star = ui.icon("StarsIcon", stars.transform(), Icon::Star, 40, ui.theme().colors.gold);
    star.raycastTarget = false;
    Place(star.gameObject(), kLeft, {30, 0});
    engine::ui::Text& total = ui.text("StarText1", stars.transform(), "0", 32, Vec2(80, 44));
    total.bold = true;
    total.alignment = engine::ui::TextAlign::MiddleLeft;
    Place(total.gameObject(), kLeft, {96, 0});
    hud.StarText1 = &total;
}

// The winner's or loser's banner, the place and the three stars (entry 2 at the left lights first).
void PlaceAndStars(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& c) {
    const auto& colours = ui.theme().colors;
    // Both banners take the same place and start hidden. The HUD must show only one of them, or
    // the texts overlap.
    GameObject& victory = ui.node("VictoryElements", c, Vec2(420, 60));
    Place(victory, kTop, {kLeftColumn, -kBand - 52});
    engine::ui::Text& won = ui.text("VictoryText", victory.transform(), "VICTORY!", 48, Vec2(420, 60));
    won.bold = true;
    won.color = colours.gold;
    GameObject& failed = ui.node("FailedElements", c, Vec2(420, 60));
    Place(failed, kTop, {kLeftColumn, -kBand - 52});
    engine::ui::Text& lost = ui.text("FailedText", failed.transform(), "RACE OVER", 48, Vec2(420, 60));
    lost.bold = true;
    lost.color = colours.danger;
    victory.setActive(false);
    failed.setActive(false);
    hud.VictoryElements = &victory;
    hud.FailedElements = &failed;

    engine::ui::Text& rank = Label(ui, c, "finishRankText", "", 64, Vec2(420, 84), {kLeftColumn, -kBand - 128}, true);
    hud.finishRankText = &rank;
    for (int i = 0; i < 3; ++i) {
        // Counts from right to left: entries 0, 1 and 2 land at x = -145, -255 and -365.
        const float x = kLeftColumn + float(1 - i) * 110;
        // The dark socket stays visible under the gold star, so a star that was not earned shows
        // as an empty place. Only the gold one is given to the HUD to switch on.
        engine::ui::Image& socket = ui.icon("StarSocket" + std::to_string(i), c, Icon::Star, 96, {0, 0, 0, 0.35f});
        socket.raycastTarget = false;
        Place(socket.gameObject(), kTop, {x, -kBand - 250});
        engine::ui::Image& star = ui.icon("missionStar" + std::to_string(i), c, Icon::Star, 96, colours.gold);
        star.raycastTarget = false;
        Place(star.gameObject(), kTop, {x, -kBand - 250});
        star.gameObject().setActive(false);
        hud.missionStars[size_t(i)] = &star.gameObject();
    }
}

// A reward line: its icon, what it is, and the number the HUD writes.
engine::ui::Text& RewardRow(UiBuilder& ui, engine::Transform& c, int index, Icon icon, const Color& tint,
                            const char* what, float y) {
    const std::string row = "RewardRow" + std::to_string(index);
    engine::ui::Image& back = ui.image(row, c, Vec2(440, 50), OnScreenControls::kFace);
    back.cornerRadius = 14;
    back.raycastTarget = false;
    Place(back.gameObject(), kTop, {kRightColumn, y});
    engine::ui::Image& picture = ui.icon(row + "Icon", back.transform(), icon, 34, tint);
    picture.raycastTarget = false;
    Place(picture.gameObject(), kLeft, {28, 0});
    engine::ui::Text& label = ui.text(row + "Label", back.transform(), what, 24, Vec2(260, 40));
    label.color = ui.theme().colors.textDim;
    label.alignment = engine::ui::TextAlign::MiddleLeft;
    Place(label.gameObject(), kLeft, {190, 0});
    engine::ui::Text& value = ui.text("rewardsText" + std::to_string(index), back.transform(), " 0", 30, Vec2(120, 40));
    value.bold = true;
    value.alignment = engine::ui::TextAlign::MiddleRight;
    Place(value.gameObject(), kRight, {-76, 0});
    return value;
}

void Rewards(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& c) {
    const auto& colours = ui.theme().colors;
    // The position in `rewardsText` decides which amount lands on which line: 0 coins, 1 gems, 2
    // air time, 3 finish. Reordering rows means changing the code that writes them too. Rows are
    // 58 apart and 50 high, which leaves gaps of 8.
    hud.rewardsText[0] = &RewardRow(ui, c, 0, Icon::Coin, {1, 1, 1, 1}, "Coins collected", -kBand - 44);
    hud.rewardsText[1] = &RewardRow(ui, c, 1, Icon::Gem, {1, 1, 1, 1}, "Gems collected", -kBand - 102);
    hud.rewardsText[2] = &RewardRow(ui, c, 2, Icon::ArrowUp, colours.accent, "Air-time bonus", -kBand - 160);
    hud.rewardsText[3] = &RewardRow(ui, c, 3, Icon::Flag, colours.primary, "Finish reward", -kBand - 218);
    engine::ui::Image& rule = ui.image("RewardRule", c, Vec2(440, 3), colours.panelLight);
    rule.raycastTarget = false;
    Place(rule.gameObject(), kTop, {kRightColumn, -kBand - 258});
    // The label's box begins at x = 15 and the total's ends at 455, the same edges as the rows
    // above, so the sum lines up with the column.
    engine::ui::Text& label = Label(ui, c, "TotalLabel", "TOTAL", 30, Vec2(200, 56), {kRightColumn - 120, -kBand - 296},
                                    true);
    label.alignment = engine::ui::TextAlign::MiddleLeft;
    engine::ui::Text& total = Label(ui, c, "totalRewardtText", "+0", 52, Vec2(260, 64),
                                    {kRightColumn + 90, -kBand - 296}, true);
    total.color = colours.gold;
    total.alignment = engine::ui::TextAlign::MiddleRight;
    hud.totalRewardtText = &total;
    // The icons of the reward animation start around the total.
    GameObject& holder = ui.node("coinParentObj", c, Vec2(100));
    Place(holder, kTop, {kRightColumn + 90, -kBand - 296});
    for (int i = 0; i < kRewardIcons; ++i) {
        engine::ui::Image& coin = ui.icon("RewardCoin" + std::to_string(i), holder.transform(), Icon::Coin, 54);
        coin.raycastTarget = false;
        // The icon and its holder are both off, so an icon appears only after both have been
        // activated.
        coin.gameObject().setActive(false);
        hud.coins.emplace_back(&coin.gameObject());
    }
    holder.setActive(false);
    hud.coinParentObj = &holder;
}

// The balances over the panel, refreshed whenever they are written; the coin icon is where the
// reward's coins fly.
void Balances(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& shade) {
    // Hangs from the top right corner of the overlay, not from the card. At 220 wide the two pills
    // cover -250 to -30 and -490 to -270, leaving 20 between them.
    const auto pill = [&](const char* name, Icon which, float x) -> engine::ui::Text& {
        engine::ui::Image& back = ui.image(name, shade, Vec2(220, 62), ui.theme().colors.panel);
        back.cornerRadius = 31;
        back.shadowSize = 10;
        back.raycastTarget = false;
        Place(back.gameObject(), {1, 1}, {x, -52});
        engine::ui::Image& icon = ui.icon(std::string(name) + "Icon", back.transform(), which, 46);
        icon.raycastTarget = false;
        Place(icon.gameObject(), kLeft, {34, 0});
        // Only the coin pill sets the target; without the check the gem pill, built second, would
        // take it over.
        if (which == Icon::Coin) hud.targetPos = &icon.transform();
        engine::ui::Text& text = ui.text(std::string(name) + "Text", back.transform(), "0", 32, Vec2(150, 48));
        text.bold = true;
        text.alignment = engine::ui::TextAlign::MiddleLeft;
        Place(text.gameObject(), kLeft, {140, 0});
        return text;
    };
    // Kept as `Ref` because the lambda below outlives this function and may run after the texts
    // are gone; it then skips them.
    engine::Ref<engine::ui::Text> coins = &pill("FinishCoins", Icon::Coin, -140);
    engine::Ref<engine::ui::Text> gems = &pill("FinishGems", Icon::Gem, -380);
    const auto refresh = [coins, gems] {
        if (coins) coins->setText(engine::TextFormat::truncated(GameData::GetTotalCoins()));
        if (gems) gems->setText(engine::TextFormat::truncated(GameData::GetTotalGems()));
    };
    // Fills in the current balances now, since the signal reports only later changes.
    refresh();
    GameData::balanceChanged.connect(shade.gameObject(), refresh);
}

// The listener holds a `Ref` and a member function pointer, so a click after the HUD is gone does
// nothing.
void OnClick(engine::ui::Button& button, GameplayUIManager& hud, void (GameplayUIManager::*operation)()) {
    engine::Ref<GameplayUIManager> target = &hud;
    button.onClick.addListener([target, operation] {
        if (target) (target.get()->*operation)();
    });
}

void Buttons(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& c) {
    using engine::ui::ButtonStyle;
    // One entry per button, in order from left to right. Mind the names: Home calls `OnNext`,
    // while the button labelled Next calls `OnNextMission`.
    const struct {
        const char* name;
        const char* caption;
        ButtonStyle style;
        Icon icon;
        void (GameplayUIManager::*operation)();
    } buttons[] = {
        {"FinishHomeButton", "Home", ButtonStyle::Secondary, Icon::Home, &GameplayUIManager::OnNext},
        {"FinishRestartButton", "Restart", ButtonStyle::Primary, Icon::Restart, &GameplayUIManager::OnRestartAdbutton},
        {"NextMissionButton", "Next", ButtonStyle::Success, Icon::Play, &GameplayUIManager::OnNextMission},
        {"DoubleRewardsBtn", "Double", ButtonStyle::Secondary, Icon::Coin, &GameplayUIManager::DoubleRewards},
    };
    // A row that closes up when Next is not offered.
    GameObject& row = ui.node("FinishButtons", c, Vec2(kCard.x - 60, 80));
    Place(row, {0.5f, 0}, {0, 62});
    // Four buttons of 214 with three gaps of 24 take 928 of the row's 940, so a fifth would not
    // fit. Without Next the remaining three take 690 and stay centred.
    auto& layout = row.addComponent<engine::ui::HorizontalLayoutGroup>();
    layout.spacing = 24;
    layout.childAlignment = engine::ui::TextAlign::MiddleCenter;
    for (const auto& b : buttons) {
        engine::ui::Button& button = ui.button(b.name, row.transform(), b.caption, Vec2(214, 76), b.style, b.icon);
        OnClick(button, hud, b.operation);
        // Buttons the HUD needs later are recognised by their operation, not by name or position.
        // Comparing member function pointers is dependable only while these methods are not
        // virtual.
        if (b.operation == &GameplayUIManager::OnNextMission) hud.NextMissionBtn = &button.gameObject();
        if (b.operation == &GameplayUIManager::DoubleRewards) hud.DoubleRewardsBtn = &button.gameObject();
    }
    // Needs the loop to have set the pointer, so the table must keep its `OnNextMission` entry.
    // The button stays hidden until the HUD offers it.
    hud.NextMissionBtn->setActive(false);
}

}  // namespace

// Call once per HUD: the pointers it holds are overwritten, and `coins` would gain a second set of
// icons.
void Build(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& canvas) {
    GameObject& shade = ui.image("MissionFinishPanel", canvas, Vec2(0), ui.theme().colors.overlay).gameObject();
    // Created without a size and stretched, so the overlay covers the canvas at any screen shape.
    UiBuilder::rect(shade).stretchToParent();
    engine::ui::Image& card = ui.panel("FinishCard", shade.transform(), kCard);
    card.shadowSize = ui.theme().shadow;
    Place(card.gameObject(), kCentre, {0, -20});
    engine::Transform& c = card.transform();
    Heading(ui, hud, card.gameObject());
    PlaceAndStars(ui, hud, c);
    Rewards(ui, hud, c);
    Buttons(ui, hud, c);
    // Added to the overlay after the card, so the balances sit beside the card and keep to the
    // screen's corner.
    Balances(ui, hud, shade.transform());
    hud.finishFocus = &shade.addComponent<engine::ui::FocusNavigator>();
    // Hides everything at once through the parent. Parts that were switched off on their own, such
    // as the banners and gold stars, stay hidden when the panel is shown.
    shade.setActive(false);
    hud.MissionFinishPanel = &shade;
}

}  // namespace game::RaceFinishPanel
