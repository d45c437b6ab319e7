#pragma once
// Which rider sits on a bicycle. Every bicycle carries all ten rider models (their meshes shared
// between bicycles); at first activation this shows the equipped rider on the player's bicycle
// (or a random one after the random-rider restart, preferences "Restart" = 1) and, on a computer
// rider's bicycle, one of the other riders chosen by `myIndex`, which the race controller hands
// out before the bicycle first becomes active.
//   BicycleCharacters& riders = BicycleCharacters::AddTo(controller, bicycleTemplate);
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/bicycle/SeatedRider.h"
#include "game/content/BicycleTemplate.h"
#include "game/rider/RiderModel.h"
#include "game/rider/RiderSeat.h"

namespace game {

class BicycleController;
class RiderCatalog;

class BicycleCharacters : public engine::Component, public SeatedRider {
public:
    std::vector<engine::GameObject*> mCharacters;  // by rider index; children of the bicycle
    int32_t CurrentCharacterIndex = 0;
    std::vector<engine::GameObject*> characters;
    int32_t myIndex = 0;
    engine::GameObject* character = nullptr;
    engine::GameObject* player = nullptr;
    std::map<int32_t, int32_t> playerCharacterIndexes;

    const std::vector<int32_t>& PlayerCharacterIndex() const { return playerCharacterIndex_; }
    void SetPlayerCharacterIndex(std::vector<int32_t> v) { playerCharacterIndex_ = std::move(v); }

    // Builds the ten riders on `controller`'s bicycle, seated for `bicycle`, all hidden until
    // first activation, and adds this component. With `catalog` null the game's own is used.
    static BicycleCharacters& AddTo(BicycleController& controller, const BicycleTemplate& bicycle,
                                    const RiderCatalog* catalog = nullptr);

    void start() override;

    void ActivateCharacterOffline(int characterIndex);
    void ActivateCharacterOnline(int characterIndex) { ActivateCharacterOffline(characterIndex); }
    void AddCharachterData(int index);
    void AICharacter();
    void GetRandomPlayerCharacter();
    void UpdateSelectedCharacterIndex(int /*characterIndex*/) {}

    // The built models and their seats, by rider index.
    const std::vector<RiderModel>& models() const { return models_; }
    const std::vector<RiderSeat>& seats() const { return seats_; }
    // The model shown, or null.
    const RiderModel* shownModel() const;

    int32_t SeatedCharacterIndex() const override { return CurrentCharacterIndex; }
    engine::GameObject* SeatedModel() const override;

    // Radius of the rider's head collider, and how far above the head's joint its middle is.
    static constexpr float kHeadRadius = 0.12f;
    static constexpr float kHeadRise = 0.1f;

private:
    void HandToCameraSwitch();
    std::vector<int32_t> playerCharacterIndex_;
    std::vector<RiderModel> models_;
    std::vector<RiderSeat> seats_;
};

}  // namespace game
