/*
 * Builds the main menu: the 3D stage, a canvas with the home, mission and environment-only panels,
 * the tab bar, the exit and training pop-ups, and the objects that lead on to the race. The Build
 * function calls one helper per part; each creates its widgets, places them by anchor, pivot and
 * offset, and writes them into the public fields of a controller component. Control then runs from
 * button clicks through small handlers into TopPanel, MenuPanelController or the panel's own
 * controller. The order matters: the stage and TopPanel come first, BuildHome must set the home
 * controller that later helpers refer to, and TopPanel is switched on after the registered panel
 * builders have run.
 */
#include "game/scenes/MenuScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/audio/GameSounds.h"
#include "game/audio/MyAudioManager.h"
#include "game/content/BicycleCatalog.h"
#include "game/frontend/BicycleWarmUp.h"
#include "game/frontend/EnvironmentPictures.h"
#include "game/frontend/FrameWatch.h"
#include "game/frontend/LandscapePainter.h"
#include "game/frontend/LoadScene.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/MapPanelController.h"
#include "game/frontend/MenuBackKey.h"
#include "game/frontend/MenuPanelController.h"
#include "game/frontend/Mp_MapPanelController.h"
#include "game/frontend/RacePreparation.h"
#include "game/frontend/ScreenFit.h"
#include "game/frontend/StageCamera.h"
#include "game/frontend/TopPanel.h"
#include "game/garage/CurrencyManager.h"
#include "game/rider/RiderCatalog.h"
#include "game/scenes/MenuStage.h"
#include "game/scenes/SceneContext.h"
#include "game/scenes/SceneId.h"
#include "game/state/GameData.h"

namespace game::MenuScene {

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

// Height of the tab bar, which also shifts the cards, so changing it moves both together.
constexpr float kBarHeight = 84;
// The widest content placed in a card is 520, which leaves a margin of 20 at either side. Widen
// the contents too if this changes.
constexpr float kCardWidth = 560;

// Entry m holds the picture for index m, and the panels receive the list in that order. The
// function has the same name as the EnvironmentPictures it calls; this compiles because a name
// before :: is looked up among namespaces, types and templates, so the function doesn't hide it.
std::vector<engine::ui::Sprite> EnvironmentPictures() {
    std::vector<engine::ui::Sprite> pictures;
    for (int m = 0; m < LandscapePainter::kPictures; ++m) pictures.push_back(EnvironmentPictures::For(m));
    return pictures;
}

// A card at the right of the screen, under the tab bar, where every panel of the menu sits.
Image& Card(UiBuilder& ui, const std::string& name, Transform& parent, float height) {
    Image& card = ui.panel(name, parent, {kCardWidth, height});
    // The anchor is the middle of the right edge. Moving down by half the bar's height, 84 / 2 =
    // 42, centres the card in the space left under the bar instead of on the whole screen.
    UiBuilder::place(card.gameObject(), {1, 0.5f}, {1, 0.5f}, {-32, -kBarHeight * 0.5f});
    return card;
}

// Anchor and pivot are both the top centre, so the offset is measured from the parent's top edge
// and a negative y moves the picture down. It takes no pointer events, as it is decoration.
Image& Picture(UiBuilder& ui, const std::string& name, Transform& parent, Vec2 size, Vec2 offset) {
    Image& picture = ui.image(name, parent, size, Color{1, 1, 1, 1});
    picture.cornerRadius = 14;
    picture.raycastTarget = false;
    UiBuilder::place(picture.gameObject(), {0.5f, 1}, {0.5f, 1}, offset);
    return picture;
}

// A bar with its fill and a percentage at its right.
void ProgressRow(UiBuilder& ui, Transform& parent, float y, Image*& fill, Text*& percent) {
    // y is the middle of the row, measured from the parent's top edge. Horizontally the row spans
    // -250 to 250 about the centre: the track runs from -125 to 125 and the percentage from 140 to
    // 250. The fill and the percentage go back through the reference parameters, for the caller to
    // hand to its controller.
    const auto& theme = ui.theme();
    ui.label("ProgressLabel", parent, "Progress", theme.fontSizes.small, {140, 30}).color = theme.colors.textDim;
    // The label is fetched again as the parent's last child, so nothing may be added to the parent
    // between this line and the one above, or the wrong object is moved.
    UiBuilder::place(parent.child(parent.childCount() - 1)->gameObject(), {0.5f, 1}, {0, 0.5f}, {-250, y});
    Image& track = ui.image("ProgressTrack", parent, {250, 14}, theme.colors.panelLight);
    track.cornerRadius = 7;
    UiBuilder::place(track.gameObject(), {0.5f, 1}, {0, 0.5f}, {-125, y});
    Image& f = ui.image("Progress", track.transform(), Vec2(0), theme.colors.success);
    UiBuilder::rect(f.gameObject()).stretchToParent();
    f.cornerRadius = 7;
    f.filled = true;
    fill = &f;
    Text& p = ui.label("ProgressPercent", parent, "0%", theme.fontSizes.body, {110, 34}, TextAlign::MiddleRight);
    p.bold = true;
    UiBuilder::place(p.gameObject(), {0.5f, 1}, {1, 0.5f}, {250, y});
    percent = &p;
}

// Parts of the bar that Build passes on to TopPanel. The images and texts follow the order of the
// tabs: home, map, bicycles, riders. In adLoading, entry 0 belongs to coins and entry 1 to gems.
struct TopBar {
    std::vector<engine::Ref<Image>> tabImages;
    std::vector<engine::Ref<Text>> tabTexts;
    std::vector<engine::Ref<GameObject>> adLoading;
    Text* stars = nullptr;
};

// A counter on the bar: icon, value and, with `adIndicator`, a button that earns more by an advert.
Button* Pill(UiBuilder& ui, const std::string& name, Transform& parent, Icon icon, float width, float right,
             Text*& value, engine::Ref<GameObject>* adIndicator) {
    // `right` is the distance from the bar's right edge to the counter's right edge. The value
    // text is returned through `value`. The result is null when no adIndicator is passed, so a
    // caller may use the returned button only if it passed one.
    const auto& theme = ui.theme();
    Image& pill = ui.image(name, parent, {width, 52}, Color{0, 0, 0, 0.32f});
    pill.cornerRadius = 26;
    pill.raycastTarget = false;
    UiBuilder::place(pill.gameObject(), {1, 0.5f}, {1, 0.5f}, {-right, 0});
    UiBuilder::place(ui.icon("Icon", pill.transform(), icon, 40).gameObject(), {0, 0.5f}, {0.5f, 0.5f}, {28, 0});
    // The text starts at 54 and leaves 56 free at the right for the advert button. With a width of
    // 170 it covers 54 to 114, and the button covers 122 to 166.
    Text& t = ui.label(name + "Text", pill.transform(), "0", theme.fontSizes.body, {width - 110, 44});
    t.bold = true;
    UiBuilder::place(t.gameObject(), {0, 0.5f}, {0, 0.5f}, {54, 0});
    value = &t;
    if (!adIndicator) return nullptr;
    Button& add = ui.button("Ad" + name, pill.transform(), "", {44, 44}, ButtonStyle::Success, Icon::Play);
    UiBuilder::place(add.gameObject(), {1, 0.5f}, {1, 0.5f}, {-4, 0});
    // Covers the whole advert button. Its raycastTarget is off so that it doesn't catch the
    // pointer in place of the button beneath it.
    Image& loading = ui.image("AdLoading", add.transform(), {44, 44}, Color{0.1f, 0.12f, 0.16f, 0.7f});
    loading.cornerRadius = 22;
    loading.raycastTarget = false;
    UiBuilder::place(ui.icon("Wait", loading.transform(), Icon::Restart, 26, theme.colors.textDim).gameObject(),
                     {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    *adIndicator = &loading.gameObject();
    return &add;
}

// Builds the strip, wires its buttons to `menu` and returns the parts that TopPanel still needs.
// `menu` must exist already, but its fields may still be empty, because the handlers run later, on
// a click.
TopBar BuildTopBar(UiBuilder& ui, Transform& canvas, TopPanel& menu) {
    const auto& theme = ui.theme();
    TopBar bar;
    Image& strip = ui.image("TopBar", canvas, {0, kBarHeight}, Color{0.06f, 0.08f, 0.12f, 0.78f});
    strip.bottomColor = Color{0.06f, 0.08f, 0.12f, 0.55f};
    RectTransform& r = UiBuilder::rect(strip.gameObject());
    // Anchored from the top left to the top right corner, the strip takes its width from the
    // canvas; the 0 in its size adds nothing to that.
    r.setAnchors({0, 1}, {1, 1});
    r.pivot = {0.5f, 1};
    Transform& t = strip.transform();
    Button& back = ui.button("BackButton", t, "", {60, 60}, ButtonStyle::Secondary, Icon::ArrowLeft);
    UiBuilder::place(back.gameObject(), {0, 0.5f}, {0, 0.5f}, {16, 0});
    // The handlers keep a Ref and test it on each click, so a click does nothing once the Ref is
    // empty. The other handlers in the menu follow the same rule.
    engine::Ref<TopPanel> m = &menu;
    back.onClick.addListener([m] {
        if (m) m->OnClickBackBtn();
    });
    const char* names[] = {"HomeTab", "MapTab", "BicycleTab", "RiderTab"};
    const char* captions[] = {"HOME", "MAP", "BICYCLES", "RIDERS"};
    // The names, captions and actions are matched by index. A new tab needs an entry in all three
    // arrays and a higher loop bound.
    void (TopPanel::*actions[])() = {&TopPanel::OnClickHomeBtn, &TopPanel::OnClickMapBtn, &TopPanel::OnClickBicycleBtn,
                                     &TopPanel::OnClickCharacterBtn};
    for (int i = 0; i < 4; ++i) {
        Button& tab = ui.button(names[i], t, captions[i], {150, 56}, ButtonStyle::Secondary);
        // The back button ends at 16 + 60 = 76, so the first tab starts at 92. The step of 158
        // leaves 8 between tabs that are 150 wide: they start at 92, 250, 408 and 566.
        UiBuilder::place(tab.gameObject(), {0, 0.5f}, {0, 0.5f}, {92 + float(i) * 158, 0});
        Image* face = tab.getComponent<Image>();
        // Without the second gradient colour and the shadow, the face is one flat colour, which
        // suits the single SelectedBG and NormalBG colours that Build gives TopPanel.
        face->bottomColor.reset();
        face->shadowSize = 0;
        // Relies on the caption being the button's first child, which must stay so for these
        // buttons without an icon.
        Text* label = tab.transform().child(0)->gameObject().getComponent<Text>();
        label->fontSize = theme.fontSizes.small + 2;
        bar.tabImages.emplace_back(face);
        bar.tabTexts.emplace_back(label);
        // A copy for the handler to capture, because the `actions` array is a local that is gone
        // by the time of a click.
        auto action = actions[i];
        tab.onClick.addListener([m, action] {
            if (m) (m.get()->*action)();
        });
    }
    Text* gems = nullptr;
    Text* coins = nullptr;
    // Sized first, because the calls below take the addresses of its entries. Gems are built first
    // but fill entry 1.
    bar.adLoading.resize(2);
    Button* adGems = Pill(ui, "Gems", t, Icon::Gem, 170, 16, gems, &bar.adLoading[1]);
    // The counters are laid out from the right edge: gems at 16, coins at 16 + 170 + 12 = 198 and
    // stars at 198 + 200 + 12 = 410. Each sum repeats the widths of the counters before it, so a
    // changed width must be changed in the later sums too.
    Button* adCoins = Pill(ui, "Coins", t, Icon::Coin, 200, 16 + 170 + 12, coins, &bar.adLoading[0]);
    adGems->onClick.addListener([m] {
        if (m) m->AdforGems();
    });
    adCoins->onClick.addListener([m] {
        if (m) m->AdforCoins();
    });
    Pill(ui, "Stars", t, Icon::Star, 118, 16 + 170 + 12 + 200 + 12, bar.stars, nullptr);
    // The coin and gem texts go to this component on the strip, while the star text is returned in
    // the TopBar and ends up in TopPanel.
    auto& balances = strip.gameObject().addComponent<CurrencyManager>();
    balances.coinText = coins;
    balances.gemText = gems;
    return bar;
}

// Takes the action by value and moves it into the button's listeners. It adds a listener and
// replaces none, so binding twice runs both actions.
void Bind(Button& button, std::function<void()> action) { button.onClick.addListener(std::move(action)); }

// Builds the home card and the MenuPanelController, and returns the panel that TopPanel keeps in
// slot 0. `controller` is set on the way, and the other panels and the pop-ups need it, so this
// has to run before them.
GameObject& BuildHome(UiBuilder& ui, Transform& canvas, TopPanel& menu, const std::vector<engine::ui::Sprite>& pictures,
                      MenuPanelController*& controller) {
    const auto& theme = ui.theme();
    GameObject& panel = ui.node("HomePanel", canvas, Vec2(0));
    UiBuilder::rect(panel).stretchToParent();
    Image& card = Card(ui, "EnvironmentCard", panel.transform(), 580);
    Transform& c = card.transform();
    Text& caption = ui.label("Caption", c, "ENVIRONMENT", theme.fontSizes.small, {500, 30});
    caption.color = theme.colors.primary;
    caption.bold = true;
    UiBuilder::place(caption.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -20});
    Text& header = ui.label("MapHeader", c, "", theme.fontSizes.heading, {420, 50});
    header.bold = true;
    // Shifted left by 40 to make room for the arrow: the text box ends 170 right of the centre and
    // the arrow starts at 208.
    UiBuilder::place(header.gameObject(), {0.5f, 1}, {0.5f, 1}, {-40, -48});
    Button& next = ui.button("NextMapHome", c, "", {52, 52}, ButtonStyle::Secondary, Icon::ArrowRight);
    UiBuilder::place(next.gameObject(), {1, 1}, {1, 1}, {-20, -46});
    Image& picture = Picture(ui, "MapPicture", c, {500, 196}, {0, -108});
    Text& info = ui.label("MapInfo", c, "", theme.fontSizes.small + 2, {500, 62}, TextAlign::UpperLeft);
    info.color = theme.colors.textDim;
    UiBuilder::place(info.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -314});
    Image* fill = nullptr;
    Text* percent = nullptr;
    // The vertical places are fitted by hand. The percentage, 34 high, ends 396 + 17 = 413 below
    // the card's top, and PLAY begins at 580 - 92 - 70 = 418. Making anything above taller needs a
    // taller card.
    ProgressRow(ui, c, -396, fill, percent);

    Button& start = ui.button("StartButton", c, "PLAY", {500, 70}, ButtonStyle::Primary, Icon::Play);
    UiBuilder::place(start.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 92});
    Button& multi = ui.button("MultiplayerButton", c, "MULTIPLAYER", {244, 56}, ButtonStyle::Secondary);
    // The two smaller buttons share the width of PLAY: 244 + 12 + 244 = 500. Pivots at the outer
    // edges line them up with its ends at -250 and 250.
    UiBuilder::place(multi.gameObject(), {0.5f, 0}, {0, 0}, {-250, 24});
    Button& training = ui.button("TrainingButton", c, "TRAINING", {244, 56}, ButtonStyle::Secondary);
    UiBuilder::place(training.gameObject(), {0.5f, 0}, {1, 0}, {250, 24});
    // Uses the caption as the button's first child, as the tabs do, to set a font size that suits
    // the narrower buttons.
    for (Button* b : {&multi, &training}) b->transform().child(0)->gameObject().getComponent<Text>()->fontSize = 26;

    // On the canvas, not the panel: the tabs hide the panel, which would end its first-open routine.
    auto& home = canvas.gameObject().addComponent<MenuPanelController>();
    home.mapHeader = &header;
    home.mapInfoText = &info;
    home.mapBG = &picture;
    home.mapBGSprite = pictures;
    home.mapProgress = fill;
    home.mapProgressPercent = percent;
    controller = &home;
    engine::Ref<TopPanel> m = &menu;
    engine::Ref<MenuPanelController> h = &home;
    // PLAY and MULTIPLAYER go to TopPanel, while TRAINING and the arrow go straight to the
    // MenuPanelController.
    Bind(start, [m] {
        if (m) m->OnClickStartBtn();
    });
    Bind(multi, [m] {
        if (m) m->OnClickMultiplayerBtn();
    });
    Bind(training, [h] {
        if (h) h->OnGoTrainingGrounds();
    });
    Bind(next, [h] {
        if (h) h->NextMap();
    });
    return panel;
}

// The header row of an environment panel: arrows either side of the environment's name.
Text& EnvironmentHeader(UiBuilder& ui, Transform& c, const std::string& prefix, std::function<void()> previous,
                        std::function<void()> next) {
    // The prefix keeps the arrow names of the mission panel and the environment-only panel apart.
    // The name between the arrows is 380 wide; the card leaves 560 - 2 * 76 = 408 for it.
    const auto& theme = ui.theme();
    Button& left = ui.button(prefix + "PreviousMap", c, "", {56, 56}, ButtonStyle::Secondary, Icon::ArrowLeft);
    UiBuilder::place(left.gameObject(), {0, 1}, {0, 1}, {20, -18});
    Button& right = ui.button(prefix + "NextMap", c, "", {56, 56}, ButtonStyle::Secondary, Icon::ArrowRight);
    UiBuilder::place(right.gameObject(), {1, 1}, {1, 1}, {-20, -18});
    Bind(left, std::move(previous));
    Bind(right, std::move(next));
    Text& name = ui.label("CenterMapName", c, "", theme.fontSizes.heading - 6, {380, 56}, TextAlign::MiddleCenter);
    name.bold = true;
    UiBuilder::place(name.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -18});
    return name;
}

// The picture of the environment, its name over its lower edge and a lock while it is locked.
Image& EnvironmentPicture(UiBuilder& ui, Transform& c, float height, float y, Text*& header, GameObject** lock) {
    const auto& theme = ui.theme();
    Image& picture = Picture(ui, "MapPicture", c, {520, height}, {0, y});
    // Fades from almost clear at the top to darker at the bottom, so the name stays readable over
    // a bright picture without a hard edge.
    Image& band = ui.image("NameBand", picture.transform(), {520, 44}, Color{0, 0, 0, 0.01f});
    band.bottomColor = Color{0, 0, 0, 0.55f};
    band.raycastTarget = false;
    UiBuilder::place(band.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 0});
    Text& name = ui.label("MapHeader", band.transform(), "", theme.fontSizes.small + 2, {490, 40});
    name.bold = true;
    header = &name;
    // A null `lock` means that the panel has no locked state to show, and no shade is built.
    // Otherwise the shade covers the whole picture and its object is returned, for the controller
    // to show or hide.
    if (lock) {
        Image& shade = ui.image("MapLock", picture.transform(), Vec2(0), Color{0.05f, 0.06f, 0.1f, 0.55f});
        UiBuilder::rect(shade.gameObject()).stretchToParent();
        shade.cornerRadius = 14;
        shade.raycastTarget = false;
        UiBuilder::place(ui.icon("LockIcon", shade.transform(), Icon::Lock, 64).gameObject(), {0.5f, 0.5f},
                         {0.5f, 0.5f}, {0, 10});
        *lock = &shade.gameObject();
    }
    return picture;
}

// One mission row: child 0 highlight, 1 number, 2 stars, 3 name, 4 lock (the panel finds them by place).
GameObject& MissionButton(UiBuilder& ui, Transform& list, int map, int mission, MapPanelController& panel) {
    const auto& theme = ui.theme();
    Image& face = ui.image("Mission_" + std::to_string(map) + "_" + std::to_string(mission), list, {440, 54},
                           theme.colors.panelLight);
    face.cornerRadius = 12;
    Transform& t = face.transform();
    Image& highlight = ui.image("Highlight", t, Vec2(0), Color{1, 1, 1, 0});
    // Negative margin: the highlight reaches 3 beyond the row on each side. The inner face is
    // inset by 4 from that, so it ends 1 inside the row's edge and an outline 4 thick remains.
    UiBuilder::rect(highlight.gameObject()).stretchToParent(-3);
    highlight.color = theme.colors.accent;
    highlight.cornerRadius = 14;
    highlight.raycastTarget = false;
    // The outline: the accent behind, the face's own colour over all but its edge.
    Image& inner = ui.image("Inner", highlight.transform(), Vec2(0), theme.colors.panelLight);
    UiBuilder::rect(inner.gameObject()).stretchToParent(4);
    inner.cornerRadius = 11;
    inner.raycastTarget = false;
    highlight.gameObject().setActive(false);
    Text& number = ui.label("Number", t, std::to_string(mission + 1), theme.fontSizes.body, {44, 44},
                            TextAlign::MiddleCenter);
    number.bold = true;
    number.color = theme.colors.primary;
    UiBuilder::place(number.gameObject(), {0, 0.5f}, {0, 0.5f}, {10, 0});
    GameObject& stars = ui.node("Stars", t, {120, 36});
    UiBuilder::place(stars, {1, 0.5f}, {1, 0.5f}, {-14, 0});
    // The stars start at 0, 40 and 80, and the last one ends at 114, inside the box of 120. The
    // box begins 134 from the row's right edge, which is why the lock stops at 150.
    for (int k = 0; k < 3; ++k)
        UiBuilder::place(ui.icon("Star" + std::to_string(k), stars.transform(), Icon::Star, 34).gameObject(), {0, 0.5f},
                         {0, 0.5f}, {float(k) * 40, 0});
    Text& name = ui.label("Name", t, "Mission " + std::to_string(mission + 1), theme.fontSizes.small + 2, {220, 44});
    UiBuilder::place(name.gameObject(), {0, 0.5f}, {0, 0.5f}, {62, 0});
    Image& lock = ui.icon("Lock", t, Icon::Lock, 34, theme.colors.textDim);
    UiBuilder::place(lock.gameObject(), {1, 0.5f}, {1, 0.5f}, {-150, 0});
    // One number for the mission across all environments: map 2, mission 3 gives 2 * 8 + 3 = 19.
    // The 8 must equal the number of missions per environment in BuildMissions.
    const int index = map * 8 + mission;
    // The Button component is added to the finished row instead of using ui.button, whose caption
    // would take the place of child 0.
    Button& button = face.gameObject().addComponent<Button>();
    button.targetGraphic = &face;
    engine::Ref<MapPanelController> p = &panel;
    Bind(button, [p, index] {
        if (p) p->OnMissionButton(index);
    });
    // Appended in the order in which the rows are built, so entry i of StarImage belongs to
    // mission index i, like entry i of newLevels. Building the rows in another order would break
    // the match with the index sent on a click.
    panel.StarImage.emplace_back(&stars);
    return face.gameObject();
}

// Rows keep their own width, centred, so a chosen mission grows inside the view.
void UnstretchRows(engine::ui::VerticalLayoutGroup& column) {
    // With both width settings off, a row stays 440 wide in the mission list's view of 500, which
    // leaves 30 at each side for it to grow into.
    column.controlChildWidth = false;
    column.childForceExpandWidth = false;
    column.childAlignment = TextAlign::UpperCenter;
}

// A column like the one a scroll list starts with, for a second list in the same view.
GameObject& ListContent(UiBuilder& ui, Transform& view, float spacing) {
    GameObject& content = ui.node("Content", view, Vec2(0));
    RectTransform& r = UiBuilder::rect(content);
    // Stretched along the top edge with no extra size, the column is as wide as the view. The
    // pivot at the top makes it grow downwards when fitToContent sets its height.
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {0, 0};
    auto& column = content.addComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = spacing;
    column.padding = {spacing, spacing, spacing, spacing};
    column.fitToContent = true;
    UnstretchRows(column);
    return content;
}

// Builds the panel for choosing an environment and a mission, with its MapPanelController. `home`
// must be ready because PLAY calls it, and the stage because its landscapes are handed over. The
// returned panel is hidden; TopPanel receives it in slot 1.
GameObject& BuildMissions(UiBuilder& ui, Transform& canvas, MenuPanelController& home,
                          const std::vector<engine::ui::Sprite>& pictures, const MenuStage::Built& stage) {
    const auto& theme = ui.theme();
    GameObject& panel = ui.node("MapPanel", canvas, Vec2(0));
    UiBuilder::rect(panel).stretchToParent();
    // Switched off before the controller is added, so the wiring below is done on an inactive
    // object.
    panel.setActive(false);
    auto& maps = panel.addComponent<MapPanelController>();
    Image& card = Card(ui, "MissionCard", panel.transform(), 610);
    Transform& c = card.transform();
    engine::Ref<MapPanelController> p = &maps;
    Text& centre = EnvironmentHeader(
        ui, c, "",
        [p] {
            if (p) p->PreviousMap();
        },
        [p] {
            if (p) p->NextMap();
        });
    Text* header = nullptr;
    GameObject* lock = nullptr;
    Image& picture = EnvironmentPicture(ui, c, 150, -84, header, &lock);
    Text& info = ui.label("MapInfo", c, "", theme.fontSizes.small, {520, 56}, TextAlign::UpperLeft);
    info.color = theme.colors.textDim;
    UiBuilder::place(info.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -242});
    Image* fill = nullptr;
    Text* percent = nullptr;
    ProgressRow(ui, c, -314, fill, percent);

    engine::ui::ScrollRect& scroll = ui.scrollList("MissionList", c, {500, 186}, 8);
    // The list ends at 336 + 186 = 522 below the card's top, exactly where PLAY begins (610 - 22 -
    // 66). Eight rows of 54 with gaps and padding of 8 need 504, so about three are visible at
    // once.
    UiBuilder::place(scroll.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -336});
    GameObject& firstContent = scroll.content->gameObject();
    UnstretchRows(*firstContent.getComponent<engine::ui::VerticalLayoutGroup>());
    Transform& view = scroll.transform();
    // Three environments with eight missions each give 24 rows. The outer loop runs over
    // environments, which is what makes the position in newLevels equal to map * 8 + mission.
    for (int map = 0; map < 3; ++map) {
        // Each environment has its own list; they share the view, which scrolls the current one.
        GameObject* content = map == 0 ? &firstContent : &ListContent(ui, view, 8);
        content->setName("Missions_" + std::to_string(map));
        for (int mission = 0; mission < 8; ++mission)
            maps.newLevels.emplace_back(&MissionButton(ui, content->transform(), map, mission, maps));
        // Both fields get the same object, the column that holds this environment's rows.
        maps.levelScroll.emplace_back(content);
        maps.contents.emplace_back(content);
    }
    Button& play = ui.button("PlayButton", c, "PLAY", {500, 66}, ButtonStyle::Success, Icon::Play);
    UiBuilder::place(play.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 22});
    engine::Ref<MenuPanelController> h = &home;
    // PLAY belongs to the shared home controller, not to this panel's MapPanelController, which
    // handles the choice of environment and mission.
    Bind(play, [h] {
        if (h) h->PlayGameAD();
    });

    maps.mapHeader = header;
    maps.CenterMapName = &centre;
    maps.mapBG = &picture;
    maps.mapBGSprites = pictures;
    maps.mapInfoText = &info;
    maps.mapProgress = fill;
    maps.mapProgressPercent = percent;
    maps.StarsRquired = {12, 12, 36};
    maps.PlayButton = &play.gameObject();
    maps.scrollRect = &scroll;
    maps.mapLock = lock;
    // Earned and missing stars use the same picture, so the dark tint below is what tells them
    // apart.
    maps.ActiveStar = engine::ui::IconFactory::sprite(Icon::Star);
    maps.DisabledStar = engine::ui::IconFactory::sprite(Icon::Star);
    maps.DisabledStarTint = Color{0.3f, 0.33f, 0.4f, 1};
    // Added in the stage's order, so the landscapes are indexed as MenuStage built them.
    for (GameObject* landscape : stage.landscapes) maps.MapBG.emplace_back(landscape);
    return panel;
}

// A shorter relative of the mission panel, for multiplayer: it has the arrows, picture and text
// but no progress bar, mission list or lock, and uses its own controller. The returned panel is
// hidden and goes into slot 5 of TopPanel.
GameObject& BuildEnvironmentOnly(UiBuilder& ui, Transform& canvas, MenuPanelController& home,
                                 const std::vector<engine::ui::Sprite>& pictures, const MenuStage::Built& stage) {
    const auto& theme = ui.theme();
    GameObject& panel = ui.node("MpMapPanel", canvas, Vec2(0));
    UiBuilder::rect(panel).stretchToParent();
    panel.setActive(false);
    auto& maps = panel.addComponent<Mp_MapPanelController>();
    Image& card = Card(ui, "MpCard", panel.transform(), 520);
    Transform& c = card.transform();
    engine::Ref<Mp_MapPanelController> p = &maps;
    Text& centre = EnvironmentHeader(
        ui, c, "Mp",
        [p] {
            if (p) p->PreviousMap();
        },
        [p] {
            if (p) p->NextMap();
        });
    Text* header = nullptr;
    Image& picture = EnvironmentPicture(ui, c, 230, -84, header, nullptr);
    Text& info = ui.label("MapInfo", c, "", theme.fontSizes.small + 2, {520, 70}, TextAlign::UpperLeft);
    info.color = theme.colors.textDim;
    UiBuilder::place(info.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -330});
    Text& note = ui.label("RaceNote", c, "Race two riders on your best open mission.", theme.fontSizes.small,
                          {520, 30});
    note.color = theme.colors.accent;
    UiBuilder::place(note.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -396});
    Button& play = ui.button("MpPlayButton", c, "PLAY", {500, 66}, ButtonStyle::Success, Icon::Play);
    UiBuilder::place(play.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 22});
    engine::Ref<MenuPanelController> h = &home;
    // This PLAY calls LoadMenu on the shared home controller, where the mission panel's PLAY calls
    // PlayGameAD.
    Bind(play, [h] {
        if (h) h->LoadMenu();
    });
    maps.mapHeader = header;
    maps.CenterMapName = &centre;
    maps.mapBG = &picture;
    maps.mapBGSprites = pictures;
    maps.mapInfoText = &info;
    for (GameObject* landscape : stage.landscapes) maps.MapBG.emplace_back(landscape);
    return panel;
}

// A question over a dimmed screen, hidden until asked.
Image& Popup(UiBuilder& ui, const std::string& name, Vec2 size, const std::string& title, const std::string& text) {
    const auto& theme = ui.theme();
    // A canvas of its own, with order 20 against the menu's 1, puts the pop-up above the menu.
    GameObject& canvas = ui.canvas(name, 20);
    canvas.addComponent<ScreenFit>();
    // Unlike the decorative images, this layer keeps its raycastTarget, so it can catch clicks
    // meant for the menu behind it.
    Image& dim = ui.image("Dim", canvas.transform(), Vec2(0), theme.colors.overlay);
    UiBuilder::rect(dim.gameObject()).stretchToParent();
    Image& card = ui.panel(name + "Card", dim.transform(), size);
    Text& heading = ui.label("Title", card.transform(), title, theme.fontSizes.heading, {size.x - 60, 56},
                             TextAlign::MiddleCenter);
    heading.bold = true;
    UiBuilder::place(heading.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -26});
    Text& body = ui.label("Text", card.transform(), text, theme.fontSizes.body - 2, {size.x - 70, 80},
                          TextAlign::UpperCenter);
    body.color = theme.colors.textDim;
    UiBuilder::place(body.gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -92});
    canvas.setActive(false);
    return card;
}

// Returns the canvas and not the card, because the canvas is what has to be switched on and off to
// show or hide the dimming as well.
GameObject& BuildExitPopup(UiBuilder& ui, MenuPanelController& home) {
    Image& card = Popup(ui, "ExitPopUp", {600, 290}, "Leave the game?", "Your progress is saved. Come back soon!");
    // Popup nests the card in the dim layer and that in the canvas, hence two steps up. Another
    // level in Popup would make this reach the wrong object, here and in BuildTrainingPopup.
    GameObject& canvas = card.transform().parent()->parent()->gameObject();
    Button& stay = ui.button("QuitNo", card.transform(), "STAY", {250, 64}, ButtonStyle::Secondary);
    // STAY hangs by its right edge at -10 and QUIT by its left edge at 10, which puts a gap of 20
    // in the middle of the card.
    UiBuilder::place(stay.gameObject(), {0.5f, 0}, {1, 0}, {-10, 30});
    Button& quit = ui.button("QuitYes", card.transform(), "QUIT", {250, 64}, ButtonStyle::Danger, Icon::Close);
    UiBuilder::place(quit.gameObject(), {0.5f, 0}, {0, 0}, {10, 30});
    engine::Ref<GameObject> popup = &canvas;
    Bind(stay, [popup] {
        if (popup) popup->setActive(false);
    });
    engine::Ref<MenuPanelController> h = &home;
    Bind(quit, [h] {
        if (h) h->OnGameExit();
    });
    return canvas;
}

// Offers two lengths of training, which reach the controller as TrainingTime(1) or
// TrainingTime(5). The handlers of those two don't hide the pop-up themselves; the close button
// does. Build stores the returned canvas in the home controller.
GameObject& BuildTrainingPopup(UiBuilder& ui, MenuPanelController& home) {
    Image& card = Popup(ui, "TrainingPopup", {640, 340}, "Training ground",
                        "Ride freely against the clock. Take a minute, or watch an advert for five.");
    GameObject& canvas = card.transform().parent()->parent()->gameObject();
    Button& one = ui.button("TrainingOneMinute", card.transform(), "1 MINUTE", {270, 70}, ButtonStyle::Primary);
    UiBuilder::place(one.gameObject(), {0.5f, 0}, {1, 0}, {-10, 34});
    Button& five = ui.button("TrainingFiveMinutes", card.transform(), "5 MINUTES", {270, 70}, ButtonStyle::Success,
                             Icon::Play);
    UiBuilder::place(five.gameObject(), {0.5f, 0}, {0, 0}, {10, 34});
    Button& close = ui.button("TrainingClose", card.transform(), "", {52, 52}, ButtonStyle::Secondary, Icon::Close);
    // The button's middle sits 12 inside the card's top right corner, so with a half size of 26 it
    // overhangs the card by 14.
    UiBuilder::place(close.gameObject(), {1, 1}, {0.5f, 0.5f}, {-12, -12});
    engine::Ref<MenuPanelController> h = &home;
    Bind(one, [h] {
        if (h) h->TrainingTime(1);
    });
    Bind(five, [h] {
        if (h) h->TrainingTime(5);
    });
    engine::Ref<GameObject> popup = &canvas;
    Bind(close, [popup] {
        if (popup) popup->setActive(false);
    });
    return canvas;
}

// A static inside a function is created on first use, so a builder can be registered even while
// other files' globals are still being initialised. The list lasts for the whole run.
std::vector<PanelBuilder>& PanelBuilders() {
    static std::vector<PanelBuilder> builders;
    return builders;
}

}  // namespace

// Must be called before Build to have an effect on that menu. Builders run in the order they were
// added, and again each time the menu is built. Duplicates aren't filtered out, so registering one
// twice runs it twice.
void AddPanelBuilder(PanelBuilder builder) { PanelBuilders().push_back(std::move(builder)); }

// Entry point that creates the whole menu. The scene argument is unused: objects are made through
// GameObject::create and UiBuilder.
void Build(engine::Scene&, const SceneContext& context) {
    // An audio manager that already exists is kept as it is, and its background clip isn't touched
    // here.
    if (!MyAudioManager::instance) {
        // The menu plays the forest's tune as its own background loop.
        MyAudioManager& audio = MyAudioManager::addTo(GameObject::create("Audio"));
        if (audio.BGMAudioSource) audio.BGMAudioSource->setClip(GameSounds::clip(SFX::forestA));
    }
    // Comes before the panels, because they take its landscapes and TopPanel takes its stands,
    // backdrops, shadow and light.
    const MenuStage::Built stage = MenuStage::Build(context.bicycles(), &RiderCatalog::Shared());

    UiBuilder ui;
    GameObject& canvas = ui.canvas("Menu", 1);
    canvas.addComponent<ScreenFit>();
    Transform& root = canvas.transform();
    const auto pictures = EnvironmentPictures();
    // The controller comes first, so the panels built after it start on its choices.
    GameObject& menuObject = GameObject::create("TopPanel", &root);
    UiBuilder::rect(menuObject).stretchToParent();
    // Kept inactive while its fields are filled in below, and switched on once the panel builders
    // have had their turn, so TopPanel isn't active with half its references.
    menuObject.setActive(false);
    auto& menu = menuObject.addComponent<TopPanel>();

    // Null until BuildHome sets it; the next helpers dereference it, so BuildHome can't be moved
    // below them.
    MenuPanelController* home = nullptr;
    GameObject& homePanel = BuildHome(ui, root, menu, pictures, home);
    GameObject& missions = BuildMissions(ui, root, *home, pictures, stage);
    GameObject& environmentOnly = BuildEnvironmentOnly(ui, root, *home, pictures, stage);
    const TopBar bar = BuildTopBar(ui, root, menu);
    GameObject& exitPopup = BuildExitPopup(ui, *home);
    GameObject& trainingPopup = BuildTrainingPopup(ui, *home);
    home->TrainingPopup = &trainingPopup;

    menu.TopBarButtonImages = bar.tabImages;
    menu.TopBarButtonTexts = bar.tabTexts;
    menu.SelectedBG = ui.theme().colors.primary;
    // White at 6% opacity, so an unselected tab is barely lighter than the bar.
    menu.NormalBG = Color{1, 1, 1, 0.06f};
    // The garage, the riders and the upgrades (slots 2, 3 and 4) are added by their own builder.
    menu.UIPanels = {&homePanel, &missions, nullptr, nullptr, nullptr, &environmentOnly};
    menu.ExitPopUp = &exitPopup;
    menu.AdLoading = bar.adLoading;
    menu.Bikpos = stage.bicycleStand;
    menu.CharacterPos = stage.riderStand;
    menu.BackGround = stage.backdrop;
    menu.MapBG = stage.mapBackdrops;
    menu.PlayerShadows = {stage.shadow};
    menu.DirectionalLight = stage.light;
    menu.StarsText = bar.stars;
    // The camera was built with the stage, before TopPanel existed, so it gets its link to the
    // menu here. It must carry a StageCamera, as the result is used directly.
    stage.camera->getComponent<StageCamera>()->menu = &menu;
    auto& back = menuObject.addComponent<MenuBackKey>();
    back.menu = &menu;
    // A new pop-up has to be added here as well if the back key is to know about it.
    back.popups = {&exitPopup, &trainingPopup};
    // Runs when the rest of the menu is wired but TopPanel is still inactive, so a builder can
    // fill the null slots 2 to 4 in time. `stage` is a local of Build: a builder may read it
    // during the call but must not keep the pointer.
    for (const PanelBuilder& builder : PanelBuilders()) builder(Extension{root, menu, *home, context, &stage});
    menuObject.setActive(true);

    GameObject& flow = GameObject::create("SceneFlow");
    flow.addComponent<FrameWatch>().scene = int(SceneId::Menu);
    LoadingScreen::Build(flow, int(SceneId::Race));
    // Shared ownership lets the handler below keep the preparation, and the progress it has made,
    // after Build returns. It also keeps the lambda copyable, as std::function requires.
    auto race = std::make_shared<RacePreparation>(context.bicycles(), context.content());
    // For a scene other than the race, this answers true at once and leaves `race` alone. For the
    // race, it passes the budget to Step and returns its answer. The assignment replaces whatever
    // `prepare` held before.
    LoadScene::prepare = [race](int index, double budget) { return index != int(SceneId::Race) || race->Step(budget); };
    GameObject::create("Focus").addComponent<engine::ui::FocusNavigator>();
}

}  // namespace game::MenuScene
