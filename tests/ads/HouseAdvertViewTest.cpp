/*
 * Checks what the player sees and can press while house adverts are up, using simulated touches,
 * looked-up UI objects and rendered pixels. The controllers decide what is showing and
 * HouseAdvertView turns that into a panel or a banner, so tests usually run a frame between a
 * request and a look at the screen. A button on a separate game canvas counts its clicks to show
 * whether the advert blocks input. The countdown text is also checked by itself, without an
 * engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSettings.h"
#include "game/ads/BannerViewController.h"
#include "game/ads/DontDestroyOnLoadAds.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/HouseAdvertView.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"

namespace {

using namespace game;
using engine::GameObject;
using engine::Vec2;

constexpr double kFrame = 0.1;

// The advertising object with its view, over a game screen whose button sits behind the advert.
class AdvertView : public ::testing::Test {
protected:
    // Members are built before this body runs, so the engine exists here, and SetUp lays out its
    // canvas after the size is fixed.
    AdvertView() { engine::Screen::setSize(1280, 720); }
    void SetUp() override {
        AdSettings::current() = AdSettings{};
        AdSettings::current().fill = AdFill::Always;
        GameObject& ads = GameObject::create("Ads");
        ads.addComponent<DontDestroyOnLoadAds>();
        ads.addComponent<RewardedAdController>();
        ads.addComponent<InterstitialAdController>();
        ads.addComponent<BannerViewController>();
        ads.addComponent<HouseAdvertView>();
        engine::ui::UiBuilder b;
        GameObject& screen = b.canvas("GameScreen");
        gameButton = &b.button("GameButton", screen.transform(), "Go", {300, 120});
        gameButton->onClick.addListener([this] { ++gameClicks; });
        // One frame before the test body, so the view has run once before objects are looked up.
        frame();
    }
    void TearDown() override { AdSettings::current() = AdSettings{}; }

    void frame() { e.runFrame(kFrame); }
    void runSeconds(double s) { e.runFrames(int(s / kFrame + 0.5), kFrame); }
    // Press and release fall in separate frames, so the UI sees each of them. The named object
    // must be active: find returns null for a hidden one, and that is dereferenced here.
    void tap(const std::string& name) {
        const Vec2 p = engine::ui::UiBuilder::rect(*GameObject::find(name)).screenCenter();
        input.simulateTouchBegin(0, p);
        frame();
        input.simulateTouchEnd(0, p);
        frame();
    }
    // False means hidden or absent; the two can't be told apart here.
    static bool shown(const char* name) {
        GameObject* g = GameObject::find(name);  // finds active objects only
        return g && g->activeInHierarchy();
    }
    static std::string text(const char* name) {
        return GameObject::find(name)->getComponent<engine::ui::Text>()->text();
    }

    // Must stay first: the two references below are initialised from its services.
    engine::Engine e;
    engine::Input& input = e.service<engine::Input>();
    engine::ui::UiSystem& ui = e.service<engine::ui::UiSystem>();
    engine::ui::Button* gameButton = nullptr;
    int gameClicks = 0;
};

TEST_F(AdvertView, InterstitialShowsItsCountdownBlocksTheGameAndClosesEarlyWithItsButton) {
    EXPECT_FALSE(shown("HouseAdvertPanel"));
    int closes = 0;
    InterstitialAdController::instance->ShowAd([&] { ++closes; });
    frame();
    ASSERT_TRUE(shown("HouseAdvertPanel"));
    // One frame leaves 2.9 s, which is rounded up to 3.
    EXPECT_EQ(text("AdCountdown"), "Closes in 3");
    EXPECT_EQ(text("AdKindText"), "Advert");
    EXPECT_FALSE(text("AdHeadline").empty());
    EXPECT_TRUE(GameObject::find("AdCloseButton")->getComponent<engine::ui::Button>()->interactable());

    tap("GameButton");  // under the dimmed backdrop
    EXPECT_EQ(gameClicks, 0);
    runSeconds(1);
    // One frame, the two frames of the tap and this second leave 3 - 0.1 - 0.2 - 1 = 1.7 s, shown
    // as 2.
    EXPECT_EQ(text("AdCountdown"), "Closes in 2");

    tap("AdCloseButton");
    frame();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(HouseAdvert::isShowing());
    EXPECT_FALSE(shown("HouseAdvertPanel"));
    EXPECT_EQ(e.time().timeScale(), 1);
    // Runs past the time at which the advert would have ended by itself, to show that closing
    // early doesn't lead to a second callback.
    runSeconds(5);
    EXPECT_EQ(closes, 1);
    // The same tap now counts, so the zero above came from the advert and not from a tap that
    // missed.
    tap("GameButton");
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdvertView, RewardedAdvertCannotBeClosedBeforeItsEnd) {
    int rewards = 0;
    RewardedAdController::instance->ShowAd([&] { ++rewards; });
    frame();
    EXPECT_EQ(text("AdKindText"), "Rewarded advert");
    EXPECT_EQ(text("AdCountdown"), "Reward in 5");
    EXPECT_FALSE(GameObject::find("AdCloseButton")->getComponent<engine::ui::Button>()->interactable());
    tap("AdCloseButton");
    // Asks directly, without the button, so the refusal can't rest on the button being disabled.
    HouseAdvert::requestClose();
    // With the frame and the tap before it, 3.3 of the 5 s have passed. The 2.2 s further down
    // make 5.5.
    runSeconds(3);
    EXPECT_TRUE(HouseAdvert::isShowing());
    EXPECT_EQ(rewards, 0);
    runSeconds(2.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(shown("HouseAdvertPanel"));
}

TEST_F(AdvertView, BannerFollowsItsControllerAndGivesWayToFullScreenAdverts) {
    EXPECT_FALSE(shown("HouseBanner"));
    BannerViewController::instance->ShowAd();
    frame();
    EXPECT_TRUE(shown("HouseBanner"));
    InterstitialAdController::instance->ShowAd([] {});
    frame();
    EXPECT_FALSE(shown("HouseBanner"));
    runSeconds(AdSettings::current().interstitialSeconds + 0.3);
    EXPECT_TRUE(shown("HouseBanner"));
    BannerViewController::instance->HideAd();
    frame();
    EXPECT_FALSE(shown("HouseBanner"));
}

TEST(AdvertCountdown, WholeSecondsRoundedUp) {
    struct Case {
        bool rewarded;
        float left;
        const char* text;
    };
    // Any fraction counts as a whole second, so 2.01 gives 3 and 0.2 gives 1. At zero or below the
    // number gives way to a closing text, which differs for rewarded adverts.
    const Case cases[] = {{false, 3, "Closes in 3"}, {false, 2.01f, "Closes in 3"}, {false, 0.2f, "Closes in 1"},
                          {false, 0, "Closing"},     {true, 4.5f, "Reward in 5"},   {true, -1, "Reward earned"}};
    for (const Case& c : cases) EXPECT_EQ(HouseAdvertView::countdownText(c.rewarded, c.left), c.text) << c.left;
}

// The advert and the banner drawn over a game screen, photographed for a look.
TEST_F(AdvertView, AdvertAndBannerAreDrawnOverTheGame) {
    engine::Renderer& renderer = e.service<engine::Renderer>();
    // These calls return an error text, so empty means success. The renderer must be open before
    // anything is captured.
    ASSERT_EQ(renderer.openHeadless(1280, 720), "");
    BannerViewController::instance->ShowAd();
    frame();
    const std::string dir = BIKESTUNT_BINARY_DIR;
    ASSERT_EQ(renderer.captureScreenshot(dir + "/ads-banner.png"), "");
    const engine::Image banner = renderer.renderToImage();
    const auto at = [](const engine::Image& image, Vec2 p) {
        // Screen points count y from the bottom and image rows from the top, so y is flipped: in a
        // 720-row image, y = 20 reads row 699.
        return image.at(int(p.x), image.height() - 1 - int(p.y));
    };
    const engine::ui::Theme& theme = engine::ui::Theme::current();
    const auto tag = at(banner,
                        engine::ui::UiBuilder::rect(*GameObject::find("BannerTag")).screenCenter() + Vec2(-20, 8));
    // Theme colours run from 0 to 1 and pixels from 0 to 255, hence the scaling. The tolerance
    // leaves room for blending.
    EXPECT_NEAR(tag.r, int(theme.colors.gold.r * 255), 30);
    EXPECT_NEAR(tag.b, int(theme.colors.gold.b * 255), 40);

    InterstitialAdController::instance->ShowAd([] {});
    frame();
    ASSERT_EQ(renderer.captureScreenshot(dir + "/ads-interstitial.png"), "");
    const engine::Image advert = renderer.renderToImage();
    // The game's orange button is dimmed under the backdrop, at the corner of the card.
    const auto corner = at(advert, {20, 20});
    // The three channels together stay under 120, an average below 40 of 255.
    EXPECT_LT(corner.r + corner.g + corner.b, 120);
    // Sampled a little inside the bar's lower left corner, one frame into the advert, when hardly
    // any of its time has gone.
    const auto fill = at(advert,
                         engine::ui::UiBuilder::rect(*GameObject::find("AdTimeBar")).screenBounds().min + Vec2(40, 6));
    EXPECT_GT(fill.r, 200);  // the countdown bar is the theme's orange
}

}  // namespace
