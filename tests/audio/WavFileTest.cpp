/*
 * Writes a small clip, reads it back, then checks that damaged and missing files give a null clip.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

using namespace engine;

TEST(WavFile, RoundTripAndMalformedFiles) {
    const std::string path = std::string(BIKESTUNT_BINARY_DIR) + "/wavfile_test.wav";
    // Six samples in two channels are three frames, and they include both full-scale ends, 1 and
    // -1, where a conversion would overflow first.
    std::vector<float> s = {0, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
    ASSERT_TRUE(WavFile::write(path, AudioClip(std::string("x"), 2, 22050, s)));
    auto back = WavFile::read(path, "x");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->sampleRate(), 22050);
    ASSERT_EQ(back->samples().size(), s.size());
    for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(back->samples()[i], s[i], 1e-4);

    { std::ofstream(path, std::ios::binary) << "RIFF\x10\0\0\0WAVEdata\xff\xff\xff\x7f"; }
    EXPECT_EQ(WavFile::read(path, "x"), nullptr);
    { std::ofstream(path, std::ios::binary) << "not a sound"; }
    EXPECT_EQ(WavFile::read(path, "x"), nullptr);
    // Cleans up and also sets up the last case, a path with no file.
    std::remove(path.c_str());
    EXPECT_EQ(WavFile::read(path, "x"), nullptr);
}
