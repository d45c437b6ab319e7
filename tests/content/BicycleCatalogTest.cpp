// The eighteen bicycles the game ships with: they load, follow the garage's type rules, and their
// numbers make physical sense and agree with the ratings the garage shows.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <set>

#include "game/content/BicycleCatalog.h"
#include "game/content/ContentFolder.h"

using game::BicycleCatalog;
using game::BicycleTemplate;

namespace {

// Points at the files in the source tree that ship with the game, so the checks below are on the
// real data.
const std::filesystem::path kBicycleFolder = std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles";

// Loads the catalog once and shares it between the tests, which is possible because they only read
// it. A test that reloaded or changed it would affect those after it.
class ShippedBicycles : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The result of Load is left for SetUp to check,
    // so that every test reports a failed load.
    static void SetUpTestSuite() {
        catalog_ = new BicycleCatalog;
        catalog_->Load(kBicycleFolder);
    }
    static void TearDownTestSuite() { delete catalog_; }
    // A fatal failure here keeps the test body from running, so the bodies may take a loaded
    // catalog for granted.
    void SetUp() override { ASSERT_TRUE(catalog_->loaded()) << catalog_->errorText(); }

    static const std::vector<BicycleTemplate>& all() { return catalog_->bicycles(); }
    // The pointers lead into the catalog's own list and hold as long as it is not reloaded. They
    // keep the list's index order, which the price test relies on.
    static std::vector<const BicycleTemplate*> ofType(int type) {
        std::vector<const BicycleTemplate*> found;
        for (const auto& b : all())
            if (b.typeIndex() == type) found.push_back(&b);
        return found;
    }
    // A plain sum over both wheels, good for ranking bicycles by grip but not a friction value in
    // its own right.
    static float frictionSum(const BicycleTemplate& b) {
        const auto& f = b.controller.wheelFrictionSettings;
        return f.fFriction.x + f.fFriction.y + f.rFriction.x + f.rFriction.y;
    }
    static int ratingTotal(const BicycleTemplate& b) { return b.ratings.speed + b.ratings.grip + b.ratings.jump; }

    static BicycleCatalog* catalog_;
};

// A static member that is not inline needs this definition outside the class; SetUpTestSuite fills
// it in.
BicycleCatalog* ShippedBicycles::catalog_ = nullptr;

TEST_F(ShippedBicycles, AllEighteenLoadInIndexOrderWithUniqueNames) {
    // Fatal, because the loop below indexes the list up to 17.
    ASSERT_EQ(catalog_->count(), 18);
    std::set<std::string> names;
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(all()[size_t(i)].index, i);
        // Compares addresses, so Find has to return the catalog's own entry and not a copy.
        EXPECT_EQ(catalog_->Find(i), &all()[size_t(i)]);
        names.insert(all()[size_t(i)].name);
    }
    // A repeated name would collapse in the set and leave fewer than 18.
    EXPECT_EQ(names.size(), 18u);
    // One step past either end must give null, not the nearest bicycle.
    EXPECT_EQ(catalog_->Find(18), nullptr);
    EXPECT_EQ(catalog_->Find(-1), nullptr);
}

TEST_F(ShippedBicycles, EachTypeSharesOneKindAndKeepsComputerRidersSupplied) {
    // Reduces the four flags to one word that can be compared. The reader accepts at most one kind
    // per bicycle, so the order of the tests does not change the answer.
    auto kindOf = [](const BicycleTemplate& b) {
        const auto& c = b.controller;
        return std::string(c.isFatBike         ? "fat"
                           : c.isMountainBike  ? "mountain"
                           : c.isOffroadBike   ? "offroad"
                           : c.isPennyFarthing ? "penny"
                                               : "none");
    };
    for (int type = 0; type < 3; ++type) {
        const auto bikes = ofType(type);
        // Three types of five and one of three make up the eighteen. Fatal, because bikes[0] is
        // used below.
        ASSERT_EQ(bikes.size(), 5u);
        const auto nonPremium = std::count_if(bikes.begin(), bikes.end(),
                                              [](auto* b) { return !b->controller.isPremium; });
        // At least three of the five must be open to computer riders, so at most two in a type can
        // be premium.
        EXPECT_GE(nonPremium, 3) << "type " << type;
        for (const auto* b : bikes) EXPECT_EQ(kindOf(*b), kindOf(*bikes[0])) << b->name;
    }
    const auto premiumType = ofType(3);
    ASSERT_EQ(premiumType.size(), 3u);
    for (const auto* b : premiumType) EXPECT_TRUE(b->controller.isPremium) << b->name;
    // The penny-farthing may be of any type, so the whole list is searched.
    EXPECT_TRUE(std::any_of(all().begin(), all().end(), [](auto& b) { return b.controller.isPennyFarthing; }));
}

TEST_F(ShippedBicycles, KindsFeelDistinct) {
    const auto mountain = ofType(0), fat = ofType(1), offroad = ofType(2);
    // Looking at the first of each type is enough, since the test above holds the others to the
    // same kind.
    ASSERT_TRUE(mountain[0]->controller.isMountainBike && fat[0]->controller.isFatBike &&
                offroad[0]->controller.isOffroadBike);
    for (const auto* f : fat) {
        EXPECT_GE(f->geometry.rearWheel.tyreWidth, 0.09f) << f->name;
        // Every fat bicycle is set against every mountain and offroad one, so even the lightest
        // fat frame must outweigh the heaviest of theirs. The fourth type is left out of the
        // comparison.
        for (const auto& other : {mountain, offroad})
            for (const auto* o : other) {
                EXPECT_GT(f->bodies.frame.mass, o->bodies.frame.mass) << f->name << " vs " << o->name;
                EXPECT_GT(f->ratings.grip, o->ratings.grip) << f->name << " vs " << o->name;
            }
    }
    for (const auto* r : offroad) {
        // The enable flag alone would also pass a bicycle sprung only at the front, so the rear
        // spring is asked for too.
        EXPECT_TRUE(r->suspension.enable && r->suspension.rearSpring > 0) << r->name;
        for (const auto& other : {mountain, fat})
            for (const auto* o : other) EXPECT_GT(r->ratings.jump, o->ratings.jump) << r->name << " vs " << o->name;
    }
    for (const auto& p : all()) {
        if (!p.controller.isPremium) continue;
        for (const auto& o : all())
            if (!o.controller.isPremium) {
                // Only the totals are compared: the weakest premium bicycle must beat the
                // strongest plain one overall, yet may lose on a single rating.
                EXPECT_GT(ratingTotal(p), ratingTotal(o)) << p.name << " vs " << o.name;
            }
    }
}

TEST_F(ShippedBicycles, WheelSizesAreLifeSized) {
    for (const auto& b : all()) {
        const auto& g = b.geometry;
        if (b.controller.isPennyFarthing) {
            EXPECT_GE(g.frontWheel.radius, 0.6f);
            EXPECT_LE(g.frontWheel.radius, 0.75f);
            // With a front radius of 0.7, for example, the rear one must stay below 0.28.
            EXPECT_GT(g.frontWheel.radius, 2.5f * g.rearWheel.radius);
            EXPECT_GT(g.saddle.position.y, 1.3f) << "a penny-farthing's rider sits above the big wheel";
            EXPECT_FALSE(g.fGear || g.rGear) << "the pedals drive the big wheel directly";
        } else {
            // In metres these radii make wheels 66 to 72 cm across.
            for (const auto* w : {&g.frontWheel, &g.rearWheel}) {
                EXPECT_GE(w->radius, 0.33f) << b.name;
                EXPECT_LE(w->radius, 0.36f) << b.name;
            }
            EXPECT_TRUE(g.fGear && g.rGear) << b.name;
        }
    }
}

// Rough point-mass figures: the drive at full pedal reaches the top speed in a few seconds, the
// brake works, the jump button lifts the bicycle noticeably, and steering narrows with speed.
TEST_F(ShippedBicycles, TuningMakesPhysicalSense) {
    constexpr float g = 9.81f;
    for (const auto& b : all()) {
        const auto& c = b.controller;
        const float mass = b.bodies.frame.mass + b.bodies.frontWheel.mass + b.bodies.rearWheel.mass;
        // Torque divided by the wheel's radius is the push at the ground: 70 at a radius of 0.35
        // adds 200 to the curve's force.
        const float drive = c.accelerationCurve.Evaluate(1) + c.torque / b.bodies.rearWheel.radius;
        // Takes the acceleration as constant and leaves out drag. A top speed of 12, a drive of
        // 400 and a mass of 100 give 12 / 4 = 3 seconds.
        const float secondsToTop = c.topSpeed / (drive / mass);
        EXPECT_GT(secondsToTop, 1.5f) << b.name;
        EXPECT_LT(secondsToTop, 6.0f) << b.name;
        EXPECT_GT(c.accelerationCurve.Evaluate(-1), 0) << b.name << ": the brake pushes backwards";
        // The hop acts on the frame, which then has to carry the wheels along, so its speed
        // shrinks by the frame's share of the mass. A strength of 8 with 80 of 100 in the frame
        // gives 0.65 x 8 x 0.8 = 4.16, and the next line turns that into a height of about 0.88.
        const float jumpSpeed = 0.65f * c.bunnyHopStrength * b.bodies.frame.mass / mass;
        const float jumpHeight = jumpSpeed * jumpSpeed / (2 * g);
        EXPECT_GT(jumpHeight, 0.3f) << b.name;
        EXPECT_LT(jumpHeight, 2.5f) << b.name;
        // Steering must more than halve by top speed: 40 degrees at a standstill calls for less
        // than 20 there.
        EXPECT_GT(c.steerAngle.Evaluate(0), 2 * c.steerAngle.Evaluate(c.topSpeed)) << b.name;
        EXPECT_GT(c.leanCurve.Evaluate(1), 0) << b.name << ": steering right leans right";
        EXPECT_LT(c.leanCurve.Evaluate(-1), 0) << b.name;
        EXPECT_GT(b.status.impactThreshold, 3) << b.name;
        EXPECT_FALSE(c.groundConformity) << b.name << ": following its own roll would add the lean every step";
    }
}

TEST_F(ShippedBicycles, RatingsFollowTheTuning) {
    // Goes through the pairs in both orders, so testing one direction is enough. A better tuning
    // may share a rating with a worse one but never fall below it, which leaves room for close
    // values that round to the same number. Equal tunings are not compared.
    for (const auto& a : all())
        for (const auto& b : all()) {
            if (a.controller.topSpeed > b.controller.topSpeed) {
                EXPECT_GE(a.ratings.speed, b.ratings.speed) << a.name << " vs " << b.name;
            }
            if (frictionSum(a) > frictionSum(b)) {
                EXPECT_GE(a.ratings.grip, b.ratings.grip) << a.name << " vs " << b.name;
            }
            if (a.controller.bunnyHopStrength > b.controller.bunnyHopStrength) {
                EXPECT_GE(a.ratings.jump, b.ratings.jump) << a.name << " vs " << b.name;
            }
        }
}

TEST_F(ShippedBicycles, PricesRiseWithinEachTypeAndOnlyTheStarterIsFree) {
    EXPECT_EQ(all()[0].price.prizeAmount, 0);
    for (const auto& b : all())
        if (b.index > 0) {
            EXPECT_GT(b.price.prizeAmount, 0) << b.name;
        }
    for (int type = 0; type < 4; ++type) {
        const auto bikes = ofType(type);
        // Neighbours in index order are compared only when both are priced in the same currency,
        // as a gem price says nothing against one that is not in gems. Where the currency changes,
        // the chain of comparisons starts anew.
        for (size_t i = 1; i < bikes.size(); ++i)
            if (bikes[i]->price.isGems == bikes[i - 1]->price.isGems) {
                EXPECT_GT(bikes[i]->price.prizeAmount, bikes[i - 1]->price.prizeAmount) << bikes[i]->name;
            }
    }
}

TEST(ContentFolderSearch, FindsTheSourceTreesContentAboveAnyFolderInside) {
    const std::filesystem::path source(BIKESTUNT_SOURCE_DIR);
    // On the way up, tests has a content folder too, the very one the search starts in. It holds
    // no bicycles, so the search must pass it by and go on to the source folder.
    const auto found = game::ContentFolder::SearchUpward(source / "tests" / "content");
    ASSERT_TRUE(found);
    // Asks whether both paths lead to the same folder, so a different spelling or a symbolic link
    // does not matter.
    EXPECT_TRUE(std::filesystem::equivalent(*found, source / "content"));
}

TEST(ContentFolderSearch, ExplicitFolderMustHoldTheBicycles) {
    std::string problem;
    const auto good = game::ContentFolder::Find(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", problem);
    EXPECT_TRUE(good);
    // The source folder is one level too high: it contains the content folder but does not hold
    // the bicycles itself.
    const auto bad = game::ContentFolder::Find(BIKESTUNT_SOURCE_DIR, problem);
    EXPECT_FALSE(bad);
    EXPECT_NE(problem.find(BIKESTUNT_SOURCE_DIR), std::string::npos) << problem;
}

TEST(ContentFolderSearch, NothingAboveAFolderWithoutContentIsReported) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    const auto root = std::filesystem::temp_directory_path() / ("content-search-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "a" / "content" / "bicycles");
    std::filesystem::create_directories(root / "a" / "b" / "c");
    std::filesystem::create_directories(root / "elsewhere" / "content");  // no bicycles inside: not ours
    // Neither c nor b has a content folder, so the search has to climb two levels to a.
    const auto found = game::ContentFolder::SearchUpward(root / "a" / "b" / "c");
    ASSERT_TRUE(found);
    EXPECT_TRUE(std::filesystem::equivalent(*found, root / "a" / "content"));
    EXPECT_FALSE(game::ContentFolder::Holds(root / "elsewhere" / "content"));
    std::filesystem::remove_all(root);
}

}  // namespace
