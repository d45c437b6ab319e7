/*
 * Builds one hidden model per catalog rider on a bicycle, then chooses which to show when the
 * component starts. `AddTo` fills the model, seat and object lists in the same order, so one index
 * serves all three. `start` shows the chosen rider and lists the others; a computer rider's
 * bicycle then swaps to one from that list. Last, the player's rider goes to the follow camera's
 * switch.
 */
#include "game/rider/BicycleCharacters.h"

#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleStatus.h"
#include "game/bicycle/CollisionCheckRagdoll.h"
#include "game/bicycle/RideSession.h"
#include "game/bicycle/RiderCameraSwitch.h"
#include "game/rider/CyclistAnimController.h"
#include "game/rider/ProceduralIKHandler.h"
#include "game/rider/RiderCatalog.h"
#include "game/state/GameData.h"

namespace game {

namespace {

// Builds a second, separate model of the same rider, with its rig weight at 0 so that the
// "OffBike" animation alone poses it. It waits hidden, 0.5 to the side and 0.1 ahead of the
// bicycle's origin; only the root is kept, as the local `RiderModel` is dropped on return.
engine::GameObject* StandingFigure(const RiderTemplate& rider, engine::Transform& bicycle) {
    RiderModel figure = RiderModel::Build(rider, bicycle);
    figure.root->setName("Standing" + figure.root->name());
    figure.rig->setWeight(0);
    figure.animator->play("OffBike");
    figure.root->transform().setLocalPosition(engine::Vec3(-0.5f, 0, 0.1f));
    figure.root->setActive(false);
    return figure.root;
}

// The head's collider: a trigger, so that it never pushes the bicycle, telling the crash check when
// the rider lands on their head.
void AddHeadCollider(const RiderModel& model) {
    engine::GameObject& head = model.Bone(RiderBody::Head)->gameObject();
    auto& sphere = head.addComponent<engine::SphereCollider>();
    sphere.setRadius(BicycleCharacters::kHeadRadius);
    sphere.setCenter(engine::Vec3(0, BicycleCharacters::kHeadRise, 0));
    sphere.setTrigger(true);
    head.addComponent<CollisionCheckRagdoll>().head = true;
}

}  // namespace

BicycleCharacters& BicycleCharacters::AddTo(BicycleController& controller, const BicycleTemplate& bicycle,
                                            const RiderCatalog* catalog) {
    const RiderCatalog& riders = catalog ? *catalog : RiderCatalog::Shared();
    engine::GameObject& bike = controller.gameObject();
    auto& component = bike.addComponent<BicycleCharacters>();
    const auto& pedals = controller.pedalAdjustments;
    for (const RiderTemplate& rider : riders.riders()) {
        RiderModel model = RiderModel::Build(rider, bike.transform());
        component.seats_.push_back(RiderSeat::Fit(model, bicycle, bike.transform(), controller.cycleGeometry,
                                                  pedals.crankRadius, pedals.lPedalOffset));
        // The animation component gets pointers to the constraints' game objects, not to the local
        // `model`, so they still hold after `model` is moved into `models_` at the end of the
        // loop.
        auto& animation = model.root->addComponent<CyclistAnimController>();
        animation.hipIK = &model.hipIK->gameObject();
        animation.chestIK = &model.chestIK->gameObject();
        animation.leftFootIK = &model.leftFootIK->gameObject();
        animation.leftFootIdleIK = &model.leftFootIdleIK->gameObject();
        animation.rightFootIK = &model.rightFootIK->gameObject();
        animation.headIK = &model.headIK->gameObject();
        animation.CharacterIndex = rider.index;
        model.root->addComponent<ProceduralIKHandler>();
        AddHeadCollider(model);
        // The player's bicycle (the one with the crash check) also gets each rider's standing
        // figure, for getting off beside it.
        if (bike.getComponent<BicycleStatus>()) animation.externalCharacter = StandingFigure(rider, bike.transform());
        model.root->setActive(false);
        component.mCharacters.push_back(model.root);
        component.models_.push_back(std::move(model));
    }
    return component;
}

// The player's rider (and its standing figure) is what the follow camera's switch falls back to.
void BicycleCharacters::HandToCameraSwitch() {
    // Needs `player` set, so `start` calls it last. A race session wins over a training one; a
    // computer rider, or a session without a third-person camera, leaves the switch untouched.
    const auto* controller = gameObject().getComponent<BicycleController>();
    const RideSession* session = RideSession::Race ? RideSession::Race.get() : RideSession::Training.get();
    if (!controller || controller->isAI || !session || !session->TPCamera || !player) return;
    auto* cameraSwitch = session->TPCamera->getComponent<RiderCameraSwitch>();
    if (!cameraSwitch) return;
    const auto* animation = player->getComponent<CyclistAnimController>();
    cameraSwitch->TakeCyclist(player, animation ? animation->externalCharacter : nullptr);
}

// Goes by the active flags rather than `CurrentCharacterIndex`, so it is null while the rider is
// hidden, as after getting off.
engine::GameObject* BicycleCharacters::SeatedModel() const {
    const RiderModel* shown = shownModel();
    return shown ? shown->root : nullptr;
}

void BicycleCharacters::start() {
    if (mCharacters.empty()) return;
    const int count = int(mCharacters.size());
    const int r = engine::Prefs::GetInt("Restart", 0) == 1 ? engine::Random::Range(0, count)
                                                           : GameData::GetCurrentEquipedCharacterIndex();
    // Keeps a stored index inside the catalog: with ten riders, 12 becomes 9 and -1 becomes 0. The
    // early return for an empty list matters here, since the upper bound would otherwise be -1.
    CurrentCharacterIndex = std::clamp(r, 0, count - 1);
    ActivateCharacterOffline(CurrentCharacterIndex);
    AddCharachterData(CurrentCharacterIndex);
    // Must follow `AddCharachterData`, because it picks from the `characters` list filled there.
    AICharacter();
    player = mCharacters[size_t(CurrentCharacterIndex)];
    HandToCameraSwitch();
}

void BicycleCharacters::ActivateCharacterOffline(int characterIndex) {
    for (size_t i = 0; i < mCharacters.size(); ++i) mCharacters[i]->setActive(int(i) == characterIndex);
}

// Rebuilds the list of riders other than `index`, in catalog order; clearing first keeps a
// repeated call from adding duplicates.
void BicycleCharacters::AddCharachterData(int index) {
    characters.clear();
    for (size_t i = 0; i < mCharacters.size(); ++i)
        if (int(i) != index) characters.push_back(mCharacters[i]);
}

// With a single rider in the catalog `characters` is empty, and the rider already shown by `start`
// stays.
void BicycleCharacters::AICharacter() {
    auto* controller = gameObject().getComponent<BicycleController>();
    if (!controller || !controller->isAI || characters.empty()) return;
    for (auto* g : mCharacters) g->setActive(false);
    for (auto* g : characters) g->setActive(false);
    const int n = int(characters.size());
    // The double remainder wraps any `myIndex`, negative ones included, into the list: with nine
    // others, 10 gives 1, and -1 gives -1 + 9 = 8, the last.
    character = characters[size_t((myIndex % n + n) % n)];
    character->setActive(true);
}

// Changes the rider shown, `player` and `CurrentCharacterIndex` together, but does not rebuild
// `characters` or tell the camera switch.
void BicycleCharacters::GetRandomPlayerCharacter() {
    if (mCharacters.empty()) return;
    for (auto* g : mCharacters) g->setActive(false);
    const int a = engine::Random::Range(0, int(mCharacters.size()));
    mCharacters[size_t(a)]->setActive(true);
    player = mCharacters[size_t(a)];
    CurrentCharacterIndex = a;
}

const RiderModel* BicycleCharacters::shownModel() const {
    for (const RiderModel& m : models_)
        if (m.root->activeSelf()) return &m;
    return nullptr;
}

}  // namespace game
