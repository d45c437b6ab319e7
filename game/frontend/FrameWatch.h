#pragma once
// Watches the frames of the scene it is in, from its third frame (the first builds the scene and
// draws it for the first time, as `SceneOpenTimer` times, and the watch starts in the second)
// until the scene ends, and says in the log how many there were and how long the longest took:
// "Scene 0 frames: 540, the longest 31.2 ms". A frame counts from the end of one to the end of
// the next, so a frame held up anywhere shows.
#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class FrameWatch : public engine::Component {
public:
    int scene = -1;

    int frames() const { return frames_; }
    double longestMs() const { return longestMs_; }

    void start() override;
    void onDestroy() override;

private:
    engine::Routine Watch();

    int frames_ = 0;
    double longestMs_ = 0;
};

}  // namespace game
