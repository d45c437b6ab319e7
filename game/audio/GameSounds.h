#pragma once
// Every sound of the game, synthesized at start-up: the sound effects, the riding and ambience
// loops and the three music loops, one clip per `SFX` name. The clips are made once per run (in
// parallel) and shared by every scene's sound player.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundData.h"

namespace game {

namespace GameSounds {

// Synthesizes one clip now (named after the sound).
std::shared_ptr<engine::AudioClip> make(SFX sound);
// Synthesizes every clip now, in `SFX` order; `threads` 0 uses the machine's cores.
std::vector<SoundData> makeAll(unsigned threads = 0);
// The clips of this run, made on first use.
const std::vector<SoundData>& library();
std::shared_ptr<engine::AudioClip> clip(SFX sound);
// Whether the sound is made to repeat seamlessly.
bool isLoop(SFX sound);

// Writes every clip as "<name>.wav" into `folder` (made if missing) for listening, with a
// summary line per clip in the log (length, levels, and for loops the step at the seam).
// Returns "" when every file was written, else what went wrong.
std::string renderAllSoundsToWav(const std::string& folder);

}  // namespace GameSounds

}  // namespace game
