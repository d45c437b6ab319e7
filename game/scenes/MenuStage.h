#pragma once
// The menu's 3D stage: a camera, the showroom backdrop and floor, the bicycles on their turning
// stand with its shadow (every bicycle's model, the equipped one shown), the rider's stand with
// every rider standing by (the equipped one shown), the stage light, and a small landscape of
// each environment that the map panels show behind the stand.
#include <array>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class BicycleCatalog;
class RiderCatalog;

namespace MenuStage {

struct Built {
    engine::GameObject* camera = nullptr;
    engine::GameObject* bicycleStand = nullptr;  // `Bikpos`
    engine::GameObject* riderStand = nullptr;    // `CharacterPos`
    engine::GameObject* backdrop = nullptr;      // `BackGround`
    engine::GameObject* mapBackdrops = nullptr;  // `MapBG`, holding one landscape per map
    std::array<engine::GameObject*, 3> landscapes{};
    engine::GameObject* shadow = nullptr;
    engine::GameObject* light = nullptr;
    std::vector<engine::GameObject*> bicycles;  // by bicycle index, under the turntable
    std::vector<engine::GameObject*> riders;    // by rider index, under the rider stand's mount
    engine::GameObject* riderMount = nullptr;
};

// Either catalogue may be null (not readable): its stand stays empty.
Built Build(const BicycleCatalog* bicycles, const RiderCatalog* riders);

}  // namespace MenuStage

}  // namespace game
