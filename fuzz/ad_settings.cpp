// Feeds arbitrary text to the advert settings. They are only read from a file, so each input is
// written to a temporary ads.json first; afterwards every time must still be a usable number of
// seconds (a wrong value keeps its default).
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "game/ads/AdSettings.h"

namespace {

std::filesystem::path g_file;

void removeFolder() {
    std::error_code ec;
    std::filesystem::remove_all(g_file.parent_path(), ec);
}

bool usableSeconds(float value) { return std::isfinite(value) && value >= 0 && value <= 3600; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::setEcho(false);
    std::string folder = (std::filesystem::temp_directory_path() / "bikestunt-fuzz-ads-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_file = std::filesystem::path(folder) / game::AdSettings::fileName;
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(g_file.c_str(), "wb");
    if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) std::abort();
    game::AdSettings& settings = game::AdSettings::current();
    settings = game::AdSettings{};
    game::AdSettings::loadFile(g_file);
    const float times[] = {settings.loadSeconds,    settings.rewardedSeconds,      settings.interstitialSeconds,
                           settings.appOpenSeconds, settings.interstitialInterval, settings.afterRewardedPause};
    for (float t : times)
        if (!usableSeconds(t)) __builtin_trap();
    engine::Debug::clear();
    return 0;
}
