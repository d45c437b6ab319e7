// The advert hooks a scene carries: reward buttons that follow the rewarded advert's readiness,
// and panels that carry the banner while they are shown.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ads/AdSettings.h"
#include "game/ads/BannerAdReferences.h"
#include "game/ads/BannerViewController.h"
#include "game/ads/RewardedAdController.h"
#include "game/ads/RewardedAdReferences.h"

namespace {

using engine::GameObject;
using namespace game;

// Gives each test an engine with an advertising object and known settings. Adverts load in one
// simulated second, so the tests count frames of 0.1 s and never wait in real time.
class AdReferences : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are shared by the whole program, so they are reset here and again in
        // `TearDown`; otherwise the short loading time would leak into other tests.
        AdSettings::current() = AdSettings{};
        AdSettings::current().loadSeconds = 1;
        GameObject& ads = GameObject::create("Advertising");
        ads.addComponent<RewardedAdController>();
        ads.addComponent<BannerViewController>();
    }
    void TearDown() override { AdSettings::current() = AdSettings{}; }
    static engine::ui::Button& MakeButton(const char* name) {
        return GameObject::create(name).addComponent<engine::ui::Button>();
    }

    // A member, so it exists before `SetUp` creates objects in it and outlives `TearDown`.
    engine::Engine e;
};

TEST_F(AdReferences, RewardButtonsArePressableExactlyWhileARewardedAdvertIsReady) {
    engine::ui::Button& coins = MakeButton("AdforCoins");
    engine::ui::Button& gone = MakeButton("Gone");
    GameObject& holder = GameObject::create("References");
    // Kept inactive while the list is filled, so the component first wakes with its buttons in
    // place.
    holder.setActive(false);
    auto& references = holder.addComponent<RewardedAdReferences>();
    references.rewardButtons = {&coins, &gone};
    // Leaves a destroyed button in the list; the references must pass over it and still serve the
    // living one.
    GameObject::destroy(&gone.gameObject());
    holder.setActive(true);
    e.runFrame(0.1);
    EXPECT_FALSE(coins.interactable()) << "first active: the status of the moment";

    // With the frame above this makes 1.1 s, just past the one second of loading.
    e.runFrames(10, 0.1);
    ASSERT_TRUE(RewardedAdController::instance->AdLoadedStatus());
    EXPECT_TRUE(coins.interactable()) << "told when the advert is ready";
    RewardedAdController::instance->ShowAd([] {});
    EXPECT_FALSE(coins.interactable()) << "and when it is taken";

    // A scene opened while an advert is ready starts with its buttons pressable.
    e.runFrames(int((AdSettings::current().rewardedSeconds + 1.5f) / 0.1f), 0.1);
    engine::ui::Button& gems = MakeButton("AdforGems");
    // Switched off by hand, so the final check passes only if the references switch it on.
    gems.setInteractable(false);
    GameObject& next = GameObject::create("NextReferences");
    next.setActive(false);
    next.addComponent<RewardedAdReferences>().rewardButtons = {&gems};
    next.setActive(true);
    e.runFrame(0.1);
    EXPECT_TRUE(gems.interactable());
}

TEST_F(AdReferences, APanelCarryingTheBannerShowsItWhileThePanelIsShown) {
    // 1.5 s is past the loading time, so a hidden banner below is due to the panel and not to
    // loading.
    e.runFrames(15, 0.1);  // the banner has loaded
    BannerViewController& banner = *BannerViewController::instance;
    GameObject& panel = GameObject::create("SettingsUIPanel");
    panel.setActive(false);
    BannerAdReferences::CarryOn(panel);
    // Called twice on purpose: a second call must not add a second component.
    BannerAdReferences::CarryOn(panel);
    EXPECT_EQ(panel.getComponents<BannerAdReferences>().size(), 1u);
    EXPECT_FALSE(banner.isVisible());
    panel.setActive(true);
    EXPECT_TRUE(banner.isVisible());
    panel.setActive(false);
    EXPECT_FALSE(banner.isVisible());
}

}  // namespace
