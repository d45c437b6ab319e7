/*
 * Turns each `SFX` value into a clip by running its synthesis recipe, and keeps one shared set for
 * the whole run. `library` calls `makeAll` on first use, which spreads `make` over several
 * threads; `clip` and `renderAllSoundsToWav` then read that finished table. The table is indexed
 * by the `SFX` value, so slot and sound must stay matched.
 */
#include "game/audio/GameSounds.h"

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
#include "game/sounds/MusicLoops.h"
#include "game/sounds/SoundEffects.h"

namespace game {

namespace {

// The recipe each name plays.
std::vector<float> samplesOf(SFX sound) {
    // There is no default case, so the compiler can warn when a new sound has no recipe. A value
    // outside the list falls through to an empty sample vector.
    switch (sound) {
        case SFX::chain: return SoundEffects::chain();
        case SFX::crowdCheer: return SoundEffects::crowdCheer();
        case SFX::pedals: return SoundEffects::pedals();
        case SFX::skid: return SoundEffects::skid();
        case SFX::river: return SoundEffects::river();
        case SFX::waterfall: return SoundEffects::waterfall();
        case SFX::wood: return SoundEffects::wood();
        case SFX::wind: return SoundEffects::wind();
        case SFX::nonPedal: return SoundEffects::coasting();
        case SFX::dessertA: return MusicLoops::desert();
        case SFX::forestA: return MusicLoops::forest();
        case SFX::snowA: return MusicLoops::snow();
        case SFX::dessertOnBike: return SoundEffects::desertRide();
        case SFX::forestOnBike: return SoundEffects::forestRide();
        case SFX::snowOnBike: return SoundEffects::snowRide();
        case SFX::buttonClick: return SoundEffects::buttonClick();
        case SFX::collectCoin: return SoundEffects::collectCoin();
        case SFX::collectGem: return SoundEffects::collectGem();
        case SFX::entry: return SoundEffects::entry();
        case SFX::Popup: return SoundEffects::popup();
        case SFX::StuntSound: return SoundEffects::stuntWhoosh();
        case SFX::StuntBg: return SoundEffects::nitroBurst();
    }
    return {};
}

// One line per clip for the log: how long and how loud it is, and for a loop how its seam
// compares with the sound just around it.
std::string summary(const SoundData& d) {
    const auto l = engine::SoundAnalysis::levels(d.soundClip->samples());
    // Amplitude to decibels relative to full scale: 1 gives 0, 0.5 about -6. The floor of 1e-6
    // limits silence to -120, where the logarithm of zero would be minus infinity.
    auto dB = [](float v) { return 20 * std::log10(std::max(1e-6f, v)); };
    char line[256];
    std::snprintf(line, sizeof line, "%-14s %6.2f s  peak %5.1f dBFS  rms %5.1f dBFS  dc %+.5f  clipped %zu",
                  SFXName(d.soundName), d.soundClip->length(), double(dB(l.peak)), double(dB(l.rms)), double(l.dc),
                  l.clipped);
    std::string text = line;
    if (GameSounds::isLoop(d.soundName)) {
        // Five milliseconds in samples; a rate of 44100 would give 220. The seam step is compared
        // with the steps inside this window, so a ratio well above 1 suggests an audible click.
        const auto window = size_t(0.005 * d.soundClip->sampleRate());
        std::snprintf(line, sizeof line, "  loop seam step %.4f, %.2f of the largest within 5 ms", double(l.seamStep),
                      double(engine::SoundAnalysis::seamRatio(d.soundClip->samples(), window)));
        text += line;
    }
    return text;
}

}  // namespace

// Describes how the clip was made and does not make it repeat: repeating is set on the channel
// that plays it.
bool GameSounds::isLoop(SFX sound) {
    switch (sound) {
        case SFX::chain:
        case SFX::pedals:
        case SFX::river:
        case SFX::waterfall:
        case SFX::wood:
        case SFX::wind:
        case SFX::nonPedal:
        case SFX::dessertOnBike:
        case SFX::forestOnBike:
        case SFX::snowOnBike:
        case SFX::dessertA:
        case SFX::forestA:
        case SFX::snowA: return true;
        default: return false;
    }
}

std::shared_ptr<engine::AudioClip> GameSounds::make(SFX sound) {
    const bool music = sound == SFX::forestA || sound == SFX::snowA || sound == SFX::dessertA;
    // One channel, at the rate of the recipe's own family. Music and effects each declare theirs,
    // and a mismatch would change pitch and length.
    return engine::AudioClip::create(SFXName(sound), 1, music ? MusicLoops::sampleRate : SoundEffects::sampleRate,
                                     samplesOf(sound));
}

std::vector<SoundData> GameSounds::makeAll(unsigned threads) {
    // Sized in full before any thread starts. The vector never grows, and each worker writes only
    // the slots of the sounds it took, so no lock is needed.
    std::vector<SoundData> all(SFXCount);
    // Between 1 and 8 threads: 16 cores give 8, and a core count of 0, which the library returns
    // when it cannot tell, gives 1.
    if (threads == 0) threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    // The music loops take longest: hand them out first.
    std::vector<SFX> order{SFX::snowA, SFX::dessertA, SFX::forestA};
    // Adds the remaining sounds once each. A duplicate would let two threads write the same slot.
    for (int i = 0; i < SFXCount; ++i)
        if (std::find(order.begin(), order.end(), SFX(i)) == order.end()) order.push_back(SFX(i));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to one worker, and a worker stops when its index
        // passes the end. Fast workers simply take more sounds.
        for (size_t k; (k = next++) < order.size();) {
            const SFX s = order[k];
            all[size_t(s)] = {s, make(s)};
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too; with one thread no other is created.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must all finish before it
    // returns.
    for (auto& t : pool) t.join();
    return all;
}

const std::vector<SoundData>& GameSounds::library() {
    // A static local is initialized once even when several threads arrive together. The first
    // caller waits for the whole synthesis, later ones get the same table.
    static const std::vector<SoundData> made = makeAll();
    return made;
}

std::shared_ptr<engine::AudioClip> GameSounds::clip(SFX sound) {
    const auto& all = library();
    const size_t i = size_t(sound);
    // A negative value becomes a huge unsigned index, so this one test covers both ends and gives
    // nullptr.
    return i < all.size() ? all[i].soundClip : nullptr;
}

std::string GameSounds::renderAllSoundsToWav(const std::string& folder) {
    if (folder.empty()) return "no folder given for the sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Checked as well as the error code, so that a plain file of the same name is reported here
    // and not as a failure for each clip.
    if (error || !std::filesystem::is_directory(folder))
        return "cannot make the folder " + folder + (error ? ": " + error.message() : ": a file is in the way");
    std::string failed;
    int written = 0;
    for (const SoundData& d : library()) {
        const std::string name = SFXName(d.soundName);
        const std::string path = (std::filesystem::path(folder) / (name + ".wav")).string();
        if (!engine::WavFile::write(path, *d.soundClip)) {
            // One failure does not stop the rest: the paths are gathered, separated by commas, and
            // returned together at the end.
            failed += (failed.empty() ? "" : ", ") + path;
            continue;
        }
        ++written;
        engine::Debug::log(summary(d));
    }
    if (!failed.empty()) return "cannot write " + failed;
    engine::Debug::log("Wrote " + std::to_string(written) + " sounds to " + folder);
    return "";
}

}  // namespace game
