// Riders on bicycles: which model each bicycle shows, and the measured seat on every bicycle:
// over a whole crank turn each foot stays on its pedal and each hand on its grip.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/rider/BicycleCharacters.h"
#include "game/rider/RiderCatalog.h"
#include "game/state/GameData.h"

namespace {

using engine::Vec3;
using game::BicycleCharacters;
using game::RiderBody;
using game::RiderSeat;

// The lambda runs on the first call and its result stays in a function-local static, so the tests
// share one loaded catalogue, and what Find points to stays in place for the rest of the program.
const game::BicycleCatalog& Bicycles() {
    static const game::BicycleCatalog c = [] {
        game::BicycleCatalog r;
        // EXPECT and not ASSERT: ASSERT contains a bare return, which does not compile in a lambda
        // that returns a catalogue. A failed load is reported in whichever test asks first, and
        // the catalogue is returned even so.
        EXPECT_TRUE(r.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles")) << r.errorText();
        return r;
    }();
    return c;
}

// Loaded once like the bicycles. The tests hand AddTo this object's address, so it needs static
// storage: a local copy would leave that pointer dangling.
const game::RiderCatalog& Riders() {
    static const game::RiderCatalog c = [] {
        game::RiderCatalog r;
        EXPECT_TRUE(r.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "riders")) << r.error().message();
        return r;
    }();
    return c;
}

class RiderWorld : public ::testing::Test {
protected:
    // engine_ is a member, so it is already built when this body opens the store, and the
    // destructor body closes the store before engine_ is torn down.
    RiderWorld() { engine::PreferencesStore::openInMemory(); }
    ~RiderWorld() override { engine::PreferencesStore::close(); }

    // Find's result is dereferenced unchecked, so the index must exist in the catalogue. The isAI
    // flag is set after Build but before the caller adds the characters and runs a frame.
    game::BicycleController& Spawn(int index, const char* tag = "Player", bool ai = false) {
        game::BicycleFactory::Options options;
        options.tag = tag;
        options.withStatus = false;
        auto& bike = game::BicycleFactory::Build(*Bicycles().Find(index), Vec3(0), engine::Quat(1, 0, 0, 0), options);
        bike.isAI = ai;
        return bike;
    }

    // Gives the index of the active character when exactly one is active. Otherwise the result is
    // negative and carries the count: none active gives -100, two give -102, so a failed
    // comparison also tells how many were shown.
    int Shown(const BicycleCharacters& c) const {
        int shown = -1, count = 0;
        for (size_t i = 0; i < c.mCharacters.size(); ++i)
            if (c.mCharacters[i]->activeSelf()) shown = int(i), ++count;
        return count == 1 ? shown : -100 - count;
    }

    engine::Engine engine_;
};

TEST_F(RiderWorld, PlayerShowsTheEquippedRiderAndComputerRidersTheOthersByTheirIndex) {
    game::GameData::SetCurrentEquipedCharacterIndex(0);
    auto& player = BicycleCharacters::AddTo(Spawn(0), *Bicycles().Find(0), &Riders());
    auto& ai1 = BicycleCharacters::AddTo(Spawn(1, "AI1", true), *Bicycles().Find(1), &Riders());
    auto& ai2 = BicycleCharacters::AddTo(Spawn(2, "AI2", true), *Bicycles().Find(2), &Riders());
    // Computer riders count through the nine characters left once the equipped one is taken out.
    // With rider 0 equipped, entry 0 of the rest is rider 1 and entry 1 is rider 2. Both indices
    // are set before the first frame.
    ai1.myIndex = 0;
    ai2.myIndex = 10;  // 10 mod 9 = 1
    engine_.runFrame(0.02);
    EXPECT_EQ(Shown(player), 0);
    EXPECT_EQ(Shown(ai1), 1);
    EXPECT_EQ(Shown(ai2), 2);
    EXPECT_EQ(ai2.character, ai2.mCharacters[2]);
    EXPECT_EQ(player.player, player.mCharacters[0]);
    EXPECT_EQ(player.characters.size(), 9u);
}

TEST_F(RiderWorld, RandomRiderRestartShowsExactlyOneRider) {
    engine::Prefs::SetInt("Restart", 1);
    game::GameData::SetCurrentEquipedCharacterIndex(3);
    auto& player = BicycleCharacters::AddTo(Spawn(5), *Bicycles().Find(5), &Riders());
    engine_.runFrame(0.02);
    // Shown's negative codes for no rider or several riders stop the test here, before the index
    // is compared.
    ASSERT_GE(Shown(player), 0);
    EXPECT_EQ(Shown(player), player.CurrentCharacterIndex);
    // A second draw may pick the same rider again, so the check is against CurrentCharacterIndex
    // and not for a change.
    player.GetRandomPlayerCharacter();
    EXPECT_EQ(Shown(player), player.CurrentCharacterIndex);
}

// Poses the pedals at a crank angle as the bicycle's step does, then animates and solves the rig.
void PoseCrank(engine::Engine& e, game::BicycleController& bike, float degrees) {
    const auto& p = bike.pedalAdjustments;
    const float a = degrees * engine::Mathf::Deg2Rad;
    const float r = p.crankRadius;
    // The left pedal is half a turn from the right one. At 0 degrees the right pedal is one crank
    // radius above its offset and the left one radius below; at 90 degrees the right is one radius
    // along +z. The x offset does not change with the crank.
    bike.cycleGeometry.lPedal->setLocalPosition({p.lPedalOffset.x,
                                                 r * std::cos(a + engine::Mathf::PI) + p.lPedalOffset.y,
                                                 r * std::sin(a + engine::Mathf::PI) + p.lPedalOffset.z});
    bike.cycleGeometry.rPedal->setLocalPosition(
        {p.rPedalOffset.x, r * std::cos(a) + p.rPedalOffset.y, r * std::sin(a) + p.rPedalOffset.z});
    // Only the animation service is advanced, not a whole frame, so the rig is solved against the
    // pedal positions just written.
    e.service<engine::AnimationSystem>().animate(0.02f);
}

TEST_F(RiderWorld, FeetStayOnThePedalsAndHandsOnTheGripsOverAWholeCrankTurnOnEveryBicycle) {
    for (const auto& bicycle : Bicycles().bicycles()) {
        game::BicycleController& bike = Spawn(bicycle.index);
        auto& riders = BicycleCharacters::AddTo(bike, bicycle, &Riders());
        // One rider of each type, in turn.
        const int rider = (bicycle.index * 7) % 10;
        // Because 7 and 10 share no factor, ten consecutive bicycle indices reach ten different
        // riders: bicycles 0, 1, 2 and 3 get riders 0, 7, 4 and 1.
        riders.ActivateCharacterOffline(rider);
        const game::RiderModel& m = riders.models()[size_t(rider)];
        // Riding: the left foot blended up from the ground onto its pedal.
        m.leftFootIK->setWeight(1);
        m.leftFootIdleIK->setWeight(0);
        const RiderSeat& seat = riders.seats()[size_t(rider)];
        // Half the thickness leads from the pedal's origin to its upper face, where the sole
        // should rest.
        const float pedalUp = bicycle.geometry.pedal.thickness * 0.5f;
        float worstFoot = 0, worstHand = 0;
        // Steps of 15 degrees give 24 poses, from 0 to 345; 360 would repeat the first.
        for (float crank = 0; crank < 360; crank += 15) {
            PoseCrank(engine_, bike, crank);
            const auto& g = bike.cycleGeometry;
            for (auto [foot, pedal] : {std::pair{int(RiderBody::LeftFoot), g.lPedal.get()},
                                       std::pair{int(RiderBody::RightFoot), g.rPedal.get()}}) {
                // The offset is applied in the pedal's own space, so the point stays on the upper
                // face if the pedal is turned or the bicycle leans.
                const Vec3 top = pedal->transformPoint(Vec3(0, pedalUp, 0));
                worstFoot = std::max(worstFoot, glm::length(RiderSeat::FootContact(m, foot) - top));
            }
            for (auto [hand, target] : {std::pair{int(RiderBody::LeftHand), seat.leftHandTarget},
                                        std::pair{int(RiderBody::RightHand), seat.rightHandTarget}}) {
                // The hand target hangs under the grip. The palm is measured against that parent
                // and not against the target itself.
                const Vec3 grip = target->parent()->position();
                worstHand = std::max(worstHand, glm::length(RiderSeat::PalmCentre(m, hand) - grip));
            }
        }
        // Only the largest gap over the turn is checked, so a bad seat gives one message for the
        // feet and one for the hands, not one for each crank angle.
        EXPECT_LT(worstFoot, 0.02f) << "bicycle " << bicycle.index << " rider " << rider;
        EXPECT_LT(worstHand, 0.02f) << "bicycle " << bicycle.index << " rider " << rider;
        // Each pass spawns a bicycle under the same default tag, Player. The old one is destroyed
        // and a frame run before the next is built.
        engine::GameObject::destroy(&bike.gameObject());
        engine_.runFrame(0.02);
    }
}

}  // namespace
