#pragma once
// A small second sound player for pickups: three channels, each with its clip set in the scene.
// It publishes itself in `Agent` when created.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AudioManager : public engine::Component {
public:
    static inline engine::Ref<AudioManager> Agent;

    engine::Ref<engine::AudioSource> coinCollectedClip;
    engine::Ref<engine::AudioSource> gemollectedClip;
    engine::Ref<engine::AudioSource> layerEntryClip;

    void PlayCoinCollectedSound();
    void PlayGemCollectedSound();
    void playLayerEntrySound();

    void awake() override;
};

}  // namespace game
