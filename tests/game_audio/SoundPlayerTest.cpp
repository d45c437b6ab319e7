/*
 * Drives the sound player and the pickup sounds through a running engine, frame by frame, and
 * reads the results off the audio channels. The fixture binds three channels to one player; a test
 * fills its sound list, asks for a sound by name and checks which channel plays, which clip it
 * holds and how far it has got. Time passes only through the engine's frames, so playback
 * positions follow from frame counts: 25 frames of 0.02 s are 0.5 s. The last test builds its own
 * engine and channels, since the pickup sounds live in a separate component.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MyAudioManager.h"
#include "game/state/GameData.h"

using namespace game;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

namespace {

constexpr double kFrame = 0.02;

// Mono at 8000 samples a second, so the length in seconds sets the sample count: 0.5 s gives 4000
// samples. The constant 0.1 keeps the clip from being empty, which the player treats differently.
std::shared_ptr<AudioClip> clipOf(const char* name, double seconds) {
    return AudioClip::create(name, 1, 8000, std::vector<float>(size_t(seconds * 8000), 0.1f));
}

// Playing on awake is switched off, so a channel that plays was started by the test or by the
// component under test.
AudioSource& channel(const char* name, bool loop) {
    auto& source = GameObject::create(name).addComponent<AudioSource>();
    source.playOnAwake = false;
    source.setLoop(loop);
    return source;
}

// A sound player with its channels on the null audio device and an in-memory save.
struct Player : ::testing::Test {
    // Members are built before this body runs, so the engine, the channels and the player exist
    // before the store opens, and the store closes before they are destroyed.
    Player() { engine::PreferencesStore::openInMemory(); }
    ~Player() override { engine::PreferencesStore::close(); }

    // Declared first, so the engine exists before the objects below are created and outlives the
    // fixture's other members.
    engine::Engine engine;
    AudioSource& bgm = channel("BGM", true);
    AudioSource& ui = channel("UI", false);
    AudioSource& bike = channel("Bike", true);
    MyAudioManager& player = GameObject::create("Sound").addComponent<MyAudioManager>();

    void SetUp() override {
        // Bound before any frame runs, because the player starts its background channel during the
        // first one.
        player.BGMAudioSource = &bgm;
        player.UIAudioSource = &ui;
        player.BikeAudioSource = &bike;
    }
};

}  // namespace

TEST_F(Player, NamesMatchExactlyLetterCaseIncluded) {
    player.soundDatas = {{SFX::buttonClick, clipOf("click", 0.1)}, {SFX::Popup, clipOf("pop", 0.1)}};
    struct Case {
        const char* name;
        bool plays;
    };
    // Each name goes through both calls, which must agree. "wood" is a real sound name that this
    // list lacks, and "buttonClick " differs only by its trailing space.
    for (Case c :
         {Case{"buttonClick", true}, Case{"Popup", true}, Case{"ButtonClick", false}, Case{"buttonclick", false},
          Case{"popup", false}, Case{"buttonClick ", false}, Case{"", false}, Case{"wood", false}}) {
        SCOPED_TRACE(c.name);
        // Silences what the previous case started, so the check below sees this case alone.
        ui.stop();
        player.PlaySound(c.name, player.UIAudioSource);
        EXPECT_EQ(ui.isPlaying(), c.plays);
        player.OnRepeatSound(c.name, player.BikeAudioSource);
        EXPECT_EQ(bike.isPlaying(), c.plays);
        bike.stop();
        bike.setClip(nullptr);
    }
}

TEST_F(Player, FirstEntryWithTheNameWinsEvenWhenItsClipIsEmpty) {
    auto river = clipOf("river", 0.5);
    player.soundDatas = {{SFX::wood, nullptr},
                         {SFX::wood, clipOf("wood", 1)},
                         {SFX::river, river},
                         {SFX::river, clipOf("later river", 1)}};
    // The search ends at the first "wood" entry, whose clip is null. It does not move on to the
    // second one, so both channels stay silent and the bike channel gets no clip.
    player.OnRepeatSound("wood", &bike);
    player.PlaySound("wood", &ui);
    EXPECT_FALSE(bike.isPlaying());
    EXPECT_EQ(bike.clip(), nullptr);
    EXPECT_FALSE(ui.isPlaying());
    player.OnRepeatSound("river", &bike);
    EXPECT_EQ(bike.clip(), river);
    EXPECT_TRUE(bike.isPlaying());
    // A clip without samples counts as empty: the channel keeps its own clip and plays on.
    player.soundDatas.insert(player.soundDatas.begin(), {SFX::river, AudioClip::create("silent", 1, 8000, {})});
    player.OnRepeatSound("river", &bike);
    EXPECT_EQ(bike.clip(), river);
    EXPECT_TRUE(bike.isPlaying());
}

TEST_F(Player, PlaySoundOverlaysAndOnRepeatSoundRestartsTheChannel) {
    auto music = clipOf("music", 4);
    auto forest = clipOf("forest ride", 2);
    player.soundDatas = {{SFX::StuntSound, clipOf("whoosh", 0.3)}, {SFX::forestOnBike, forest}};
    bgm.setClip(music);
    bgm.play();
    engine.runFrames(25, kFrame);
    player.PlaySound("StuntSound", player.BGMAudioSource);  // once, over the music
    // The one-shot neither replaces the channel's clip nor moves its position: 25 frames before it
    // and 25 after still add up to 1.0 s of music.
    EXPECT_EQ(bgm.clip(), music);
    EXPECT_NEAR(bgm.time(), 0.5, 0.03);
    engine.runFrames(25, kFrame);
    EXPECT_NEAR(bgm.time(), 1.0, 0.03);

    bike.setLoop(false);  // whether the channel repeats is its own setting
    bike.setClip(clipOf("old", 3));
    bike.play();
    // 30 frames put the old clip at 0.6 s, so a position of 0 below shows that the new clip starts
    // from its beginning.
    engine.runFrames(30, kFrame);
    player.OnRepeatSound("forestOnBike", player.BikeAudioSource);
    EXPECT_EQ(bike.clip(), forest);
    EXPECT_NEAR(bike.time(), 0, 1e-6);
    EXPECT_FALSE(bike.loop());
    // 110 frames are 2.2 s, past the end of the 2 s clip, so a channel that does not loop has
    // stopped by itself.
    engine.runFrames(110, kFrame);
    EXPECT_FALSE(bike.isPlaying());
    // Asked again while it plays, the channel starts over.
    player.OnRepeatSound("forestOnBike", player.BikeAudioSource);
    // 0.8 s into the clip, far enough for a restart to be told from playing on.
    engine.runFrames(40, kFrame);
    player.OnRepeatSound("forestOnBike", player.BikeAudioSource);
    EXPECT_NEAR(bike.time(), 0, 1e-6);
    // A missing channel is skipped.
    player.PlaySound("StuntSound", nullptr);
    player.OnRepeatSound("forestOnBike", nullptr);
}

TEST_F(Player, ClickedAndPopupOpenedPlayOnTheInterfaceChannel) {
    player.soundDatas = {{SFX::buttonClick, clipOf("click", 0.1)}};
    player.PopupOpened();  // no "Popup" entry
    EXPECT_FALSE(ui.isPlaying());
    player.Clicked();
    EXPECT_TRUE(ui.isPlaying());
    EXPECT_FALSE(bgm.isPlaying());
    // The list now holds the pop-up sound alone and the channel is stopped, so the click cannot be
    // what is heard.
    player.soundDatas = {{SFX::Popup, clipOf("pop", 0.1)}};
    ui.stop();
    player.PopupOpened();
    EXPECT_TRUE(ui.isPlaying());
}

TEST_F(Player, StartPublishesItselfAndStartsTheBackgroundAtTheMusicVolume) {
    // Stored before the first frame, since that is when the player reads the volume and applies it
    // to the background channel.
    GameData::SetMusicVolume(0.3f);
    bgm.setClip(clipOf("music", 4));
    engine.runFrame(kFrame);
    EXPECT_EQ(MyAudioManager::instance.get(), &player);
    EXPECT_TRUE(bgm.isPlaying());
    EXPECT_FLOAT_EQ(bgm.volume(), 0.3f);

    // A second player in another scene object takes over `instance`; its background channel
    // already plays, so it is not restarted.
    engine.runFrames(25, kFrame);
    auto& second = GameObject::create("Sound 2").addComponent<MyAudioManager>();
    second.BGMAudioSource = &bgm;
    engine.runFrame(kFrame);
    EXPECT_EQ(MyAudioManager::instance.get(), &second);
    // About 0.5 s have been played by now; a restart would have put the position back near zero.
    EXPECT_GT(bgm.time(), 0.4);
}

TEST_F(Player, SwitchesFlipTheStoredFlagsOnly) {
    bgm.setClip(clipOf("music", 4));
    engine.runFrame(kFrame);
    // The flags are compared with their starting values, so the test does not depend on the
    // defaults.
    const bool music = GameData::IsMusicPlaying(), sound = GameData::IsSoundPlaying();
    player.SwitchMusicState();
    EXPECT_EQ(GameData::IsMusicPlaying(), !music);
    // Flipping the flag leaves the channel itself alone: it plays on, unmuted.
    EXPECT_TRUE(bgm.isPlaying());
    EXPECT_FALSE(bgm.mute());
    player.SwitchMusicState();
    EXPECT_EQ(GameData::IsMusicPlaying(), music);
    player.SwitchSoundState();
    EXPECT_EQ(GameData::IsSoundPlaying(), !sound);
    EXPECT_EQ(GameData::IsMusicPlaying(), music);
    EXPECT_TRUE(bgm.isPlaying());
    EXPECT_FLOAT_EQ(bgm.volume(), 1.0f);
}

TEST(AudioManager, PublishesItselfAndStartsItsPickupChannels) {
    engine::Engine engine;
    AudioSource& coin = channel("Coin", false);
    AudioSource& gem = channel("Gem", false);
    AudioSource& entry = channel("Entry", false);
    coin.setClip(clipOf("coin", 0.2));
    gem.setClip(clipOf("gem", 0.2));
    entry.setClip(clipOf("entry", 0.2));
    auto& pickups = GameObject::create("Pickups").addComponent<AudioManager>();
    // No frame has run yet, so the component publishes itself as soon as it is added.
    EXPECT_EQ(AudioManager::Agent.get(), &pickups);
    pickups.PlayCoinCollectedSound();  // no channels bound yet: nothing happens
    pickups.coinCollectedClip = &coin;
    pickups.gemollectedClip = &gem;
    pickups.layerEntryClip = &entry;
    pickups.PlayCoinCollectedSound();
    EXPECT_TRUE(coin.isPlaying());
    EXPECT_FALSE(gem.isPlaying());
    pickups.PlayGemCollectedSound();
    EXPECT_TRUE(gem.isPlaying());
    pickups.playLayerEntrySound();
    EXPECT_FALSE(entry.isPlaying());
}
