/*
 * Finds the bicycle's controller on waking, fills in its missing clips by name at the start, and
 * then each frame picks a clip and pitch from the controller's input, airborne state and speed.
 * The clips live on the controller, which is why the frame update reads them from there.
 */
#include "game/bicycle/BicyclePedalSound.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/MyAudioManager.h"
#include "game/audio/SFX.h"
#include "game/bicycle/BicycleController.h"

namespace game {

void BicyclePedalSound::awake() { bicycle_ = getComponent<BicycleController>(); }

void BicyclePedalSound::start() {
    BicycleController* bicycle = bicycle_.get();
    MyAudioManager* audio = MyAudioManager::instance.get();
    if (!bicycle || !audio) return;
    for (const SoundData& data : audio->soundDatas) {
        // A clip the controller already has is kept, and the first match with a clip wins, since
        // the field is then no longer null.
        if (!bicycle->pedalingclip && pedalingclipName == SFXName(data.soundName))
            bicycle->pedalingclip = data.soundClip;
        if (!bicycle->notPedalingclip && notPedalingclipName == SFXName(data.soundName))
            bicycle->notPedalingclip = data.soundClip;
    }
}

void BicyclePedalSound::update() {
    BicycleController* bicycle = bicycle_.get();
    // The controller's frame update ran just before this one only while it is enabled.
    if (!bicycle || bicycle->isAI || !bicycle->isActiveAndEnabled()) return;
    PedallingSounds(*bicycle, bicycle->currentSpeed);
}

void BicyclePedalSound::PedallingSounds(BicycleController& b, float speed) {
    // Either sign of the axis counts as pedalling.
    if (b.customAccelerationAxis != 0 && !b.isAirborne) {
        // A speed of 5 gives a pitch of 0.5, and 10 plays the clip as recorded.
        PlayOnPedalSource(b, b.pedalingclip, true, speed / 10);
        if (MyAudioManager* audio = MyAudioManager::instance.get(); audio && audio->BikeAudioSource)
            audio->BikeAudioSource->setPitch(speed / 10);
    } else if (b.isAirborne) {
        // Being airborne outranks pedalling, and this is the one case that skips the check for an
        // active source.
        PlayOnPedalSource(b, b.notPedalingclip, false, 0.9f);
    } else {
        PlayOnPedalSource(b, b.notPedalingclip, true, speed / 10);
    }
}

void BicyclePedalSound::PlayOnPedalSource(BicycleController& b, const std::shared_ptr<engine::AudioClip>& clip,
                                          bool onlyWhenActive, float pitch) {
    if (!b.pedalSource) return;
    engine::AudioSource& source = *b.pedalSource;
    // The clip is set before the playing check, so a source that has stopped starts with the
    // current one.
    source.setClip(clip);
    // Restarting a clip that already plays would cut it off every frame.
    if ((!onlyWhenActive || source.isActiveAndEnabled()) && clip && !source.isPlaying()) source.play();
    source.setPitch(pitch);
}

}  // namespace game
