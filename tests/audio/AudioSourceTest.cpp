/*
 * Checks what an audio source reports and what can be heard of it while the engine is stepped by
 * hand. The SourceStates tests run twice, on the null backend and on OpenAL's loopback, and expect
 * the same play states and clock from both. Where sound level matters, the loopback run also
 * measures the samples rendered in the last frame. The plain tests at the end cover how the device
 * picks, mutes and swaps its backend.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Seconds per engine frame: 10 frames are 0.2 s, the unit behind the times expected below.
constexpr double kFrame = 0.02;

// Builds a mono 440 Hz sine. The sample count is seconds times rate, cut to a whole number: 0.5 s
// at 44100 gives 22050 samples.
std::shared_ptr<AudioClip> tone(double seconds, float amplitude = 0.5f, int rate = 44100) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * float(std::sin(2 * 3.14159265 * 440 * double(i) / rate));
    return AudioClip::create("tone", 1, rate, std::move(s));
}

enum class Backend { Null, Loopback };

// Members are initialised in the order they are declared, so engine has to stay first: the device
// is taken from it and the object is created while it exists.
struct SourceStates : ::testing::TestWithParam<Backend> {
    Engine engine;
    AudioDevice& device = engine.service<AudioDevice>();
    GameObject& object = GameObject::create("Channel");
    AudioSource* source = nullptr;

    void SetUp() override {
        // The null case opens nothing and uses the device as the engine provides it. A skip
        // returns from SetUp with source still null, which does no harm because the test body is
        // then not run.
        if (GetParam() == Backend::Loopback && !device.openLoopback()) GTEST_SKIP() << "no OpenAL loopback";
        source = &object.addComponent<AudioSource>();
    }
    // Peak of what the loopback renderer produced in the last frame.
    float renderedPeak() {
        // Stays 0 when there is no OpenAL backend, so a silence check would pass there without
        // proving anything; callers therefore look at it only in the loopback case.
        float peak = 0;
        if (OpenAlAudioBackend* al = device.openAl())
            for (float v : al->lastRendered()) peak = std::max(peak, std::abs(v));
        return peak;
    }
};

}  // namespace

TEST_P(SourceStates, PlaysToTheEndThenStops) {
    source->setClip(tone(0.5));
    source->play();
    EXPECT_TRUE(source->isPlaying());
    engine.runFrames(10, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 0.03);
    if (GetParam() == Backend::Loopback) {
        EXPECT_GT(renderedPeak(), 0.1f);
    }
    // With the first 10 frames this makes 0.6 s, past the end of the 0.5 s clip.
    engine.runFrames(20, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(SourceStates, LoopsPausesAndResumes) {
    source->setClip(tone(0.3));
    source->setLoop(true);
    source->play();
    engine.runFrames(25, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 0.03);  // 0.5 s into a 0.3 s loop
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    const double at = source->time();
    engine.runFrames(10, kFrame);
    EXPECT_NEAR(source->time(), at, 1e-3);
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    source->unPause();  // a stopped source stays stopped
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(SourceStates, PitchScalesTheClockAndPositionCanBeSet) {
    source->setClip(tone(3.0));
    source->setLoop(true);
    source->play();
    source->setTime(1.2);
    source->setPitch(2);
    // From 1.2 s, 0.2 s of frames at double pitch covers 0.4 s of the clip, hence 1.6.
    engine.runFrames(10, kFrame);
    EXPECT_NEAR(source->time(), 1.6, 0.05);
    // Pitch 0 (a bicycle standing still) holds the sound where it is, still playing.
    source->setPitch(0);
    const double held = source->time();
    engine.runFrames(10, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), held, 0.01);
    source->setPitch(1);
    engine.runFrames(10, kFrame);
    EXPECT_NEAR(source->time(), held + 0.2, 0.05);
}

TEST_P(SourceStates, OneShotsOverlayAndEnd) {
    source->setClip(tone(2.0));
    source->setLoop(true);
    source->play();
    source->playOneShot(tone(0.2), 0.5f);
    source->playOneShot(tone(0.2));
    // 15 frames are 0.3 s, longer than both 0.2 s one-shots, so what still plays is the looping
    // clip.
    engine.runFrames(15, kFrame);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    // A one-shot alone counts as playing until it ends.
    source->playOneShot(tone(0.2));
    EXPECT_TRUE(source->isPlaying());
    engine.runFrames(15, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(SourceStates, DisabledSourceIsSilentAndReplaysOnEnable) {
    source->playOnAwake = true;
    source->setClip(tone(1.0));
    source->play();
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Neither call may start anything or be kept for later while the source is disabled. The sound
    // heard after enabling comes from playOnAwake.
    source->play();
    source->playOneShot(tone(0.2));
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    // Deactivating the object has to silence the source just as disabling the component did.
    object.setActive(false);
    EXPECT_FALSE(source->isPlaying());
}

// Tries the source's mute, the listener's volume and the device's mute one at a time, lifting each
// before the next so that no silence is owed to an earlier one. The frames run after each change
// let the last rendered block reflect it.
TEST_P(SourceStates, MuteAndListenerVolumeSilenceWithoutStopping) {
    source->setClip(tone(1.0, 0.8f));
    source->setLoop(true);
    source->play();
    engine.runFrames(3, kFrame);
    source->setMute(true);
    engine.runFrames(3, kFrame);
    EXPECT_TRUE(source->isPlaying());
    if (GetParam() == Backend::Loopback) {
        EXPECT_LT(renderedPeak(), 1e-3f);
    }
    source->setMute(false);
    AudioListener::setVolume(0);
    engine.runFrames(3, kFrame);
    if (GetParam() == Backend::Loopback) {
        EXPECT_LT(renderedPeak(), 1e-3f);
    }
    AudioListener::setVolume(1);
    device.setMuted(true);
    engine.runFrames(3, kFrame);
    EXPECT_TRUE(source->isPlaying());
    if (GetParam() == Backend::Loopback) {
        EXPECT_LT(renderedPeak(), 1e-3f);
    }
    device.setMuted(false);
    engine.runFrames(3, kFrame);
    if (GetParam() == Backend::Loopback) {
        // With all three lifted the 0.8 tone must be heard again, which also shows that the quiet
        // readings were not from a source that had ended.
        EXPECT_GT(renderedPeak(), 0.3f);
    }
}

// Covers a clip without samples and a null one-shot; neither may leave the source reporting that
// it plays.
TEST_P(SourceStates, EmptyClipPlaysNothing) {
    source->setClip(AudioClip::create("empty", 1, 44100, {}));
    source->play();
    source->playOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Backends, SourceStates, ::testing::Values(Backend::Null, Backend::Loopback),
                         [](const ::testing::TestParamInfo<Backend>& p) {
                             // Becomes the suffix of each test's name, for which GoogleTest
                             // accepts only letters, digits and underscores.
                             return p.param == Backend::Null ? "Null" : "Loopback";
                         });

TEST(AudioDevice, HeadlessOpensTheNullBackendAndMutes) {
    Engine engine;
    AudioDevice& d = AudioDevice::open(true, true);
    EXPECT_TRUE(d.isNull());
    EXPECT_TRUE(d.muted());
    // The cast fits only the null backend, which the isNull check above expects.
    EXPECT_EQ(static_cast<NullAudioBackend&>(d.backend()).listenerGain(), 0.0f);
    EXPECT_TRUE(Debug::contains("null audio device"));
}

TEST(AudioDevice, WithoutASoundCardFallsBackToNull) {
    // CTest runs with ALSOFT_DRIVERS=null, which opens OpenAL's "No Output" device; either way
    // the device is usable and says which backend it chose.
    Engine engine;
    AudioDevice& d = AudioDevice::open(false, false);
    EXPECT_FALSE(std::string(d.backendName()).empty());
    auto& source = GameObject::create("S").addComponent<AudioSource>();
    source.setClip(tone(0.1));
    source.play();
    EXPECT_TRUE(source.isPlaying());
}

TEST(AudioDevice, SwitchingBackendKeepsSourceSettings) {
    Engine engine;
    AudioDevice& d = engine.service<AudioDevice>();
    auto& source = GameObject::create("S").addComponent<AudioSource>();
    source.setClip(tone(1.0));
    source.setVolume(0.25f);
    source.play();
    // Swapping the backend ends the playback, but the clip and volume stay with the source, so a
    // plain play() is enough to start it again.
    d.openNull();
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.volume(), 0.25f);
}
