#pragma once
// One entry of the sound player's table: a sound name and its clip (which may be empty).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/audio/SFX.h"

namespace game {

struct SoundData {
    SFX soundName = SFX::chain;
    std::shared_ptr<engine::AudioClip> soundClip;
};

}  // namespace game
