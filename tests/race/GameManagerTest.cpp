// The race controller's set-up: the computer riders' bicycles, top speeds and name tags, the rider
// indices it hands out, the start hold of a first race, and the speed meter and camera by bicycle.
#include <algorithm>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/bicycle/BicycleStatus.h"
#include "tests/race/RaceSetUp.h"

namespace {

using engine::GameObject;
using racetest::RaceSetUp;

// Each set lists the speeds a draw may give. A single value means the speed is fixed for that row,
// and two values mean either one is accepted, whatever the seed.
TEST_F(RaceSetUp, TheComputerRidersTopSpeedsFollowTheMapAndMission) {
    const struct {
        int map, mission;
        std::set<float> ai1, ai2;
    } cases[] = {
        {0, 0, {8}, {9}},
        {0, 1, {8}, {9}},
        {0, 2, {16, 17}, {16, 17}},
        {2, 7, {21, 22}, {21, 22}},
    };
    for (const auto& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            // The seed is set before Race(), because the random draws happen while the race is
            // being set up.
            engine::Random::InitState(seed);
            Choose(c.map, c.mission, 0, 1);
            game::GameManager& race = Race();
            EXPECT_TRUE(c.ai1.count(Controller(race.AI1).topSpeed))
                << "map " << c.map << " mission " << c.mission << ": AI1 " << Controller(race.AI1).topSpeed;
            EXPECT_TRUE(c.ai2.count(Controller(race.AI2).topSpeed))
                << "map " << c.map << " mission " << c.mission << ": AI2 " << Controller(race.AI2).topSpeed;
            // The fixture runs only once per test, so each pass rebuilds the world by hand.
            // References such as race are dead after TearDown, and the last SetUp leaves a world
            // for the fixture's own TearDown.
            TearDown();
            SetUp();
        }
    }
}

// The computer riders take the first two entries of the shuffled mBicycle list, so only those two
// have to differ from each other and be non-premium. The race is prepared but not activated, which
// lets the list be rebuilt and shuffled 300 times for each player bicycle.
TEST_F(RaceSetUp, TheComputerRidersRideTwoDifferentNonPremiumBicyclesThatAreNotThePlayers) {
    game::GameManager& race = Prepare();
    for (int player : {0, 4, 9, 15, 17}) {
        race.CurrentBicycleIndex = player;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            engine::Random::InitState(seed);
            race.AddBicycleData();
            race.ShuffleList();
            // The list holds one entry fewer than mBicycles on every pass, so AddBicycleData has
            // to start afresh instead of appending to the previous result.
            ASSERT_EQ(race.mBicycle.size(), race.mBicycles.size() - 1);
            const game::BicycleTemplate& ai1 = *race.mBicycle[0];
            const game::BicycleTemplate& ai2 = *race.mBicycle[1];
            EXPECT_NE(ai1.index, ai2.index);
            EXPECT_NE(ai1.index, player) << "seed " << seed;
            EXPECT_NE(ai2.index, player) << "seed " << seed;
            EXPECT_FALSE(ai1.controller.isPremium || ai2.controller.isPremium) << "seed " << seed;
        }
    }
}

// Sorting the result and comparing it with the ordered input proves that nothing was lost or
// doubled. Lists of one or no entries come back unchanged.
TEST_F(RaceSetUp, ShuffleKeepsEveryEntryAndLeavesShortListsAlone) {
    const std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::set<std::vector<int>> orders;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        engine::Random::InitState(seed);
        std::vector<int> shuffled = game::GameManager::Shuffle_(list);
        orders.insert(shuffled);
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, list);
    }
    // Nine entries have 362,880 orders, so 50 seeds should hardly ever repeat one. The limit of 40
    // leaves room for a few repeats.
    EXPECT_GT(orders.size(), 40u) << "the order changes from seed to seed";
    EXPECT_EQ(game::GameManager::Shuffle_({7}), std::vector<int>{7});
    EXPECT_TRUE(game::GameManager::Shuffle_({}).empty());
}

// One index is handed out for each rider model except the equipped one, hence kRiderModels - 1.
// The size, the set and the count together show that no index is missing, doubled or equal to the
// equipped one.
TEST_F(RaceSetUp, EveryRiderGetsADistinctIndexThatIsNotTheEquippedOne) {
    for (int equipped : {0, 3, 9}) {
        for (uint32_t seed : {5u, 6u}) {
            engine::Random::InitState(seed);
            Choose(1, 3, 2, 1);
            // The equipped index has to be stored before Race(), since set-up leaves it out of the
            // indices it hands out.
            game::GameData::SetCurrentEquipedCharacterIndex(equipped);
            game::GameManager& race = Race();
            const std::vector<int>& given = race.characterIndices;
            EXPECT_EQ(given.size(), size_t(game::GameManager::kRiderModels - 1));
            EXPECT_EQ(std::set<int>(given.begin(), given.end()).size(), given.size()) << "no index twice";
            EXPECT_EQ(std::count(given.begin(), given.end(), equipped), 0) << "equipped " << equipped;
            TearDown();
            SetUp();
        }
    }
}

// Flags are handed out in list order, the first to AI1 and the second to AI2, while the names are
// drawn at random. Both pools are used up as tags are made: two flags leave none, and three names
// leave one.
TEST_F(RaceSetUp, EachComputerRiderWearsATagWithAFlagAndANameDrawnFromThePools) {
    const auto flags = game::RiderNamePool::Flags(2);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::Random::InitState(seed);
        Choose(0, 0, 0, 1);
        // The pools are replaced between Prepare() and Activate(), because activation is what
        // draws from them. The local flags list remains for comparison after race.Flags has been
        // emptied.
        game::GameManager& race = Prepare();
        race.Flags = flags;
        race.AINames = {"Ilka Verhoef", "Rasmo Quell", "Juna Patrell"};
        Activate(race);
        // The name tag is the first child of the follow object, so anything attached ahead of it
        // would break this lookup.
        const auto* first = race.AIFollowObj[0]->transform().child(0)->gameObject().getComponent<game::NameTag>();
        const auto* second = race.AIFollowObj[1]->transform().child(0)->gameObject().getComponent<game::NameTag>();
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->FlagImage->sprite.texture, flags[0].texture) << "seed " << seed;
        EXPECT_EQ(second->FlagImage->sprite.texture, flags[1].texture) << "seed " << seed;
        EXPECT_TRUE(race.Flags.empty());
        // Two of the first two names are drawn (the last is never), and each once.
        EXPECT_NE(first->PlayerName->text(), second->PlayerName->text());
        EXPECT_EQ(race.AINames, std::vector<std::string>{"Juna Patrell"});
        EXPECT_EQ(first->transform().localPosition(), engine::Vec3(0.4f, 2, -0.15f));
        // The follow objects ride with their riders.
        EXPECT_EQ(race.AIFollowObj[0]->transform().parent(), &race.AI1->transform());
        TearDown();
        SetUp();
    }
}

// With no stars stored, the race is held by a time scale of 0 and paused music. CloseTut undoes
// both and hides the panel.
TEST_F(RaceSetUp, AFirstRaceWaitsStillAndSilentUntilTheTutorialIsClosed) {
    Choose(0, 0, 0, 0);
    game::GameManager& race = Race();
    EXPECT_TRUE(hud_->TutorialPanel->activeSelf());
    EXPECT_EQ(TimeScale(), 0);
    engine::AudioSource& music = *race.myAudioManager->BGMAudioSource;
    EXPECT_TRUE(music.isPaused());
    const engine::Vec3 start = race.CurrentBicycle->transform().position();
    // The positions can be compared exactly because a time scale of 0 leaves no time for the
    // bicycle to move in.
    Run(1);
    EXPECT_EQ(race.CurrentBicycle->transform().position(), start) << "nothing moves while held";
    race.CloseTut();
    EXPECT_FALSE(hud_->TutorialPanel->activeSelf());
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(RaceSetUp, ARaceAfterAStarIsReleasedAtOnce) {
    Choose(0, 0, 0, 2);
    game::GameManager& race = Race();
    EXPECT_FALSE(hud_->TutorialPanel->activeSelf());
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_TRUE(race.myAudioManager->BGMAudioSource->isPlaying());
    // A booster granted while the tutorial is up does not release the race.
    hud_->TutorialPanel->setActive(true);
    // The held state is staged by hand here, as this race was already released. CloseBoosterPanel
    // has to leave the time scale at 0 while the tutorial panel is active.
    engine_->time().setTimeScale(0);
    race.CloseBoosterPanel();
    EXPECT_EQ(TimeScale(), 0);
}

// The HUD must hold the very controllers of the spawned bicycles, so addresses are compared. Only
// the player's bicycle carries a BicycleStatus.
TEST_F(RaceSetUp, TheBicyclesAreSpawnedTaggedAndTheHudHoldsTheirControllers) {
    Choose(0, 0, 3, 1);
    game::GameManager& race = Race();
    EXPECT_TRUE(race.CurrentBicycle->compareTag("Player"));
    EXPECT_TRUE(race.AI1->compareTag("AI1"));
    EXPECT_TRUE(race.AI2->compareTag("AI2"));
    EXPECT_EQ(race.playerBicycle.get(), &Controller(race.CurrentBicycle));
    EXPECT_EQ(hud_->PlayerController.get(), &Controller(race.CurrentBicycle));
    EXPECT_EQ(hud_->AI1Controller.get(), &Controller(race.AI1));
    EXPECT_EQ(hud_->AI2Controller.get(), &Controller(race.AI2));
    EXPECT_EQ(Controller(race.CurrentBicycle).TPCameraDistance.get(),
              race.TPCamera->getComponent<game::BicycleCamera>());
    EXPECT_TRUE(race.TPCamera->getComponent<game::BicycleCamera>()->enabled());
    EXPECT_EQ(Controller(race.AI1).getComponent<game::BicycleStatus>(), nullptr);
    EXPECT_NE(Controller(race.CurrentBicycle).getComponent<game::BicycleStatus>(), nullptr);
    EXPECT_EQ(game::GameManager::Agent.get(), &race);
    EXPECT_FALSE(hud_->GameplayUIPanel->activeSelf()) << "until the start presentation ends";
    // SetAnim ends the start presentation: it shows the gameplay panel and marks the animation as
    // over.
    race.SetAnim();
    EXPECT_TRUE(hud_->GameplayUIPanel->activeSelf());
    EXPECT_TRUE(race.SA->isAnimOver);
}

// The meter's position is local to the player's bicycle, which is its parent.
TEST_F(RaceSetUp, TheSpeedMeterAndTheFollowCameraAreSetByBicycle) {
    const struct {
        int bicycle;
        engine::Vec3 meter;
        float lookAtHeight, height;
    } cases[] = {
        {1, {0.25f, 0, -1}, 1.5f, 2},     {3, {0.25f, 0.5f, -1}, 1.5f, 2}, {7, {0.25f, 0.6f, -1}, 1.6f, 3},
        {12, {0.25f, 0.6f, -1}, 1.5f, 2}, {16, {0.5f, 0.7f, -1}, 1.5f, 3},
    };
    for (const auto& c : cases) {
        Choose(0, 0, c.bicycle, 1);
        game::GameManager& race = Prepare();
        // The height starts at 2 before activation, so the rows expecting 3 show that set-up
        // raised it, while the others show it was left alone.
        race.TPCamera->getComponent<game::BicycleCamera>()->height = 2;
        Activate(race);
        const auto* follow = race.TPCamera->getComponent<game::BicycleCamera>();
        EXPECT_EQ(race.SpeedUI->transform().localPosition(), c.meter) << "bicycle " << c.bicycle;
        EXPECT_EQ(race.SpeedUI->transform().parent(), &race.CurrentBicycle->transform());
        EXPECT_EQ(follow->lookAtHeight, c.lookAtHeight) << "bicycle " << c.bicycle;
        EXPECT_EQ(follow->height, c.height) << "bicycle " << c.bicycle;
        TearDown();
        SetUp();
    }
}

// Stored value 2 selects tilt: the button layout stays on for its other buttons, but the left
// steering button is hidden. The unknown value 7 is handled as tilt too and is written back as 2.
// The dropdown shows 0 in both cases.
TEST_F(RaceSetUp, TheStoredControlsPickTheLayout) {
    const struct {
        int stored;
        int dropdown, storedAfter;
        bool buttons, joystick, tilt, steering;
    } cases[] = {
        {0, 0, 0, true, false, false, true},
        {1, 1, 1, false, true, false, true},
        {2, 0, 2, true, false, true, false},
        {7, 0, 2, true, false, true, false},
    };
    for (const auto& c : cases) {
        Choose(0, 0, 0, 1);
        game::GameData::SetCurrentControls(c.stored);
        game::GameManager& race = Race();
        GameObject& root = hud_->gameObject();
        // These layout objects are put in place after the race is set up, so DefaultControls is
        // called again below to apply the stored choice to them.
        hud_->ButtonControls = &GameObject::create("ButtonControls", &root.transform());
        hud_->JoystickControls = &GameObject::create("JoystickControls", &root.transform());
        hud_->GyroControls = &GameObject::create("GyroControls", &root.transform());
        hud_->mButtonLeft = &GameObject::create("Left", &hud_->ButtonControls->transform());
        hud_->DefaultControls();
        EXPECT_EQ(hud_->ControlsDropdownIndex, c.dropdown) << "stored " << c.stored;
        EXPECT_EQ(hud_->ButtonControls->activeSelf(), c.buttons) << "stored " << c.stored;
        EXPECT_EQ(hud_->JoystickControls->activeSelf(), c.joystick) << "stored " << c.stored;
        EXPECT_EQ(hud_->GyroControls->activeSelf(), c.tilt) << "stored " << c.stored;
        // activeSelf reads the button's own flag and not its parent's, which is why the joystick
        // row expects true here although the whole button layout is off.
        EXPECT_EQ(hud_->mButtonLeft->activeSelf(), c.steering) << "stored " << c.stored;
        EXPECT_EQ(game::GameData::GetCurrentControls(), c.storedAfter);
        EXPECT_TRUE(race.playerBicycle);
        TearDown();
        SetUp();
    }
}

}  // namespace
