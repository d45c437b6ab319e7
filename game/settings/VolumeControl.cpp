/*
 * Sends each slider's value to its audio sources, its percentage text and the stored settings. At
 * start the stored values go into the sliders first, and both change handlers are then called to
 * apply them; a missing slider makes its handler do nothing.
 */
#include "game/settings/VolumeControl.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/race/GameManager.h"
#include "game/state/GameData.h"

namespace game {

namespace {

void SetAll(const std::vector<engine::Ref<engine::AudioSource>>& sources, float v) {
    for (const auto& source : sources)
        if (source) source->setVolume(v);
}

}  // namespace

std::string VolumeControl::Percentage(float v) { return std::to_string(int(std::floor(v * 100.0f))) + "%"; }

void VolumeControl::start() {
    if (GameData::GetSFXVolume() == 0) GameData::SetSFXVolume(1);
    // Setting the slider silently runs no change callback, so the handler is called by hand just
    // after.
    if (SFXVolumeslider) SFXVolumeslider->setValueWithoutNotify(GameData::GetSFXVolume());
    SFXVolumeChange();
    if (MusicVolumeslider) MusicVolumeslider->setValueWithoutNotify(GameData::GetMusicVolume());
    MusicVolumeChange();
    // Takes a copy of the race's list, so sources added there later are not in it.
    if (GameManager::Agent) AllMiscAudio = GameManager::Agent->AllAudio;
    else AllMiscAudio.reset();
}

void VolumeControl::SFXVolumeChange() {
    if (!SFXVolumeslider) return;
    const float v = SFXVolumeslider->value();
    SetAll(SFXAudioVolume, v);
    if (AllMiscAudio) SetAll(*AllMiscAudio, v);
    if (SFXVolumepercentage) SFXVolumepercentage->setText(Percentage(v));
    GameData::SetSFXVolume(v);
}

void VolumeControl::MusicVolumeChange() {
    if (!MusicVolumeslider) return;
    const float v = MusicVolumeslider->value();
    SetAll(MusicAudioVolume, v);
    if (MusicVolumepercentage) MusicVolumepercentage->setText(Percentage(v));
    GameData::SetMusicVolume(v);
}

}  // namespace game
