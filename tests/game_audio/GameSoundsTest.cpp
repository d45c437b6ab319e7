#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundAnalysis.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Debug.h"
#include "game/audio/GameSounds.h"

using namespace game;
namespace SoundAnalysis = engine::SoundAnalysis;

namespace {

bool isMusic(SFX s) { return s == SFX::forestA || s == SFX::snowA || s == SFX::dessertA; }

}  // namespace

// Every name has its own designed sound: audible, never clipping, centred, and the loops join
// end to start without a click.
TEST(GameSounds, EveryNameHasASoundFitToPlay) {
    const auto& all = GameSounds::library();
    ASSERT_EQ(all.size(), size_t(SFXCount));
    for (int i = 0; i < SFXCount; ++i) {
        const SoundData& d = all[size_t(i)];
        SCOPED_TRACE(SFXName(SFX(i)));
        ASSERT_EQ(int(d.soundName), i);
        ASSERT_TRUE(d.soundClip);
        EXPECT_EQ(d.soundClip->name(), SFXName(SFX(i)));
        const auto& s = d.soundClip->samples();
        ASSERT_FALSE(s.empty());
        for (float v : s) ASSERT_TRUE(std::isfinite(v));
        const auto l = SoundAnalysis::levels(s);
        EXPECT_EQ(l.clipped, 0u);
        EXPECT_LT(l.peak, 0.95f);
        EXPECT_GT(l.rms, 0.02f);
        EXPECT_LT(std::abs(l.dc), 0.005f);
        if (GameSounds::isLoop(d.soundName)) {
            // The seam steps no further than the sound itself does within 5 ms of it.
            EXPECT_LE(SoundAnalysis::seamRatio(s, size_t(0.005 * d.soundClip->sampleRate())), 1.0f);
            EXPECT_GT(d.soundClip->length(), isMusic(d.soundName) ? 20.0 : 1.4);
        } else {
            EXPECT_LT(d.soundClip->length(), 4.0);
            // Effects end in silence, so a cut-off never clicks.
            EXPECT_LT(std::abs(s.back()), 0.01f);
        }
    }
    // Made twice, a sound comes out the same.
    EXPECT_EQ(GameSounds::make(SFX::collectCoin)->samples(), all[size_t(SFX::collectCoin)].soundClip->samples());
}

// The music loops carry a bass line and a melody, not only noise: most of their energy is in
// the musical range, and each has its own colour.
TEST(GameSounds, MusicLoopsSitInTheMusicalRange) {
    float centroids[3];
    int k = 0;
    for (SFX s : {SFX::forestA, SFX::snowA, SFX::dessertA}) {
        SCOPED_TRACE(SFXName(s));
        const auto clip = GameSounds::clip(s);
        const auto& x = clip->samples();
        EXPECT_GT(SoundAnalysis::bandShare(x, clip->sampleRate(), 60, 4000), 0.8f);
        EXPECT_GT(SoundAnalysis::bandShare(x, clip->sampleRate(), 30, 250), 0.1f);
        centroids[k++] = SoundAnalysis::centroid(x, clip->sampleRate());
    }
    EXPECT_NE(centroids[0], centroids[1]);
    EXPECT_NE(centroids[1], centroids[2]);
}

TEST(GameSounds, RendersEveryClipAsAWavFileOrSaysWhyNot) {
    const auto folder = std::filesystem::path(BIKESTUNT_BINARY_DIR) / "rendered-sounds-test";
    std::filesystem::remove_all(folder);
    EXPECT_EQ(GameSounds::renderAllSoundsToWav(folder.string()), "");
    for (int i = 0; i < SFXCount; ++i) {
        const auto path = folder / (std::string(SFXName(SFX(i))) + ".wav");
        auto back = engine::WavFile::read(path.string(), SFXName(SFX(i)));
        ASSERT_TRUE(back) << path;
        EXPECT_EQ(back->frames(), GameSounds::clip(SFX(i))->frames());
    }
    EXPECT_TRUE(engine::Debug::contains("Wrote 22 sounds"));

    // A file where the folder should be.
    const auto blocked = folder / "blocked";
    std::ofstream(blocked) << "x";
    const std::string error = GameSounds::renderAllSoundsToWav((blocked / "inside").string());
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    EXPECT_NE(GameSounds::renderAllSoundsToWav(""), "");
    std::filesystem::remove_all(folder);
}
