#pragma once
// The controller of one race: publishes itself in `Agent`, starts the map's music, adds the map's
// environment scene, spawns the player's bicycle and the two computer riders at their start marks,
// gives out the riders' indices and holds the race at time scale 0 until the start is released.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class TweenAnimation;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BicycleController;
class BicycleTemplate;
class MyAudioManager;
class StartAnimation;

class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> Agent;

    bool SpawnAI = true;
    engine::Ref<engine::GameObject> TPCamera;
    engine::Ref<engine::GameObject> FPCamera;
    engine::Ref<engine::GameObject> InActiveColliders;
    engine::Ref<engine::GameObject> CurrentBicycle;
    engine::Ref<engine::GameObject> AI1, AI2;
    std::vector<const BicycleTemplate*> mBicycles;  // one per bicycle index
    int CurrentBicycleIndex = 0;
    int CurrentCharacterIndex = 0;
    int CurrentMapIndex = 0;
    engine::Ref<engine::Transform> PlayerInstantiationPosition, AI1_InstantiationPosition, AI2_InstantiationPosition;
    engine::Ref<engine::GameObject> temp;
    engine::Ref<engine::ui::Text> SpeedText;
    std::vector<const BicycleTemplate*> mBicycle;  // the computer riders' candidates, shuffled
    std::vector<int> characterIndices;
    engine::Ref<StartAnimation> SA;
    bool isStuntComepleted = true;
    engine::Ref<BicycleController> playerBicycle;
    engine::Ref<MyAudioManager> myAudioManager;
    engine::Ref<engine::GameObject> SpeedUI;
    std::array<engine::Ref<engine::GameObject>, 2> AIFollowObj;
    float BicycleBoostedTopSpeed = 10;
    float BicycleBoostedTorque = 60;
    bool isNitroON = false;
    std::vector<engine::Ref<engine::AudioSource>> AllAudio;
    std::vector<engine::Ref<engine::TweenAnimation>> StopGameStart;
    engine::Ref<engine::GameObject> SpeedParticles;
};

}  // namespace game
