#pragma once
// Measures what opening a scene costs once the loader asks for it: from the request to the end of
// the new scene's first frame (its building, the first updates and the first picture), and says
// so in the log: "Scene 2 opened in 12.3 ms". It survives the scene change and then goes.
#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class SceneOpenTimer : public engine::Component {
public:
    // Starts timing the opening of scene `index`, requested now.
    static void Start(int index);

    int scene = -1;
    std::chrono::steady_clock::time_point requestedAt;

    void start() override;

private:
    engine::Routine Watch();
};

}  // namespace game
