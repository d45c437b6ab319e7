#pragma once
// The loader through which scenes change: it shows the loading screen, waits for its panel to
// count to 100 and then opens the scene, replacing the open ones. While the panel counts, the
// work registered for the scene to come (`Preparation`) is done a slice at a time, so the next
// scene opens quickly and no frame of the count stalls.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/frontend/LoadingPanel.h"

namespace game {

class LoadScene : public engine::Component {
public:
    static inline engine::Ref<LoadScene> Agent;
    // Longest a slice of preparation may take in one frame.
    static constexpr double kSliceSeconds = 0.02;
    static constexpr float kFirstWait = 0.1f;

    // Work for scene `index` that can be done before it opens; called once per frame of the
    // count with the seconds it may take, it returns true when nothing is left to do.
    using Preparation = std::function<bool(int index, double budgetSeconds)>;
    static inline Preparation prepare;

    bool AutoLoad = false;
    int32_t sceneToLoad = 1;
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<LoadingPanel> LS;

    void start() override;
    void StartLoad(int index);
    void StartLoad1() { StartLoad(sceneToLoad); }
    // Back to the first scene at once, unpaused, without the loading screen.
    void retry();

private:
    engine::Routine Loading(int index);
};

}  // namespace game
