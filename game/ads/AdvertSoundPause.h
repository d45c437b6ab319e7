#pragma once
// The game's sound while a full-screen advert is up: every source playing when the advert goes
// up is paused, and the listener is held silent so that nothing the game starts meanwhile is
// heard. When the advert goes, the listener is as it was and the sources paused here play on
// from where they stopped; sources that were already paused (a paused race) stay paused.
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class AdvertSoundPause {
public:
    static void Pause();
    static void Resume();
    static bool paused() { return paused_; }

private:
    static inline std::vector<engine::Ref<engine::AudioSource>> pausedSources_;
    static inline bool paused_ = false;
    static inline bool wasMuted_ = false;
};

}  // namespace game
