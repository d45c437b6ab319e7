/*
 * Builds the whole loading screen in code and wires it up: the pictures, the bar and the count are
 * handed to the `LoadingPanel`, which picks and updates them, and the canvas to a `LoadScene`,
 * which turns it on. The loader goes on `host` and not on the canvas, because the canvas stays
 * inactive until the loader shows it.
 */
#include "game/frontend/LoadingScreen.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frontend/CoverPicture.h"
#include "game/frontend/LandscapePainter.h"
#include "game/frontend/LoadScene.h"
#include "game/frontend/LoadingPanel.h"
#include "game/frontend/PaintedPicture.h"

namespace game::LoadingScreen {

namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::UiBuilder;

// Both anchors are the same point of the parent, so the element keeps the size it was created
// with. `pivot` is the point of the element that is placed there, moved by `offset`.
RectTransform& Anchor(engine::GameObject& g, Vec2 anchor, Vec2 pivot, Vec2 offset) {
    RectTransform& r = UiBuilder::rect(g);
    r.setAnchors(anchor, anchor);
    r.pivot = pivot;
    r.anchoredPosition = offset;
    return r;
}

}  // namespace

const std::string& HintFor(int picture) {
    static const std::array<std::string, 3> hints{
        "Swipe in the air to flip: every flip you land pays 50 coins.",
        "Nitro runs out fast: save it for the climbs and the last straight.",
        "Land on both wheels. A bad landing puts you back at the last checkpoint.",
    };
    // Wraps around, so a fourth picture would get the first hint again.
    return hints[size_t(picture) % hints.size()];
}

LoadScene& Build(engine::GameObject& host, int sceneToLoad) {
    UiBuilder ui;
    const auto& theme = ui.theme();
    engine::GameObject& canvas = ui.canvas("LoadingScreen", kSortOrder);
    engine::GameObject& panelObject = ui.node("LoadingPanel", canvas.transform(), Vec2(0));
    UiBuilder::rect(panelObject).stretchToParent();
    // The panel object holds the component, so it counts from the moment the screen shows.
    auto& panel = panelObject.addComponent<LoadingPanel>();
    engine::Transform& root = panelObject.transform();

    // The pictures are added first so that the shade, the texts and the bar lie over them.
    for (int i = 0; i < LandscapePainter::kPictures; ++i) {
        engine::ui::Image& picture = ui.image("LoadingBG_" + std::to_string(i), root, Vec2(0), Color{1, 1, 1, 1});
        UiBuilder::rect(picture.gameObject()).stretchToParent();
        // All start hidden; the panel turns one on when it is enabled.
        picture.gameObject().setActive(false);
        picture.gameObject().addComponent<PaintedPicture>().map = i;
        picture.gameObject().addComponent<CoverPicture>();
        // The hint is a child of its picture, so it appears and disappears with it and needs no
        // choice of its own.
        engine::ui::Text& hint = ui.text("Hint", picture.transform(), HintFor(i), theme.fontSizes.body, {1000, 44});
        hint.color = Color{1, 1, 1, 0.92f};
        Anchor(hint.gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 150});
        panel.BG.emplace_back(&picture.gameObject());
    }

    // A dark band along the bottom, so the count reads over any picture.
    engine::ui::Image& shade = ui.image("Shade", root, Vec2(0, 240), Color{0.02f, 0.03f, 0.05f, 0.01f});
    // The band runs from almost clear at its top edge to 0.82 opaque at the bottom, so it has no
    // visible border.
    shade.bottomColor = Color{0.02f, 0.03f, 0.05f, 0.82f};
    shade.raycastTarget = false;
    RectTransform& shadeRect = UiBuilder::rect(shade.gameObject());
    // Anchored to both bottom corners, the band spans any screen width and keeps its height of
    // 240.
    shadeRect.setAnchors({0, 0}, {1, 0});
    shadeRect.pivot = {0.5f, 0};

    engine::ui::Text& title = ui.text("GameTitle", root, "BIKESTUNT", theme.fontSizes.title, {600, 90});
    title.bold = true;
    title.alignment = engine::ui::TextAlign::MiddleLeft;
    Anchor(title.gameObject(), {0, 1}, {0, 1}, {56, -36});

    engine::ui::Image& bar = ui.image("ProgressTrack", root, {760, 18}, Color{1, 1, 1, 0.22f});
    bar.cornerRadius = 9;
    Anchor(bar.gameObject(), {0.5f, 0}, {0.5f, 0.5f}, {0, 70});
    engine::ui::Image& fill = ui.image("ProgressBar", bar.transform(), Vec2(0), theme.colors.primary);
    // The fill covers the whole track; how much of it is seen comes from the fill amount, 0 to 1,
    // that the panel sets.
    UiBuilder::rect(fill.gameObject()).stretchToParent();
    fill.cornerRadius = 9;
    fill.bottomColor = theme.colors.primaryDark;
    fill.filled = true;
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    panel.progressBar = &fill;

    // "Loading" at the bar's left end, the count at its right, both just above it.
    engine::ui::Text& label = ui.text("LoadingLabel", root, "Loading", theme.fontSizes.body, {300, 46});
    label.alignment = engine::ui::TextAlign::LowerLeft;
    label.color = theme.colors.textDim;
    // The bar is 760 wide and centred, so its ends are at -380 and 380, where the label begins and
    // the count ends. Its top edge is at 70 + 9 = 79, just under both texts. Moving or resizing
    // the bar means changing these offsets.
    Anchor(label.gameObject(), {0.5f, 0}, {0, 0}, {-380, 86});
    engine::ui::Text& percent = ui.text("PercentText", root, "0%", theme.fontSizes.heading, {200, 56});
    percent.bold = true;
    percent.alignment = engine::ui::TextAlign::LowerRight;
    Anchor(percent.gameObject(), {0.5f, 0}, {1, 0}, {380, 84});
    panel.PercentText = &percent;

    // Hidden only after everything is wired, so the panel finds its pictures, text and bar in
    // place when the loader shows it.
    canvas.setActive(false);
    auto& loader = host.addComponent<LoadScene>();
    loader.sceneToLoad = sceneToLoad;
    loader.loadingScreen = &canvas;
    return loader;
}

}  // namespace game::LoadingScreen
