/*
 * Plays clips by name on four channels and passes the sound and music switches on to `GameData`.
 * `addTo` creates the channels and fills the clip table, `start` publishes the player and sets the
 * background channel going, and the play methods look names up through `find`. An unknown name or
 * a missing channel plays nothing.
 */
#include "game/audio/MyAudioManager.h"

#include "engine/core/GameObject.h"
#include "game/audio/GameSounds.h"
#include "game/state/GameData.h"

namespace game {

std::shared_ptr<engine::AudioClip> MyAudioManager::find(const std::string& soundName) const {
    for (const SoundData& entry : soundDatas) {
        if (soundName != SFXName(entry.soundName)) continue;
        // A clip without samples is as empty as none: it must not replace a channel's own clip.
        if (!entry.soundClip || entry.soundClip->frames() == 0) return nullptr;
        // Shares ownership, so a clip stays alive for as long as a channel holds it.
        return entry.soundClip;
    }
    return nullptr;
}

void MyAudioManager::PlaySound(const std::string& soundName, engine::AudioSource* audioSource) {
    auto clip = find(soundName);
    if (!clip || !audioSource) return;
    audioSource->playOneShot(std::move(clip));
}

void MyAudioManager::OnRepeatSound(const std::string& soundName, engine::AudioSource* audioSource) {
    auto clip = find(soundName);
    if (!clip || !audioSource) return;
    // Whether it repeats depends on the channel's own loop setting, which is not touched here.
    audioSource->setClip(std::move(clip));
    audioSource->play();
}

void MyAudioManager::Clicked() { PlaySound("buttonClick", UIAudioSource); }

void MyAudioManager::PopupOpened() { PlaySound("Popup", UIAudioSource); }

// Flips the stored setting only; no channel is stopped or started here.
void MyAudioManager::SwitchSoundState() { GameData::IsSoundPlaying(!GameData::IsSoundPlaying()); }

void MyAudioManager::SwitchMusicState() { GameData::IsMusicPlaying(!GameData::IsMusicPlaying()); }

void MyAudioManager::start() {
    instance = this;
    if (engine::AudioSource* bgm = BGMAudioSource.get()) {
        bgm->setVolume(GameData::GetMusicVolume());
        // Left alone when already playing, so the music does not jump back to its beginning.
        if (!bgm->isPlaying()) bgm->play();
    }
}

MyAudioManager& MyAudioManager::addTo(engine::GameObject& host) {
    auto channel = [&](const char* name, bool repeat) {
        auto& source = engine::GameObject::create(name, &host.transform()).addComponent<engine::AudioSource>();
        // Channels stay silent until asked; the background one is started by `start`.
        source.playOnAwake = false;
        source.setLoop(repeat);
        return &source;
    };
    auto& player = host.addComponent<MyAudioManager>();
    player.BGMAudioSource = channel("BGM", true);
    player.UIAudioSource = channel("UI", false);
    player.BikeAudioSource = channel("Bike", true);
    player.musicAudioSource = channel("Music", true);
    // Copies the table but not the samples, since the entries hold shared clips.
    player.soundDatas = GameSounds::library();
    return player;
}

}  // namespace game
