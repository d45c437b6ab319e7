#pragma once
// The menu's 3D stage: a camera, the showroom backdrop and floor, the bicycle on its turning
// stand with its shadow, the rider's stand, the stage light, and a small landscape of each
// environment that the map panels show behind the stand.
#include <array>

namespace engine {
class GameObject;
}

namespace game {

struct BicycleTemplate;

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
};

// `bicycle` may be null (no catalogue): the stand stays empty.
Built Build(const BicycleTemplate* bicycle);

}  // namespace MenuStage

}  // namespace game
