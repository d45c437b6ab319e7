#pragma once
// The game's sound player, one per scene that plays sounds: a table of named clips and four
// channels. Other components play a clip by name on a channel, either once over whatever the
// channel plays or as the channel's own clip. It publishes itself in `instance` when it starts.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/SoundData.h"

namespace engine {
class GameObject;
}

namespace game {

class MyAudioManager : public engine::Component {
public:
    static inline engine::Ref<MyAudioManager> instance;

    std::vector<SoundData> soundDatas;
    engine::Ref<engine::AudioSource> BGMAudioSource;   // background music and ambience
    engine::Ref<engine::AudioSource> UIAudioSource;    // interface sounds
    engine::Ref<engine::AudioSource> BikeAudioSource;  // the player bicycle's riding loop
    engine::Ref<engine::AudioSource> musicAudioSource;

    // Plays the named clip once on the channel, over the channel's own clip.
    void PlaySound(const std::string& soundName, engine::AudioSource* audioSource);
    void PlaySound(const std::string& soundName, const engine::Ref<engine::AudioSource>& audioSource) {
        PlaySound(soundName, audioSource.get());
    }
    // Makes the named clip the channel's own clip and starts the channel from the beginning.
    void OnRepeatSound(const std::string& soundName, engine::AudioSource* audioSource);
    void OnRepeatSound(const std::string& soundName, const engine::Ref<engine::AudioSource>& audioSource) {
        OnRepeatSound(soundName, audioSource.get());
    }
    void Clicked();
    void PopupOpened();
    void SwitchSoundState();
    void SwitchMusicState();

    void start() override;

    // Scene set-up: a player on `host` with its four channels as child objects ("BGM", "UI",
    // "Bike", "Music"; the background and bicycle channels repeat) and every synthesized clip.
    static MyAudioManager& addTo(engine::GameObject& host);

private:
    // The clip of the first entry with this exact name; nullptr when there is none or its clip is empty.
    std::shared_ptr<engine::AudioClip> find(const std::string& soundName) const;
};

}  // namespace game
