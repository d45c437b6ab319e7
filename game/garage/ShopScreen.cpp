/*
 * Builds the widgets of a shop screen in code: a type card, a strip of item tiles, a stat card
 * with rating bars and buttons, and separate popups. Build passes one Built record through the
 * helpers, and each stores pointers there to the widgets it makes. No clicks are connected and no
 * item data is filled in here; the caller does both through those pointers. Panels and popups
 * start inactive, so the caller also decides when they appear.
 */
#include "game/garage/ShopScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frontend/ScreenFit.h"

namespace game::ShopScreen {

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

// Height kept free at the top of the screen; the stat card starts 12 below it, at 96.
constexpr float kBarHeight = 84;
constexpr float kStatWidth = 560, kStatHeight = 408;
constexpr float kTileGap = 12;

// Stretched over the parent, less `left`, `right`, `top` and `bottom`.
void Inset(GameObject& g, float left, float right, float top, float bottom) {
    RectTransform& r = UiBuilder::rect(g);
    r.setAnchors({0, 0}, {1, 1});
    r.pivot = {0.5f, 0.5f};
    // With the anchors on opposite corners, sizeDelta is added to the parent's size, so the insets
    // go in negative. Unequal insets then move the centre by half their difference. The tile
    // picture's 6, 6, 6, 32 gives a size of -12 by -38 and a shift of 13 upward.
    r.sizeDelta = {-(left + right), -(top + bottom)};
    r.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

// A small rounded label on a tile's corner.
GameObject& Badge(UiBuilder& ui, const std::string& name, Transform& tile, const std::string& caption, Color color) {
    Image& badge = ui.image(name, tile, {96, 24}, color);
    // Half the height of 24, which rounds the ends fully.
    badge.cornerRadius = 12;
    // Kept out of pointer hits, so a tap on the badge still reaches the tile's button.
    badge.raycastTarget = false;
    UiBuilder::place(badge.gameObject(), {0, 1}, {0, 1}, {6, -6});
    Text& t = ui.label("Text", badge.transform(), caption, 15, {92, 22}, TextAlign::MiddleCenter);
    t.bold = true;
    t.color = Color{0.06f, 0.08f, 0.12f, 1};
    return badge.gameObject();
}

// An outline of four thin bars, drawn over the tile without hiding its picture.
GameObject& Glow(UiBuilder& ui, Transform& tile, Color color) {
    GameObject& glow = ui.node("Glow", tile, Vec2(0));
    // Negative insets push the frame 4 units out on each side: around a 160 by 140 tile it
    // measures 168 by 148. Being anchored, it follows when the tile is resized.
    Inset(glow, -4, -4, -4, -4);
    const float w = 4;
    struct Edge {
        Vec2 anchorMin, anchorMax, size;
    };
    // Top, bottom, left and right. Each bar's anchors span one side, so its length follows the
    // tile and only the thickness w is fixed. The centred pivot lays it astride the frame's line,
    // from 2 to 6 units outside the tile.
    const Edge edges[] = {
        {{0, 1}, {1, 1}, {0, w}}, {{0, 0}, {1, 0}, {0, w}}, {{0, 0}, {0, 1}, {w, 0}}, {{1, 0}, {1, 1}, {w, 0}}};
    for (const Edge& e : edges) {
        Image& bar = ui.image("Edge", glow.transform(), Vec2(0), color);
        bar.raycastTarget = false;
        bar.cornerRadius = 2;
        RectTransform& r = UiBuilder::rect(bar.gameObject());
        r.setAnchors(e.anchorMin, e.anchorMax);
        r.pivot = {0.5f, 0.5f};
        r.sizeDelta = e.size;
        r.anchoredPosition = Vec2(0);
    }
    return glow;
}

// Builds one tile and returns pointers to the parts that change with the item's state. The picture
// is made first and the name second, which makes the name the second child, where
// GaragePanelController looks for a tile's name label. Keep that order when adding parts.
Tile BuildTile(UiBuilder& ui, Transform& row, const std::string& name) {
    const auto& theme = ui.theme();
    Tile tile;
    Image& face = ui.image(name, row, {160, 140}, theme.colors.panelLight);
    face.bottomColor = Color{0.12f, 0.15f, 0.21f, 1};
    face.cornerRadius = 16;
    face.shadowSize = 8;
    tile.face = &face.gameObject();
    Transform& t = face.transform();
    Image& picture = ui.image("Picture", t, Vec2(0), Color{1, 1, 1, 1});
    picture.cornerRadius = 12;
    picture.raycastTarget = false;
    // The 32 units left at the bottom hold the name, which is 26 high and starts 4 up, so it ends
    // at 30.
    Inset(picture.gameObject(), 6, 6, 6, 32);
    tile.picture = &picture;
    Text& label = ui.label("Name", t, "", 16, {150, 26}, TextAlign::MiddleCenter);
    label.bold = true;
    label.wrap = false;
    RectTransform& lr = UiBuilder::place(label.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 4});
    // Must follow place, which sets a single anchor point. Widening the anchors makes the label
    // span the tile less 10, so 150 on a 160 wide tile, and lets it grow with the tile.
    lr.setAnchors({0, 0}, {1, 0});
    lr.sizeDelta = {-10, 26};
    tile.name = &label;

    // Has the same insets as the picture, so it darkens exactly that area and leaves the name
    // clear. The price badge is its child and disappears with it when the item is unlocked.
    Image& locked = ui.image("Locked", t, Vec2(0), Color{0.02f, 0.03f, 0.06f, 0.42f});
    locked.raycastTarget = false;
    locked.cornerRadius = 12;
    Inset(locked.gameObject(), 6, 6, 6, 32);
    Image& badge = ui.image("PriceBadge", locked.transform(), {124, 30}, Color{0.05f, 0.06f, 0.1f, 0.85f});
    badge.cornerRadius = 15;
    badge.raycastTarget = false;
    UiBuilder::place(badge.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 6});
    UiBuilder::place(ui.icon("Lock", badge.transform(), Icon::Lock, 18, theme.colors.textDim).gameObject(), {0, 0.5f},
                     {0, 0.5f}, {8, 0});
    Text& price = ui.label("Price", badge.transform(), "0", 17, {70, 26}, TextAlign::MiddleRight);
    price.bold = true;
    price.color = theme.colors.gold;
    // The price ends 30 short of the badge's right edge. The currency icon starts 4 after it and
    // is 20 wide, which leaves 6 over.
    UiBuilder::place(price.gameObject(), {1, 0.5f}, {1, 0.5f}, {-30, 0});
    // A child of the price text, and its first one, which is where GaragePanelController looks for
    // a tile's currency icon.
    UiBuilder::place(ui.icon("Currency", price.transform(), Icon::Coin, 20).gameObject(), {1, 0.5f}, {0, 0.5f}, {4, 0});
    tile.locked = &locked.gameObject();
    tile.price = &price;

    // Both badges sit in the same corner, so at most one of them should be active at a time.
    tile.owned = &Badge(ui, "Owned", t, "OWNED", theme.colors.textDim);
    tile.equipped = &Badge(ui, "Equipped", t, "EQUIPPED", theme.colors.success);
    tile.glow = &Glow(ui, t, theme.colors.primary);
    // The glow and both badges start hidden but the locked cover does not, so a new tile looks
    // locked until its state is set.
    tile.glow->setActive(false);
    tile.owned->setActive(false);
    tile.equipped->setActive(false);

    // The row's layout group places the tiles, so the size is given here as the preferred one as
    // well as on the image.
    auto& element = face.gameObject().addComponent<engine::ui::LayoutElement>();
    element.preferredWidth = 160;
    element.preferredHeight = 140;
    // The button sits on the face itself. The picture, the cover and the badges have raycastTarget
    // off, so the whole tile acts as one target.
    Button& button = face.gameObject().addComponent<Button>();
    button.targetGraphic = &face;
    tile.button = &button;
    return tile;
}

// At the bottom right, beside the tiles, leaving the stage above them free for the model.
void BuildHeader(UiBuilder& ui, Transform& panel, const Layout& layout, Built& built) {
    const auto& theme = ui.theme();
    Image& card = ui.panel(layout.name + "TypeCard", panel, {360, 170});
    UiBuilder::place(card.gameObject(), {1, 0}, {1, 0}, {-32, 14});
    Transform& c = card.transform();
    // Both arrows sit 10 above the card's middle, which leaves the bottom edge to the row of dots.
    built.previous = &ui.button(layout.name + "PreviousType", c, "", {56, 56}, ButtonStyle::Secondary, Icon::ArrowLeft);
    UiBuilder::place(built.previous->gameObject(), {0, 0.5f}, {0, 0.5f}, {14, 10});
    built.next = &ui.button(layout.name + "NextType", c, "", {56, 56}, ButtonStyle::Secondary, Icon::ArrowRight);
    UiBuilder::place(built.next->gameObject(), {1, 0.5f}, {1, 0.5f}, {-14, 10});
    Text& caption = ui.label("TypeCaption", c, "TYPE", theme.fontSizes.small - 4, {200, 24}, TextAlign::MiddleCenter);
    caption.color = theme.colors.primary;
    caption.bold = true;
    UiBuilder::place(caption.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -14});
    Text& header = ui.label("TypeHeader", c, "", theme.fontSizes.body, {210, 76}, TextAlign::MiddleCenter);
    header.bold = true;
    UiBuilder::place(header.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10});
    built.header = &header;
    const int types = int(layout.typeSizes.size());
    for (int k = 0; k < types; ++k) {
        // Centres the row for any number of types, 24 apart: four give -36, -12, 12 and 36, three
        // give -24, 0 and 24.
        const float x = (float(k) - float(types - 1) * 0.5f) * 24;
        Image& dot = ui.image("Dot" + std::to_string(k), c, {12, 12}, theme.colors.panelLight);
        dot.cornerRadius = 6;
        dot.raycastTarget = false;
        UiBuilder::place(dot.gameObject(), {0.5f, 0}, {0.5f, 0.5f}, {x, 24});
        // At 14 across it is larger than the dot's 12, so it hides the dot when switched on. It is
        // also the dot's first child, as the marker is in the garage's indicator panels.
        Image& mark = ui.image("Mark", dot.transform(), {14, 14}, theme.colors.primary);
        mark.cornerRadius = 7;
        mark.raycastTarget = false;
        // No mark is lit here, although the first type's row starts visible; the caller lights one
        // when it shows a type.
        mark.gameObject().setActive(false);
        built.marks.push_back(&mark);
    }
}

// Makes a row for each type, all stretched over the same strip, so only one row should be active
// at a time. Switching types means switching rows; no tile is moved or rebuilt.
void BuildStrip(UiBuilder& ui, Transform& panel, const Layout& layout, Built& built) {
    GameObject& strip = ui.node(layout.name + "Tiles", panel, Vec2(0));
    RectTransform& r = UiBuilder::place(strip, {0, 0}, {0, 0}, {24, 14});
    // Wide enough for five tiles and four gaps: 5 * 160 + 4 * 12 = 848. The height of 170 leaves
    // room for a chosen tile, which the garage enlarges to 160. A type with more than five items
    // would need a wider strip.
    r.sizeDelta = {5 * 160 + 4 * kTileGap, 170};
    int index = 0;
    for (size_t type = 0; type < layout.typeSizes.size(); ++type) {
        GameObject& row = ui.node("Type_" + std::to_string(type), strip.transform(), Vec2(0));
        UiBuilder::rect(row).stretchToParent();
        auto& rowLayout = row.addComponent<engine::ui::HorizontalLayoutGroup>();
        rowLayout.spacing = kTileGap;
        rowLayout.childAlignment = TextAlign::MiddleLeft;
        // The index runs on from row to row, so built.tiles is one flat list by item index. With
        // sizes 5, 5, 5 and 3, the third row holds tiles 10 to 14, the same split as the garage's
        // TypeOf.
        for (int k = 0; k < layout.typeSizes[type]; ++k, ++index)
            built.tiles.push_back(BuildTile(ui, row.transform(), layout.name + "Tile_" + std::to_string(index)));
        row.setActive(type == 0);
        built.typeRows.push_back(&row);
    }
}

// Makes three rating lines, so layout.ratings, built.bars and built.barTexts must each have at
// least three entries.
void BuildBars(UiBuilder& ui, Transform& c, const Layout& layout, Built& built) {
    const auto& theme = ui.theme();
    const Color fills[] = {theme.colors.primary, theme.colors.accent, theme.colors.success};
    for (int k = 0; k < 3; ++k) {
        // Measured down from the card's top: 148, 188 and 228. Caption, track and value all use a
        // pivot at half height, so their different heights still line up on y.
        const float y = -148 - float(k) * 40;
        Text& caption = ui.label("Rating" + std::to_string(k), c, layout.ratings[size_t(k)], theme.fontSizes.small,
                                 {120, 30});
        caption.color = theme.colors.textDim;
        caption.bold = true;
        UiBuilder::place(caption.gameObject(), {0, 1}, {0, 0.5f}, {24, y});
        Image& track = ui.image("Track" + std::to_string(k), c, {320, 16}, Color{0.06f, 0.08f, 0.12f, 0.9f});
        track.cornerRadius = 8;
        track.raycastTarget = false;
        UiBuilder::place(track.gameObject(), {0, 1}, {0, 0.5f}, {148, y});
        Image& fill = ui.image("Fill", track.transform(), Vec2(0), fills[k]);
        fill.bottomColor = Color{fills[k].r * 0.75f, fills[k].g * 0.75f, fills[k].b * 0.75f, 1};
        UiBuilder::rect(fill.gameObject()).stretchToParent();
        fill.cornerRadius = 8;
        fill.filled = true;
        fill.raycastTarget = false;
        built.bars[size_t(k)] = &fill;
        // The track ends at 148 + 320 = 468, and this box, 64 wide and 24 from the right edge of a
        // 560 card, starts at 472. A longer track would run into the number.
        Text& value = ui.label("Value" + std::to_string(k), c, "0", theme.fontSizes.body - 2, {64, 32},
                               TextAlign::MiddleRight);
        value.bold = true;
        UiBuilder::place(value.gameObject(), {1, 1}, {1, 0.5f}, {-24, y});
        built.barTexts[size_t(k)] = &value;
    }
}

// Puts three faces on one button: buy with its price, EQUIP and EQUIPPED. They overlap, so the
// caller keeps just one active; buy is the one that starts visible.
void BuildStatButton(UiBuilder& ui, Transform& c, const Layout& layout, Built& built) {
    const auto& theme = ui.theme();
    // The row shares a 560 wide card with gaps of 12. With a try button: 24 to 324, advert 336 to
    // 436, try 448 to 548. Without one: 24 to 428, advert 440 to 540. A change to this width has
    // to be matched in the two offsets in BuildActions.
    Button& stat = ui.button(layout.name + "StatButton", c, "", {layout.withTry ? 300.0f : 404.0f, 62});
    UiBuilder::place(stat.gameObject(), {0, 0}, {0, 0}, {24, 84});
    built.statButton = &stat;
    Transform& s = stat.transform();
    GameObject& buy = ui.node("Buy", s, Vec2(0));
    UiBuilder::rect(buy).stretchToParent();
    Text& buyCaption = ui.label("BuyCaption", buy.transform(), "BUY", theme.fontSizes.button - 4, {90, 50});
    buyCaption.bold = true;
    // Caption, icon and price are set out from the button's centre, so they stay together at
    // either width: the caption ends at -22, the icon runs from -12 to 22 and the price starts at
    // 28.
    UiBuilder::place(buyCaption.gameObject(), {0.5f, 0.5f}, {1, 0.5f}, {-22, 0});
    Image& icon = ui.icon("Currency", buy.transform(), Icon::Coin, 34);
    UiBuilder::place(icon.gameObject(), {0.5f, 0.5f}, {0, 0.5f}, {-12, 0});
    Text& price = ui.label("Price", buy.transform(), "0", theme.fontSizes.button - 2, {140, 50});
    price.bold = true;
    UiBuilder::place(price.gameObject(), {0.5f, 0.5f}, {0, 0.5f}, {28, 0});
    built.buy = &buy;
    built.buyPrice = &price;
    built.buyIcon = &icon;
    Text& equip = ui.label("Equip", s, "EQUIP", theme.fontSizes.button, {260, 50}, TextAlign::MiddleCenter);
    equip.bold = true;
    built.equip = &equip.gameObject();
    Text& equipped = ui.label("Equipped", s, "EQUIPPED", theme.fontSizes.button, {260, 50}, TextAlign::MiddleCenter);
    equipped.bold = true;
    built.equipped = &equipped.gameObject();
    equip.gameObject().setActive(false);
    equipped.gameObject().setActive(false);
}

void BuildActions(UiBuilder& ui, Transform& c, const Layout& layout, Built& built) {
    const auto& theme = ui.theme();
    BuildStatButton(ui, c, layout, built);
    Button& advert = ui.button(layout.name + "WatchAds", c, "", {100, 62}, ButtonStyle::Success);
    UiBuilder::place(advert.gameObject(), {0, 0}, {0, 0}, {layout.withTry ? 336.0f : 440.0f, 84});
    UiBuilder::place(ui.icon("Play", advert.transform(), Icon::Play, 26).gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                     {-26, 0});
    Text& count = ui.label("Count", advert.transform(), "0/0", theme.fontSizes.small + 2, {60, 40});
    count.bold = true;
    // The play icon is 26 wide and centred at -26, so it ends at -13; the count starts just after
    // it.
    UiBuilder::place(count.gameObject(), {0.5f, 0.5f}, {0, 0.5f}, {-10, 0});
    built.advert = &advert;
    built.advertCount = &count;
    // built.tryButton is assigned only here, so without withTry it keeps whatever value Built
    // starts with.
    if (layout.withTry) {
        Button& tryButton = ui.button(layout.name + "Try", c, "TRY", {100, 62}, ButtonStyle::Secondary);
        UiBuilder::place(tryButton.gameObject(), {0, 0}, {0, 0}, {448, 84});
        built.tryButton = &tryButton;
    }
    Button& secondary = ui.button(layout.name + "Secondary", c, layout.secondaryCaption, {250, 54},
                                  ButtonStyle::Secondary);
    // The lower row ends at 18 + 54 = 72, which is 12 below the stat button's row at 84. Two
    // buttons of 250 with margins of 24 take 548 of the 560 width.
    UiBuilder::place(secondary.gameObject(), {0, 0}, {0, 0}, {24, 18});
    built.secondary = &secondary;
    Button& next = ui.button(layout.name + "Continue", c, layout.continueCaption, {250, 54}, ButtonStyle::Primary);
    UiBuilder::place(next.gameObject(), {1, 0}, {1, 0}, {-24, 18});
    built.continueButton = &next;
    // ui.button makes the caption itself, so its size is changed through the button's children; a
    // child without a Text is skipped.
    for (Button* b : {&secondary, &next}) {
        for (int i = 0; i < b->transform().childCount(); ++i)
            if (auto* t = b->transform().child(i)->gameObject().getComponent<Text>()) t->fontSize = 24;
    }
}

}  // namespace

// Builds the whole screen under the canvas and returns pointers to its parts. The widgets belong
// to the scene, so the returned record is good only while the panel exists.
Built Build(UiBuilder& ui, Transform& canvas, const Layout& layout) {
    const auto& theme = ui.theme();
    Built built;
    GameObject& panel = ui.node(layout.name, canvas, Vec2(0));
    UiBuilder::rect(panel).stretchToParent();
    // Switched off before the parts are added; the caller activates it to open the screen.
    panel.setActive(false);
    built.panel = &panel;
    BuildHeader(ui, panel.transform(), layout, built);
    BuildStrip(ui, panel.transform(), layout, built);

    // The card is filled from both ends. Name, description and bars hang from the top and reach
    // 228 + 16 = 244 down; the button rows stand on the bottom and reach 84 + 62 = 146 up, which
    // is 262 down on a height of 408. That leaves 18 between them, so a lower card or a fourth bar
    // would overlap.
    Image& card = ui.panel(layout.name + "StatCard", panel.transform(), {kStatWidth, kStatHeight});
    UiBuilder::place(card.gameObject(), {1, 1}, {1, 1}, {-32, -(kBarHeight + 12)});
    Transform& c = card.transform();
    // The name and the description are 512 wide, the card's 560 less a margin of 24 on each side.
    Text& name = ui.label("ItemName", c, "", theme.fontSizes.heading, {512, 50});
    name.bold = true;
    UiBuilder::place(name.gameObject(), {0, 1}, {0, 1}, {24, -16});
    built.name = &name;
    Text& description = ui.label("Description", c, "", theme.fontSizes.small, {512, 56}, TextAlign::UpperLeft);
    description.color = theme.colors.textDim;
    UiBuilder::place(description.gameObject(), {0, 1}, {0, 1}, {24, -68});
    built.description = &description;
    BuildBars(ui, c, layout, built);
    BuildActions(ui, c, layout, built);
    return built;
}

// Makes a popup on a canvas of its own, so it can show whichever shop panel is active. Even the
// LATER button does nothing yet: the caller connects both buttons through the returned pointers,
// and shows or hides the popup by its canvas.
Popup BuildPopup(UiBuilder& ui, const std::string& name, const std::string& title, const std::string& text,
                 const std::string& actionCaption, Icon actionIcon) {
    const auto& theme = ui.theme();
    Popup popup;
    GameObject& canvas = ui.canvas(name, 20);
    canvas.addComponent<ScreenFit>();
    Image& dim = ui.image("Dim", canvas.transform(), Vec2(0), theme.colors.overlay);
    UiBuilder::rect(dim.gameObject()).stretchToParent();
    const Vec2 size{600, 300};
    Image& card = ui.panel(name + "Card", dim.transform(), size);
    Text& heading = ui.label("Title", card.transform(), title, theme.fontSizes.heading, {size.x - 60, 56},
                             TextAlign::MiddleCenter);
    heading.bold = true;
    UiBuilder::place(heading.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -26});
    Text& body = ui.label("Text", card.transform(), text, theme.fontSizes.body - 2, {size.x - 70, 80},
                          TextAlign::UpperCenter);
    body.color = theme.colors.textDim;
    UiBuilder::place(body.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -92});
    Button& close = ui.button(name + "Close", card.transform(), "LATER", {250, 64}, ButtonStyle::Secondary);
    // The two buttons meet at the card's centre line: this one ends 10 to its left and the action
    // starts 10 to its right. Together they span 520 of the 600 width, leaving 40 on each side.
    UiBuilder::place(close.gameObject(), {0.5f, 0}, {1, 0}, {-10, 30});
    Button& action = ui.button(name + "Action", card.transform(), actionCaption, {250, 64}, ButtonStyle::Success,
                               actionIcon);
    UiBuilder::place(action.gameObject(), {0.5f, 0}, {0, 0}, {10, 30});
    canvas.setActive(false);
    popup.canvas = &canvas;
    popup.close = &close;
    popup.action = &action;
    return popup;
}

}  // namespace game::ShopScreen
