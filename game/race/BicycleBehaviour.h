#pragma once
// The player's pickups: counts the coins and gems the bicycle touches (shown on the race HUD and
// paid into the race report), feeds the nitro meter from them, dissolves the start and finish gates
// as the bicycle reaches their dissolve triggers, and tells the HUD when the finish plane is passed.
// Only the player's bicycle carries it; the race controller takes it off the computer riders.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Material;
}

namespace game {

class GameplayUIManager;

class BicycleBehaviour : public engine::Component {
public:
    static inline engine::Ref<BicycleBehaviour> agent;

    // Nitro gained per pickup, as a share of a full meter.
    static constexpr float kCoinNitro = 0.05f;
    static constexpr float kGemNitro = 0.1f;
    // How much a gate's dissolve progress falls per tick, and the tick.
    static constexpr float kDissolveStep = 0.1f;
    static constexpr float kDissolveTick = 0.05f;

    engine::RoutineId dissolveRoutine;
    float planeDissolveProgress = 1;
    // Given to a gate when it starts to dissolve; a gate without it keeps its own material.
    std::shared_ptr<engine::Material> AfterMaterial;
    int coinsCollected = 0;
    int gemsCollected = 0;
    float coinmultiplyer = 1;
    engine::Ref<GameplayUIManager> gameplayUIManager;
    engine::Ref<engine::GameObject> startDissolveMesh, endDissolveMesh;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Adds coins to the race's count (pickups and flip rewards) and shows it.
    void AddCoins(int count);
    engine::Routine WaitAndDissapear(engine::Ref<engine::GameObject> triggerCollider, float waitTime);

private:
    void CollectCoin(engine::GameObject& coin);
    void CollectGem(engine::GameObject& gem);
    void Dissolve(const engine::Ref<engine::GameObject>& gate);
    void FillNitro(float amount);
};

}  // namespace game
