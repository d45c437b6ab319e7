#pragma once
// A race's start presentation: once the race runs (the start hold released), it plays the start
// countdown when the scene has one, then calls `GameManager::SetAnim`, which shows the in-race
// panel and lets the riders go. Without a countdown the presentation ends on the first frame of
// play.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class RaceStartPresentation : public engine::Component {
public:
    // The countdown routine (`StartAnimation::PlayStartAnimation`), set by the scene when it has one.
    std::function<engine::Routine()> countdown;

    void start() override;

private:
    engine::Routine Present();
};

}  // namespace game
