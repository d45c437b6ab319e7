// Speed of the preferences store: reads and writes in memory, and the end-of-frame write to disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"

namespace {

// A save in a temporary folder, filled like a player's: a few hundred keys.
class BenchSave {
public:
    BenchSave() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bikestunt-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        engine::PreferencesStore::open(folder_);
        for (int i = 0; i < 300; ++i)
            engine::Prefs::SetInt("Map_" + std::to_string(i % 3) + "MissionLockStatus_" + std::to_string(i), 1);
        engine::Prefs::Save();
    }
    ~BenchSave() {
        engine::PreferencesStore::close();
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

void BM_GetInt(benchmark::State& state) {
    BenchSave save;
    const std::string key = "Map_1MissionLockStatus_4";
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt(key, 0));
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
    BenchSave save;
    const std::string key = "Map_1MissionLockStatus_4";
    int value = 0;
    for (auto _ : state) engine::Prefs::SetInt(key, ++value);
    engine::Prefs::Save();
}
BENCHMARK(BM_SetInt);

void BM_SetFloat(benchmark::State& state) {
    BenchSave save;
    const std::string key = "TotalCoins";
    float value = 0;
    for (auto _ : state) engine::Prefs::SetFloat(key, value += 1);
    engine::Prefs::Save();
}
BENCHMARK(BM_SetFloat);

// One frame's write: ten changed keys committed to disk in one transaction.
void BM_FrameWriteOf10Keys(benchmark::State& state) {
    BenchSave save;
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back("Frame_" + std::to_string(i));
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++value;
        for (const auto& key : keys) engine::Prefs::SetInt(key, value);
        state.ResumeTiming();
        engine::Prefs::Save();
    }
}
BENCHMARK(BM_FrameWriteOf10Keys)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
