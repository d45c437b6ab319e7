/*
 * Builds the first scene: the advertising object, the title over painted landscapes, and the chain
 * of steps that ends in the menu. The steps do not call each other directly; one hands over to the
 * next by switching on an object that was built inactive. Advertising is made once and then kept,
 * while the splash and the flow objects are made anew at each build. Without a content folder the
 * splash still runs, only without preparing the menu's environment pictures.
 */
#include "game/scenes/SplashScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/AppOpenAdController.h"
#include "game/ads/BannerViewController.h"
#include "game/ads/DontDestroyOnLoadAds.h"
#include "game/ads/HouseAdvertView.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"
#include "game/frontend/CoverPicture.h"
#include "game/frontend/EnvironmentPictures.h"
#include "game/frontend/FrameWatch.h"
#include "game/frontend/LandscapePainter.h"
#include "game/frontend/LoadScene.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/PaintedPicture.h"
#include "game/frontend/SplashScreenLoader.h"
#include "game/frontend/TestConnection.h"
#include "game/scenes/SceneContext.h"
#include "game/scenes/SceneId.h"

namespace game::SplashScene {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::UiBuilder;

// One advertising object for the whole run: a first scene entered again keeps the one it made.
void AddAdvertising() {
    // The static instance stands for the whole advertising object, so its five components are made
    // together or not at all.
    if (RewardedAdController::instance) return;
    GameObject& ads = GameObject::create("Advertising");
    ads.addComponent<DontDestroyOnLoadAds>();
    ads.addComponent<RewardedAdController>();
    ads.addComponent<InterstitialAdController>();
    ads.addComponent<BannerViewController>();
    ads.addComponent<HouseAdvertView>();
}

void BuildSplash() {
    UiBuilder ui;
    const auto& theme = ui.theme();
    GameObject& canvas = ui.canvas("Splash", 0);
    // The pictures are made first, hidden; the loader shows one when it is created.
    GameObject& holder = GameObject::create("SplashPictures", &canvas.transform());
    UiBuilder::rect(holder).stretchToParent();
    // The holder is off while LoadingBGs is filled, so the loader starts with the full list once
    // the holder is switched on. On an active holder it would start with an empty one.
    holder.setActive(false);
    auto& splash = holder.addComponent<SplashScreenLoader>();
    // The picture's name, its map and its position in LoadingBGs all carry the same number, from 0
    // to kPictures - 1.
    for (int i = 0; i < LandscapePainter::kPictures; ++i) {
        engine::ui::Image& picture = ui.image("SplashBG_" + std::to_string(i), holder.transform(), Vec2(0), Color{});
        UiBuilder::rect(picture.gameObject()).stretchToParent();
        picture.gameObject().addComponent<PaintedPicture>().map = i;
        picture.gameObject().addComponent<CoverPicture>();
        splash.LoadingBGs.emplace_back(&picture.gameObject());
    }
    holder.setActive(true);

    // Its own width is 0 because the anchors below stretch it from x 0 to 1, the full width of the
    // canvas. It fades from nearly clear, alpha 0.01, to 0.55 at the bottom.
    engine::ui::Image& band = ui.image("TitleBand", canvas.transform(), {0, 260}, Color{0.02f, 0.03f, 0.06f, 0.01f});
    band.bottomColor = Color{0.02f, 0.03f, 0.06f, 0.55f};
    band.raycastTarget = false;
    auto& bandRect = UiBuilder::rect(band.gameObject());
    bandRect.setAnchors({0, 0.5f}, {1, 0.5f});
    engine::ui::Text& title = ui.text("GameTitle", canvas.transform(), "BIKESTUNT", 120, {1100, 150});
    title.bold = true;
    UiBuilder::rect(title.gameObject()).anchoredPosition = {0, 30};
    engine::ui::Text& line = ui.text("Tagline", canvas.transform(), "Ride. Flip. Win.", theme.fontSizes.heading,
                                     {900, 60});
    line.color = theme.colors.primary;
    line.bold = true;
    UiBuilder::rect(line.gameObject()).anchoredPosition = {0, -62};
}

}  // namespace

void Build(engine::Scene&, const SceneContext& context) {
    AddAdvertising();
    BuildSplash();
    GameObject& flow = GameObject::create("SceneFlow");
    flow.addComponent<FrameWatch>().scene = int(SceneId::Splash);
    // The menu's pictures of the environments are drawn while the splash shows.
    if (context.hasContent()) flow.addComponent<EnvironmentPictures>().content = context.content();
    LoadingScreen::Build(flow, int(SceneId::Menu));
    // The menu opens through the loader once the app-open step is over: the step starts the
    // connection test, which starts the loader.
    GameObject& connection = GameObject::create("TestConnection");
    // Switched off before TestConnection is added, so that the test waits for the app-open step
    // instead of starting with the build.
    connection.setActive(false);
    connection.addComponent<TestConnection>();
    auto& appOpen = flow.addComponent<AppOpenAdController>();
    engine::Ref<GameObject> test = &connection;
    // The handler holds a Ref, so a step that ends after the object has gone has nothing to switch
    // on.
    appOpen.onStepEnded = [test] {
        if (test) test->setActive(true);
    };
}

}  // namespace game::SplashScene
