#pragma once
// The app-open step of the first scene: shows an advert if one is ready within 2 seconds, then
// loads the menu (scene 1): at once after the advert, else after those 2 seconds of real time.
// A first scene that opens the menu its own way (through its loader) takes the end of the step
// in `onStepEnded` instead.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AppOpenAdController : public engine::Component {
public:
    static inline engine::Ref<AppOpenAdController> instance;
    static constexpr float waitSeconds = 2;
    static constexpr int menuScene = 1;
    // Run when the step ends in place of loading the menu, when set.
    std::function<void()> onStepEnded;

    void awake() override;
    void start() override;
    void onDisable() override;

private:
    engine::Routine Run();
    bool showing_ = false;
};

}  // namespace game
