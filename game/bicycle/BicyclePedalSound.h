#pragma once
// The pedalling sound of the player's bicycle, on the controller's `pedalSource`: every frame,
// after the controller has read its input, the pedalling clip while pedalling on the ground and
// the coasting clip otherwise, pitched to the speed (and the shared riding loop with it while
// pedalling); in the air the coasting clip at a fixed pitch. Computer riders are left silent. It
// sits on the bicycle after the controller, so that its frame update follows the controller's.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace game {

class BicycleController;

class BicyclePedalSound : public engine::Component {
public:
    // Names of the template's pedalling clips, looked up in the sound player when first active.
    std::string pedalingclipName;
    std::string notPedalingclipName;

    void awake() override;
    void start() override;
    void update() override;

private:
    void PedallingSounds(BicycleController& bicycle, float speed);
    static void PlayOnPedalSource(BicycleController& bicycle, const std::shared_ptr<engine::AudioClip>& clip,
                                  bool onlyWhenActive, float pitch);

    engine::Ref<BicycleController> bicycle_;
};

}  // namespace game
