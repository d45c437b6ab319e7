/*
 * Drives the rewarded, interstitial, banner and app-open controllers through simulated frames and
 * checks when an advert is up, who gets called back and whether the game resumes. A test picks a
 * fill, builds the "Ads" object, then advances time in steps of 0.1 s. The controllers are reached
 * through their static instances, while HouseAdvert holds the one full-screen advert they share.
 * Settings and hooks are static too, so the fixture sets them up and clears them around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AppOpenAdController.h"
#include "game/ads/BannerViewController.h"
#include "game/ads/DontDestroyOnLoadAds.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"

namespace {

using namespace game;

constexpr double kFrame = 0.1;

class Adverts : public ::testing::Test {
protected:
    void SetUp() override {
        AdSettings::current() = AdSettings{};
        HouseAdvert::audioPause = [this](bool paused) { audioPaused = paused; };
        RewardedAdController::loadedStatusChanged = [this](bool loaded) { statusSeen.push_back(loaded); };
    }
    void TearDown() override {
        // The hooks capture this fixture and must be cleared here. The members they write to are
        // declared after the engine and so are destroyed before it; a hook firing during the
        // engine's teardown would touch dead objects.
        HouseAdvert::audioPause = nullptr;
        RewardedAdController::loadedStatusChanged = nullptr;
        AdSettings::current() = AdSettings{};
    }
    engine::GameObject& makeAds(AdFill fill) {
        // Set before the controllers are added, so they start out under this fill.
        AdSettings::current().fill = fill;
        auto& ads = engine::GameObject::create("Ads");
        ads.addComponent<DontDestroyOnLoadAds>();
        ads.addComponent<RewardedAdController>();
        ads.addComponent<InterstitialAdController>();
        ads.addComponent<BannerViewController>();
        return ads;
    }
    // Adding 0.5 rounds to the nearest frame. A quotient such as 2.8 / 0.1 can land just under 28,
    // and plain truncation would then lose a frame.
    void runSeconds(double seconds) { e.runFrames(int(seconds / kFrame + 0.5), kFrame); }

    engine::Engine e;
    bool audioPaused = false;
    std::vector<bool> statusSeen;
};

TEST_F(Adverts, WithNoAdvertEverReadyRewardsNeverRunAndInterstitialsCallBackAtOnce) {
    makeAds(AdFill::Never);
    runSeconds(30);
    ASSERT_TRUE(RewardedAdController::instance);
    EXPECT_FALSE(RewardedAdController::instance->AdLoadedStatus());
    int rewards = 0;
    RewardedAdController::instance->ShowAd([&] { ++rewards; });
    EXPECT_FALSE(HouseAdvert::isShowing());
    // The request is dropped, not queued: another 30 s bring neither an advert nor a reward.
    runSeconds(30);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(e.time().timeScale(), 1);

    int closes = 0;
    InterstitialAdController::instance->ShowAd([&] { ++closes; });
    EXPECT_EQ(closes, 1);  // before ShowAd returned
    EXPECT_FALSE(HouseAdvert::isShowing());
    BannerViewController::instance->ShowAd();
    EXPECT_FALSE(BannerViewController::instance->isVisible());
    EXPECT_TRUE(statusSeen.empty());
}

TEST_F(Adverts, ARewardedAdvertPausesTheGameAndRewardsWhenItCloses) {
    makeAds(AdFill::Always);
    e.runFrame(kFrame);
    RewardedAdController& rewarded = *RewardedAdController::instance;
    EXPECT_TRUE(rewarded.AdLoadedStatus());
    int rewards = 0;
    rewarded.ShowAd([&] {
        ++rewards;
        // Time must run again before the callback, so that reward code doesn't start inside a
        // paused game.
        EXPECT_EQ(engine::Engine::current().time().timeScale(), 1);  // resumed before the reward runs
    });
    EXPECT_TRUE(HouseAdvert::isShowing());
    EXPECT_EQ(HouseAdvert::kind(), AdKind::Rewarded);
    EXPECT_EQ(e.time().timeScale(), 0);
    EXPECT_TRUE(audioPaused);
    EXPECT_FALSE(rewarded.AdLoadedStatus());

    // With the default of 5 s this runs 40 frames and leaves 1 s. The 0.05 tolerance below is half
    // a frame.
    runSeconds(AdSettings::current().rewardedSeconds - 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_NEAR(HouseAdvert::secondsLeft(), 1, 0.05);
    // Two frames more than the second that is left, so the end is surely passed.
    runSeconds(1.2);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(HouseAdvert::isShowing());
    EXPECT_EQ(e.time().timeScale(), 1);
    EXPECT_FALSE(audioPaused);
    EXPECT_TRUE(rewarded.AdLoadedStatus());  // the next one is loaded
    // Loaded at first, not loaded once the advert is taken to be shown, loaded again after it
    // closes.
    EXPECT_EQ(statusSeen, (std::vector<bool>{true, false, true}));
    runSeconds(10);
    EXPECT_EQ(rewards, 1);
}

TEST_F(Adverts, AnAdvertBecomesReadyAfterItsLoadingTimeEvenWhileTheGameIsPaused) {
    AdSettings::current().loadSeconds = 3;
    // At time scale 0 scaled time stands still, so loading has to count unscaled time. It is not
    // ready at 2.8 s and is ready at 3.2 s, either side of the 3 s set above.
    e.time().setTimeScale(0);
    makeAds(AdFill::AfterLoading);
    runSeconds(2.8);
    EXPECT_FALSE(RewardedAdController::instance->AdLoadedStatus());
    runSeconds(0.4);
    EXPECT_TRUE(RewardedAdController::instance->AdLoadedStatus());
    EXPECT_TRUE(InterstitialAdController::instance->AdLoadedStatus());
    // One entry, although two controllers became ready: the hook belongs to the rewarded one.
    EXPECT_EQ(statusSeen, std::vector<bool>{true});
}

TEST_F(Adverts, InterstitialsKeepTheirIntervalAndStayAwayFromRewardedAdverts) {
    makeAds(AdFill::Always);
    AdSettings& s = AdSettings::current();
    e.runFrame(kFrame);
    int closes = 0;
    InterstitialAdController::instance->ShowAd([&] { ++closes; });
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(HouseAdvert::kind(), AdKind::Interstitial);
    runSeconds(s.interstitialSeconds + 0.2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(e.time().timeScale(), 1);

    // A refused interstitial still calls back, before ShowAd returns. Callers can therefore
    // continue their flow from the callback whether or not an advert came up.
    InterstitialAdController::instance->ShowAd([&] { ++closes; });  // too soon: at once
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(HouseAdvert::isShowing());

    runSeconds(s.interstitialInterval);
    RewardedAdController::instance->ShowAd([] {});
    InterstitialAdController::instance->ShowAd([&] { ++closes; });  // another advert is up: at once
    EXPECT_EQ(closes, 3);
    runSeconds(s.rewardedSeconds + 0.2);
    InterstitialAdController::instance->ShowAd([&] { ++closes; });  // just after a rewarded one: at once
    EXPECT_EQ(closes, 4);
    // Once this pause has also passed, the callback waits for the advert again, so the count stays
    // at 4.
    runSeconds(s.afterRewardedPause);
    InterstitialAdController::instance->ShowAd([&] { ++closes; });
    EXPECT_EQ(closes, 4);
    EXPECT_TRUE(HouseAdvert::isShowing());
}

TEST_F(Adverts, AnAdvertCutShortNeverLeavesTheGamePaused) {
    auto& ads = makeAds(AdFill::Always);
    e.runFrame(kFrame);
    int rewards = 0, closes = 0;
    RewardedAdController::instance->ShowAd([&] { ++rewards; });
    // Switching the object off in mid-advert must end the advert and restore the time scale, but
    // it earns no reward.
    ads.setActive(false);
    EXPECT_FALSE(HouseAdvert::isShowing());
    EXPECT_EQ(e.time().timeScale(), 1);
    EXPECT_EQ(rewards, 0);

    ads.setActive(true);
    // Long enough for an interstitial to be allowed again; the ASSERT below relies on it.
    runSeconds(40);
    InterstitialAdController::instance->ShowAd([&] { ++closes; });
    ASSERT_TRUE(HouseAdvert::isShowing());
    ads.setActive(false);
    EXPECT_EQ(closes, 1);  // an interstitial's caller always gets its callback
    EXPECT_EQ(e.time().timeScale(), 1);
}

TEST_F(Adverts, TheBannerShowsWhileAskedForAndNotUnderAFullScreenAdvert) {
    makeAds(AdFill::Always);
    e.runFrame(kFrame);
    BannerViewController& banner = *BannerViewController::instance;
    EXPECT_FALSE(banner.isVisible());
    banner.ShowAd();
    EXPECT_TRUE(banner.isVisible());
    RewardedAdController::instance->ShowAd([] {});
    EXPECT_FALSE(banner.isVisible());
    runSeconds(AdSettings::current().rewardedSeconds + 0.2);
    EXPECT_TRUE(banner.isVisible());
    banner.HideAd();
    EXPECT_FALSE(banner.isVisible());
}

struct AppOpenCase {
    AdFill fill;
    double menuBy;     // the menu is open by then
    double notBefore;  // and not before
    bool advertShown;
};

TEST_F(Adverts, TheAppOpenStepLoadsTheMenuAfterItsAdvertOrAfterTwoSeconds) {
    // With no advert the step gives up after about 2 s; with one it lasts the 3 s set below. The
    // limits leave a frame or two on either side.
    const AppOpenCase cases[] = {{AdFill::Never, 2.2, 1.9, false}, {AdFill::Always, 3.2, 2.9, true}};
    for (const AppOpenCase& c : cases) {
        SCOPED_TRACE(int(c.fill));
        engine::Engine local;
        AdSettings::current().fill = c.fill;
        AdSettings::current().appOpenSeconds = 3;
        local.scenes().registerScene(0, "Splash", [](engine::Scene&) {
            auto& ads = engine::GameObject::create("Ads");
            ads.addComponent<DontDestroyOnLoadAds>();
            ads.addComponent<AppOpenAdController>();
        });
        local.scenes().registerScene(1, "Menu", [](engine::Scene&) {});
        local.scenes().loadScene(0);
        bool sawAdvert = false;
        double t = 0;
        // The 10 s cap ends the loop if the menu never loads, and the upper limit below then fails
        // instead of the test hanging.
        while (!local.scenes().loadedScene(1) && t < 10) {
            local.runFrame(kFrame);
            t += kFrame;
            // Sampled each frame, because the advert is already gone when the menu is open.
            sawAdvert |= HouseAdvert::kind() == AdKind::AppOpen;
        }
        // The small allowance covers rounding from adding 0.1 over and over.
        EXPECT_LE(t, c.menuBy + 1e-6);
        EXPECT_GE(t, c.notBefore);
        EXPECT_EQ(sawAdvert, c.advertShown);
        EXPECT_FALSE(HouseAdvert::isShowing());
        EXPECT_TRUE(engine::GameObject::find("Ads"));  // the advertising object survives the load
    }
}

}  // namespace
