// The game's sound while an advert of any kind is up: what was playing pauses and plays on from
// the same place afterwards, nothing started meanwhile is heard, and a source the game had paused
// itself stays paused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AdvertSoundPause.h"
#include "game/ads/AppOpenAdController.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/InterstitialAdController.h"
#include "game/ads/RewardedAdController.h"

namespace {

using engine::AudioSource;
using engine::GameObject;
using namespace game;

constexpr double kFrame = 0.05;

AudioSource& Looping(const char* name) {
    auto& source = GameObject::create(name).addComponent<AudioSource>();
    // One channel at 8000 samples a second for 30 s. The test runs for less than 12 s, so the loop
    // never wraps and playback times can be compared directly.
    source.setClip(engine::AudioClip::create(name, 1, 8000, std::vector<float>(8000 * 30, 0.1f)));
    source.setLoop(true);
    return source;
}

TEST(AdvertSound, EveryKindOfAdvertPausesTheSoundAndGivesItBackAsItWas) {
    struct Case {
        const char* kind;
        std::function<void()> show;
    };
    // The first two kinds go through controllers that already exist, while the app-open controller
    // is created at the moment of showing. Its onStepEnded is replaced before a frame runs, as
    // this test registers no scenes.
    const Case cases[] = {
        {"rewarded", [] { RewardedAdController::instance->ShowAd([] {}); }},
        {"interstitial", [] { InterstitialAdController::instance->ShowAd([] {}); }},
        {"app-open", [] { GameObject::create("AppOpen").addComponent<AppOpenAdController>().onStepEnded = [] {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        AdSettings::current() = AdSettings{};
        AdSettings::current().fill = AdFill::Always;
        engine::Engine e;
        GameObject& ads = GameObject::create("Advertising");
        ads.addComponent<RewardedAdController>();
        ads.addComponent<InterstitialAdController>();
        AudioSource& music = Looping("Music");
        AudioSource& held = Looping("Held");
        music.play();
        held.play();
        e.runFrames(4, kFrame);
        // Paused before the advert, so giving the sound back must tell this source from the music,
        // which the advert itself paused.
        held.pause();  // as a paused race holds its sources
        const double heldAt = held.time();

        c.show();
        e.runFrame(kFrame);
        ASSERT_TRUE(HouseAdvert::isShowing());
        EXPECT_TRUE(AdvertSoundPause::paused());
        EXPECT_TRUE(music.isPaused());
        const double musicAt = music.time();
        AudioSource& late = Looping("StartedDuringTheAdvert");
        late.play();
        // The late source wasn't there to be paused when the advert began, so muting the device is
        // what silences it.
        EXPECT_TRUE(e.service<engine::AudioDevice>().muted()) << "nothing started meanwhile is heard";
        // One second of frames, in which an unpaused source would have moved on visibly.
        e.runFrames(20, kFrame);
        EXPECT_NEAR(music.time(), musicAt, 1e-6) << "paused, not running on in silence";

        // At most 200 frames, or 10 s, so an advert that never ends fails the ASSERT instead of
        // looping forever.
        for (int frame = 0; frame < 200 && HouseAdvert::isShowing(); ++frame) e.runFrame(kFrame);
        ASSERT_FALSE(HouseAdvert::isShowing());
        EXPECT_FALSE(AdvertSoundPause::paused());
        EXPECT_FALSE(e.service<engine::AudioDevice>().muted());
        EXPECT_TRUE(music.isPlaying());
        e.runFrame(kFrame);
        EXPECT_GT(music.time(), musicAt);
        // Two frames, 0.1 s, are allowed: the one in which the advert ends and the one run after
        // it.
        EXPECT_LE(music.time(), musicAt + 2 * kFrame + 1e-6) << "on from where it stopped";
        EXPECT_TRUE(held.isPaused()) << "the game's own pause is left to the game";
        EXPECT_NEAR(held.time(), heldAt, 1e-6);
    }
    // There is no fixture here, so the shared settings are put back by hand.
    AdSettings::current() = AdSettings{};
}

TEST(AdvertSound, AListenerMutedBeforeTheAdvertStaysMutedAfterIt) {
    AdSettings::current() = AdSettings{};
    AdSettings::current().fill = AdFill::Always;
    engine::Engine e;
    // Muted by someone else first: the advert has to restore the earlier state, not simply unmute.
    e.service<engine::AudioDevice>().setMuted(true);
    GameObject::create("Advertising").addComponent<RewardedAdController>();
    e.runFrame(kFrame);
    RewardedAdController::instance->ShowAd([] {});
    // About 120 frames, past the default 5 s of a rewarded advert.
    e.runFrames(int(6 / kFrame), kFrame);
    ASSERT_FALSE(HouseAdvert::isShowing());
    EXPECT_TRUE(e.service<engine::AudioDevice>().muted());
    AdSettings::current() = AdSettings{};
}

}  // namespace
