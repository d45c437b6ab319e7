/*
 * Silences the game for an advert and later puts the sound back, using static state shared by the
 * pair of calls. Pause notes which sources it stopped and whether the device was already muted;
 * Resume undoes just that.
 */
#include "game/ads/AdvertSoundPause.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void AdvertSoundPause::Pause() {
    // A second Pause must do nothing: it would record the advert's own mute as the earlier state
    // and lose the list of sources.
    if (paused_ || !engine::Engine::exists()) return;
    paused_ = true;
    pausedSources_.clear();
    for (engine::AudioSource* source : engine::GameObject::findObjectsOfType<engine::AudioSource>(true)) {
        if (!source->isPlaying()) continue;
        source->pause();
        pausedSources_.emplace_back(source);
    }
    engine::AudioDevice& device = engine::AudioDevice::current();
    wasMuted_ = device.muted();
    device.setMuted(true);
}

void AdvertSoundPause::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (!engine::Engine::exists()) return;
    engine::AudioDevice::current().setMuted(wasMuted_);
    // A source destroyed or disabled during the advert is passed over.
    for (const auto& source : pausedSources_)
        if (source && source->isActiveAndEnabled()) source->unPause();
    pausedSources_.clear();
}

}  // namespace game
