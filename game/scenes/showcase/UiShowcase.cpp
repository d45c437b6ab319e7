/*
 * Builds a sample menu screen: `build` makes the canvas and backdrop, then three helpers and some
 * code of its own add the top bar, mission list, settings and bottom row. Two helpers store
 * widgets for the caller through `out`, so the top bar has to exist before Play's listener takes
 * the coin label from it. Widgets are placed mainly by `at`, from an anchor in the parent, or by a
 * layout group. The bicycle picture comes from a real model and camera far from the other views.
 */
#include "game/scenes/showcase/UiShowcase.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ObjectPicture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/scenes/showcase/RenderShowcase.h"

namespace game {

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Vec3 kStudio{0, -500, 0};  // where the pictured bicycle stands, out of every other view

// Putting both anchors on one point keeps the size the builder gave and makes `position` an offset
// from that point: anchor {0.5, 1} with {0, -64} lies 64 below the middle of the top edge.
RectTransform& at(Component& c, Vec2 anchor, Vec2 position) {
    RectTransform& r = UiBuilder::rect(c.gameObject());
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    return r;
}

// The bicycle is turned 90 degrees to stand side-on to a camera on its -z side, and the camera's
// clear colour becomes the picture's backdrop.
Sprite bicyclePicture(const Theme& theme) {
    GameObject& bike = GameObject::create("PictureBicycle");
    bike.transform().setPosition(kStudio);
    bike.transform().setEulerAngles({0, 90, 0});
    bike.addComponent<MeshRenderer>(RenderShowcase::bicycleMesh(theme.colors.primary, theme.colors.accent),
                                    Material::lit());
    GameObject& light = GameObject::create("PictureLight");
    light.transform().setEulerAngles({40, -30, 0});
    light.addComponent<DirectionalLight>().setShadows(false);
    GameObject& eye = GameObject::create("PictureCamera");
    eye.transform().setPosition(kStudio + Vec3(-0.95f, 1.25f, -3.15f));
    eye.transform().lookAt(kStudio + Vec3(0.15f, 0.95f, 0));
    Camera& camera = eye.addComponent<Camera>();
    camera.setFieldOfView(38);
    camera.setClearFlags(ClearFlags::SolidColor);
    camera.setBackgroundColor(theme.colors.panelLight);
    // 360 by 200 has the same 1.8 ratio as the 216 by 120 image that shows it, so the bicycle is
    // not stretched.
    return ObjectPicture::attach(camera, 360, 200);
}

void topBar(UiBuilder& b, Transform& root, UiShowcase& out) {
    const Theme& theme = b.theme();
    Image& bar = b.panel("TopBar", root, {1240, 96});
    at(bar, {0.5f, 1}, {0, -64});
    Text& title = b.text("Title", bar.transform(), "<b>BIKE</b> STUNT <color=#ff8a1f>RACING</color>",
                         theme.fontSizes.heading, {600, 80});
    at(title, {0, 0.5f}, {330, 0});
    title.alignment = TextAlign::MiddleLeft;
    GameObject& wallet = b.node("Wallet", bar.transform(), {420, 70});
    at(*wallet.getComponent<RectTransform>(), {1, 0.5f}, {-230, 0});
    // The row sets out its children itself, so they need no `at`. Their widths of 52, 110, 52 and
    // 80 and three gaps of 10 come to 324, inside the node's 420.
    auto& row = wallet.addComponent<HorizontalLayoutGroup>();
    row.spacing = 10;
    row.childAlignment = TextAlign::MiddleRight;
    b.icon("CoinIcon", wallet.transform(), Icon::Coin, 52);
    // The text has to match the listener's starting total of 100 in `build`.
    out.coins = &b.text("CoinText", wallet.transform(), "100", theme.fontSizes.body, {110, 60});
    out.coins->bold = true;
    b.icon("GemIcon", wallet.transform(), Icon::Gem, 52);
    b.text("GemText", wallet.transform(), "25", theme.fontSizes.body, {80, 60}).bold = true;
}

void missionPanel(UiBuilder& b, Transform& root) {
    const Theme& theme = b.theme();
    Image& card = b.panel("MissionPanel", root, {520, 430});
    at(card, {0, 0.5f}, {310, 20});
    Text& header = b.text("Header", card.transform(), "Dalby Forest", theme.fontSizes.heading, {480, 60});
    at(header, {0.5f, 1}, {0, -40});
    header.bold = true;
    ScrollRect& list = b.scrollList("Missions", card.transform(), {480, 296}, 10);
    at(list, {0.5f, 0.5f}, {0, -6});
    // Eight rows of 72 take 576 before any gaps, against 296 in view, so the list has something to
    // scroll. Rows go under `content`, the part that moves.
    for (int i = 0; i < 8; ++i) {
        Button& rowButton = b.button("Mission" + std::to_string(i), list.content->transform(), "", {440, 72},
                                     ButtonStyle::Secondary);
        Text& label = b.text("Label", rowButton.transform(), "Mission " + std::to_string(i + 1), theme.fontSizes.body,
                             {200, 60});
        at(label, {0, 0.5f}, {124, 0});
        label.alignment = TextAlign::MiddleLeft;
        for (int s = 0; s < 3; ++s) {
            // Lit stars go 3, 2, 1, 0 and start again: row 1 has 3 - 1 = 2, row 4 has 3 - 0 = 3.
            const Color lit = s < 3 - i % 4 ? Color{1, 1, 1, 1} : Color{0.3f, 0.33f, 0.4f, 1};
            at(b.icon("Star", rowButton.transform(), Icon::Star, 40, lit), {1, 0.5f}, {-150 + 44.0f * float(s), 0});
        }
        if (i >= 5) {
            b.icon("Lock", rowButton.transform(), Icon::Lock, 38, theme.colors.textDim);
            rowButton.setInteractable(false);
        }
    }
    Image& progress = b.image("Progress", card.transform(), {440, 16}, theme.colors.panelLight);
    at(progress, {0.5f, 0}, {0, 30});
    progress.cornerRadius = 8;
    Image& fill = b.image("Fill", progress.transform(), {440, 16}, theme.colors.success);
    fill.cornerRadius = 8;
    fill.filled = true;
    // The fill has its track's full size and is cut to 0.625 of it, 275 of 440.
    fill.setFillAmount(0.625f);
}

void settingsPanel(UiBuilder& b, Transform& root, UiShowcase& out) {
    const Theme& theme = b.theme();
    Image& side = b.panel("SettingsPanel", root, {560, 400});
    at(side, {1, 0.5f}, {-330, 20});
    Text& volume = b.text("VolumeLabel", side.transform(), "Music volume", theme.fontSizes.small, {480, 40});
    at(volume, {0.5f, 1}, {0, -40});
    volume.alignment = TextAlign::MiddleLeft;
    volume.color = theme.colors.textDim;
    out.volume = &b.slider("Volume", side.transform(), {460, 16});
    at(*out.volume, {0.5f, 1}, {0, -90});
    out.volume->setValue(0.7f);

    // A radius of half the side turns each square into a circle. Ring, arc, hole and label are
    // added in that order because later ones cover earlier ones; the hole leaves a band of (150 -
    // 112) / 2 = 19.
    Image& ring = b.image("Ring", side.transform(), {150, 150}, theme.colors.panelLight);
    ring.cornerRadius = 75;
    at(ring, {0, 0.5f}, {120, 20});
    Image& arc = b.image("Arc", ring.transform(), {150, 150}, theme.colors.accent);
    arc.cornerRadius = 75;
    arc.filled = true;
    arc.fillMethod = FillMethod::Radial360;
    arc.fillOrigin = 2;
    arc.setFillAmount(0.72f);
    // Alpha is forced to 1: a see-through panel colour would let the arc show in the middle.
    Image& hole = b.image("Hole", ring.transform(), {112, 112},
                          Color{theme.colors.panel.r, theme.colors.panel.g, theme.colors.panel.b, 1});
    hole.cornerRadius = 56;
    b.text("Percent", ring.transform(), "72%", theme.fontSizes.body, {120, 50}).bold = true;

    Image& picture = b.image("BicyclePicture", side.transform(), {216, 120}, Color{1, 1, 1, 1});
    picture.sprite = bicyclePicture(theme);
    picture.cornerRadius = theme.cornerRadius * 0.8f;
    picture.raycastTarget = false;
    at(picture, {1, 0.5f}, {-170, 22});
    Text& rich = b.text("Rich", side.transform(), "Best: <b>1<sup>st</sup></b> in <color=#45d6ff>1:42.5</color>",
                        theme.fontSizes.body, {320, 50});
    at(rich, {1, 0.5f}, {-170, -70});

    out.locked = &b.button("Locked", side.transform(), "Locked", {220, 70}, ButtonStyle::Secondary, Icon::Lock);
    at(*out.locked, {1, 0}, {-140, 60});
    out.locked->setInteractable(false);
    at(b.button("Nitro", side.transform(), "", {70, 70}, ButtonStyle::Danger, Icon::Nitro), {0, 0}, {120, 60});
}

}  // namespace

UiShowcase UiShowcase::build(const Theme& theme) {
    UiShowcase out;
    UiBuilder b(theme);
    GameObject& canvas = b.canvas("Canvas");
    Transform& root = canvas.transform();
    // Added first so that the other widgets are drawn over it.
    Image& backdrop = b.image("Backdrop", root, Vec2(0), theme.colors.background);
    UiBuilder::rect(backdrop.gameObject()).stretchToParent();
    backdrop.bottomColor = Color{0.03f, 0.04f, 0.07f, 1};

    topBar(b, root, out);
    missionPanel(b, root);
    settingsPanel(b, root, out);

    GameObject& tools = b.node("Tools", root, {760, 90});
    at(*tools.getComponent<RectTransform>(), {0.5f, 0}, {-150, 70});
    auto& toolRow = tools.addComponent<HorizontalLayoutGroup>();
    toolRow.spacing = 14;
    // Eight buttons of 80 and seven gaps of 14 need 738 of the 760.
    for (Icon icon : {Icon::Home, Icon::Settings, Icon::Restart, Icon::Pause, Icon::Camera, Icon::ArrowLeft,
                      Icon::ArrowRight, Icon::Flag})
        b.button("Tool", tools.transform(), "", {80, 80}, ButtonStyle::Secondary, icon);

    out.play = &b.button("PlayButton", root, "PLAY", {300, 100}, ButtonStyle::Primary, Icon::Play);
    at(*out.play, {1, 0}, {-190, 80});
    // Copied out as a plain pointer because `out` is a local that may be gone when a press comes.
    // The listener keeps its own `total`, so the first press shows 120 and the next 140.
    Text* coins = out.coins;
    out.play->onClick.addListener([coins, total = 100]() mutable {
        total += 20;
        coins->setText(std::to_string(total));
    });

    out.stick = &b.joystick("Stick", root, {400, 300}, 180);
    at(*out.stick, {0.5f, 0.5f}, {0, -120});
    return out;
}

}  // namespace game
