// The booster panel at a race's start: its buttons follow the rewarded advert's readiness, a
// booster comes only after an advert watched to its end and once a race, keys reach the buttons,
// and the panel goes once the start is over.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSettings.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/RewardedAdController.h"
#include "game/race/BoosterPanel.h"
#include "game/race/Magnet.h"
#include "tests/race/RaceSetUp.h"

namespace {

using engine::GameObject;
using game::AdFill;
using game::AdSettings;
using game::HouseAdvert;

// AdSettings::current() is shared by the whole process, so it is reset before each test and again
// after it, and no test inherits another's fill or loading time. The base class sets up first and
// tears down last, because the steps between use its engine.
class Boosters : public racetest::RaceSetUp {
protected:
    void SetUp() override {
        RaceSetUp::SetUp();
        AdSettings::current() = AdSettings{};
        engine::Screen::setSize(1280, 720);
        engine_->service<engine::ui::UiSystem>();  // lays the panel out, for the focus
    }
    void TearDown() override {
        AdSettings::current() = AdSettings{};
        RaceSetUp::TearDown();
    }

    // A race after a first star (no tutorial), the advertising object and the panel.
    game::BoosterPanel& Open(AdFill fill, float loadSeconds = 0) {
        // The settings are in place before the advertising object exists, so its controller works
        // with them from the start.
        AdSettings::current().fill = fill;
        AdSettings::current().loadSeconds = loadSeconds;
        ads_ = &GameObject::create("Advertising");
        ads_->addComponent<game::RewardedAdController>();
        Choose(0, 0, 0, 1);
        game::GameManager& race = RaceSetUp::Race();
        engine::ui::Image& meter = GameObject::create("NitroFill").addComponent<engine::ui::Image>();
        // Starts empty, so a fill of 1 later on shows that the nitro booster was given.
        meter.setFillAmount(0);
        hud_->NitroFill.emplace_back(&meter);
        game::BoosterPanel& panel = game::BoosterPanel::Build(race, *hud_);
        // One frame lets the panel and its buttons take up their state before a test looks at
        // them.
        engine_->runFrame(0.02);
        return panel;
    }
    static game::GameManager& Game() { return *game::GameManager::Agent; }
    // The two buttons are held in different places: the magnet's by the race, the nitro's by the
    // HUD.
    engine::ui::Button& Magnet() { return *Game().MagnetBoosterBtn; }
    engine::ui::Button& Nitro() { return *hud_->NitroBoosterBtn; }
    bool HasMagnet() { return Game().CurrentBicycle->getComponent<game::Magnet>() != nullptr; }
    // The key is held for one frame and released for another, so two taps of the same key in a row
    // count as two presses.
    void Tap(engine::Key key) {
        auto& input = engine_->service<engine::Input>();
        input.simulateKeyDown(key);
        engine_->runFrame(0.02);
        input.simulateKeyUp(key);
        engine_->runFrame(0.02);
    }

    GameObject* ads_ = nullptr;
};

TEST_F(Boosters, TheButtonsCanBePressedOnlyWhileARewardedAdvertIsReady) {
    // The advert takes 1 s to load. The checks up to the second Run happen within about 0.12 s,
    // and that Run goes on to about 1.12 s, just past the loading time.
    game::BoosterPanel& panel = Open(AdFill::AfterLoading, 1);
    ASSERT_TRUE(panel.Shown());
    EXPECT_FALSE(Magnet().interactable());
    EXPECT_FALSE(Nitro().interactable());
    EXPECT_EQ(panel.hint->text(), game::BoosterPanel::kWaitingHint);
    // click() is called although the button is disabled, to show that the button itself turns the
    // press away.
    Magnet().click();
    Run(0.1);
    EXPECT_FALSE(HouseAdvert::isShowing()) << "a button that cannot be pressed shows nothing";

    Run(1);
    EXPECT_TRUE(Magnet().interactable());
    EXPECT_TRUE(Nitro().interactable());
    EXPECT_EQ(panel.hint->text(), game::BoosterPanel::kReadyHint);
    Nitro().click();
    EXPECT_TRUE(HouseAdvert::isShowing());
    EXPECT_FALSE(Magnet().interactable()) << "the advert on show is the one that was ready";
}

TEST_F(Boosters, TheMagnetComesOnlyAfterAnAdvertWatchedToItsEndAndOnceARace) {
    game::BoosterPanel& panel = Open(AdFill::Always);
    Magnet().click();
    ASSERT_TRUE(HouseAdvert::isShowing());
    // The race stands still during the advert, so the advert's own time has to run on while the
    // time scale is 0.
    EXPECT_EQ(TimeScale(), 0);
    // Stops half a second before the end; the next Run(1) goes half a second past it.
    Run(AdSettings::current().rewardedSeconds - 0.5);
    EXPECT_FALSE(HasMagnet()) << "not before the advert's end";
    Run(1);
    EXPECT_FALSE(HouseAdvert::isShowing());
    EXPECT_TRUE(HasMagnet());
    EXPECT_EQ(TimeScale(), 1);
    // Gives the next advert time to get ready. The check below then rules out a missing advert as
    // the reason why the magnet's button is gone.
    Run(1);
    EXPECT_TRUE(game::RewardedAdController::instance->AdLoadedStatus()) << "the next advert is ready";
    EXPECT_FALSE(Magnet().gameObject().activeSelf()) << "one magnet a race";
    EXPECT_TRUE(panel.magnetTaken->activeSelf());
    EXPECT_TRUE(Nitro().interactable());
}

TEST_F(Boosters, AnAdvertThatFailsGivesNoBooster) {
    Open(AdFill::Always);
    Magnet().click();
    ASSERT_TRUE(HouseAdvert::isShowing());
    Run(1);
    // One second in, the advert's object is switched off. The full advert length is then run, so a
    // reward still being counted down would have arrived by the checks.
    ads_->setActive(false);  // the advert goes before its end
    Run(AdSettings::current().rewardedSeconds);
    EXPECT_FALSE(HouseAdvert::isShowing());
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(HasMagnet());
    // The button is still there, since a failed advert does not use up the race's one magnet.
    EXPECT_TRUE(Magnet().gameObject().activeSelf());
}

TEST_F(Boosters, WithNoAdvertToShowTheBoostersStayOut) {
    Open(AdFill::Never);
    Run(10);
    EXPECT_FALSE(Magnet().interactable());
    // Calls what the buttons would call, going round their disabled state, so the refusal has to
    // come from these methods too.
    Game().MagnetBoosterAdBtn();
    hud_->NitroBoosterAd();
    Run(6);
    EXPECT_FALSE(HasMagnet());
    EXPECT_LT(hud_->NitroFill[0]->fillAmount(), 1);
}

TEST_F(Boosters, TheNitroFillComesAfterTheAdvertAndOnceARace) {
    game::BoosterPanel& panel = Open(AdFill::Always);
    Nitro().click();
    // The extra 1.5 s cover the advert's end and the readiness of the next one, which the magnet's
    // button needs to be interactable below.
    Run(AdSettings::current().rewardedSeconds + 1.5);
    EXPECT_FLOAT_EQ(hud_->NitroFill[0]->fillAmount(), 1);
    EXPECT_TRUE(panel.NitroTaken());
    EXPECT_FALSE(Nitro().gameObject().activeSelf());
    EXPECT_TRUE(panel.nitroTaken->activeSelf());
    // Each booster has its own limit: taking the nitro leaves the magnet on offer.
    EXPECT_TRUE(Magnet().interactable());
}

TEST_F(Boosters, KeysMoveTheFocusToABoosterAndPressIt) {
    Open(AdFill::Always);
    // The first Tab goes to the magnet's button and the second to the nitro's, so Return starts
    // the nitro's advert.
    Tap(engine::Key::Tab);
    Tap(engine::Key::Tab);
    Tap(engine::Key::Return);
    EXPECT_TRUE(HouseAdvert::isShowing());
    Run(AdSettings::current().rewardedSeconds + 0.5);
    EXPECT_FALSE(HasMagnet()) << "the second button has the focus";
    EXPECT_FLOAT_EQ(hud_->NitroFill[0]->fillAmount(), 1);
}

TEST_F(Boosters, ThePanelWaitsForTheTutorialAndGoesForGoodWhenTheStartIsOver) {
    game::BoosterPanel& panel = Open(AdFill::Always);
    hud_->TutorialPanel->setActive(true);
    // The panel follows the tutorial's state frame by frame, so a frame has to pass before its
    // visibility is checked.
    engine_->runFrame(0.02);
    EXPECT_FALSE(panel.Shown());
    EXPECT_EQ(GameObject::find("BoosterFocus"), nullptr) << "the keys are the tutorial's";
    hud_->TutorialPanel->setActive(false);
    engine_->runFrame(0.02);
    EXPECT_TRUE(panel.Shown());
    Game().SA->isAnimOver = true;
    Run(0.1);
    EXPECT_FALSE(panel.Shown());
    EXPECT_EQ(GameObject::find("BoosterFocus"), nullptr);
    // Setting the flag back shows that the panel remembers the end of the start: it does not
    // return, as it did after the tutorial.
    Game().SA->isAnimOver = false;
    Run(0.1);
    EXPECT_FALSE(panel.Shown());
}

}  // namespace
