/*
 * Synthesizes the sound clips on several threads, keeps them in one shared library and can write
 * them out as WAV files with measured levels. The library is built by the first call to library()
 * or clip(), which waits for all the sounds. Its vector is indexed by the numeric value of SFX, an
 * order that makeAll keeps however the work is shared out.
 */
#include "game/settings/GameSounds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/audio/SoundAnalysis.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Debug.h"
#include "game/settings/MusicLoops.h"
#include "game/settings/SoundEffects.h"

namespace game {

namespace {

std::vector<float> samplesOf(SFX sound) {
    switch (sound) {
        case SFX::forestA: return MusicLoops::forest();
        case SFX::snowA: return MusicLoops::snow();
        case SFX::dessertA: return MusicLoops::desert();
        default: return SoundEffects::make(sound);
    }
}

}  // namespace

bool GameSounds::isLoop(SFX sound) { return SoundEffects::isLoop(sound); }

std::shared_ptr<engine::AudioClip> GameSounds::make(SFX sound) {
    // Has to name the same three sounds as samplesOf, because the sample rate chosen here must
    // match the generator used there.
    const bool music = sound == SFX::forestA || sound == SFX::snowA || sound == SFX::dessertA;
    return engine::AudioClip::create(SFXName(sound), 1, music ? MusicLoops::sampleRate : SoundEffects::sampleRate,
                                     samplesOf(sound));
}

std::vector<SoundData> GameSounds::makeAll(unsigned threads) {
    // Sized in full before the threads start: each worker then writes to its own element, with no
    // lock and no reallocation.
    std::vector<SoundData> all(SFXCount);
    // The inner min caps the count at 8, and the outer max covers hardware_concurrency() returning
    // 0 when it is unknown: 16 gives 8, 0 gives 1.
    if (threads == 0) threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    // The music loops take longest: hand them out first.
    std::vector<SFX> order{SFX::snowA, SFX::dessertA, SFX::forestA};
    for (int i = 0; i < SFXCount; ++i)
        if (std::find(order.begin(), order.end(), SFX(i)) == order.end()) order.push_back(SFX(i));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one worker, and a worker ends when its
        // index passes the last sound.
        for (size_t k; (k = next++) < order.size();) {
            const SFX s = order[k];
            all[size_t(s)] = {s, make(s)};
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: with 4 threads, three are started here.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must all finish before it
    // returns.
    for (auto& t : pool) t.join();
    return all;
}

const std::vector<SoundData>& GameSounds::library() {
    // Initialization of a local static is thread-safe: callers arriving during the build wait for
    // it.
    static const std::vector<SoundData> made = makeAll();
    return made;
}

std::shared_ptr<engine::AudioClip> GameSounds::clip(SFX sound) {
    const auto& all = library();
    const size_t i = size_t(sound);
    return i < all.size() ? all[i].soundClip : nullptr;
}

int GameSounds::renderAllSoundsToWav(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        engine::Debug::logError("Cannot make the folder " + folder + " for the sounds: " + error.message());
        return -1;
    }
    int written = 0;
    for (const SoundData& d : library()) {
        const std::string path = (std::filesystem::path(folder) / (std::string(SFXName(d.soundName)) + ".wav")).string();
        // A sound that fails to write is skipped and left out of the returned count.
        if (!engine::WavFile::write(path, *d.soundClip)) continue;
        ++written;
        const auto l = engine::SoundAnalysis::levels(d.soundClip->samples());
        char line[256];
        std::snprintf(line, sizeof line, "%-14s %6.2f s  peak %5.1f dBFS  rms %5.1f dBFS  dc %+.5f  clipped %zu%s",
                      SFXName(d.soundName), d.soundClip->length(), 20 * std::log10(std::max(1e-6f, l.peak)),
                      20 * std::log10(std::max(1e-6f, l.rms)), double(l.dc), l.clipped,
                      isLoop(d.soundName) ? "  loop" : "");
        engine::Debug::log(line);
    }
    engine::Debug::log("Wrote " + std::to_string(written) + " sounds to " + folder);
    return written;
}

}  // namespace game
