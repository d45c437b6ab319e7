#include "game/audio/AudioManager.h"

namespace game {

void AudioManager::awake() { Agent = this; }

void AudioManager::PlayCoinCollectedSound() {
    if (auto* source = coinCollectedClip.get()) source->play();
}

void AudioManager::PlayGemCollectedSound() {
    if (auto* source = gemollectedClip.get()) source->play();
}

// Does nothing; it is there for scene bindings.
void AudioManager::playLayerEntrySound() {}

}  // namespace game
