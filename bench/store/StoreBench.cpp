// Settings store costs: reads from memory, writes committed to the file (latency spread over 10,000 writes
// with a checkpoint between batches, as the game checkpoints at every scene load), checkpoint and open.
// The store file lives in a fresh directory under the system temp directory ($TMPDIR).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "sl-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file() const { return path_ + "/settings.db"; }

private:
    std::string path_;
};

// The keys a player's store holds after some play.
std::unique_ptr<sl::SettingsStore> openSeeded(const std::string& path) {
    auto opened = sl::SettingsStore::open(path);
    if (!opened)
        return sl::SettingsStore::inMemory();
    auto store = std::move(*opened);
    const char* ints[] = {"Cash", "SelectedCar", "First1", "C_Level", "T_Levels", "ModeSelection",
                          "Current_FreeMode", "UnlockLevel", "Current_Level", "AlreadyRated", "RateCont", "g",
                          "Controls", "music", "Music"};
    int n = 0;
    for (const char* key : ints)
        store->setInt(key, ++n);
    for (int v = 2; v <= 10; ++v)
        store->setInt("Vide" + std::to_string(v), v % 3);
    for (int b = 0; b <= 10; ++b)
        store->setInt("Bus" + std::to_string(b) + "Status", b % 2);
    store->setString("lang", "zh");
    store->checkpoint();
    return store;
}

void BM_ReadInt(benchmark::State& state) {
    BenchDir dir;
    auto store = openSeeded(dir.file());
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt("T_Levels", 1));
}
BENCHMARK(BM_ReadInt);

void BM_ReadIntAbsent(benchmark::State& state) {
    BenchDir dir;
    auto store = openSeeded(dir.file());
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt("NoSuchKey", 7));
}
BENCHMARK(BM_ReadIntAbsent);

void BM_ReadString(benchmark::State& state) {
    BenchDir dir;
    auto store = openSeeded(dir.file());
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getString("lang"));
}
BENCHMARK(BM_ReadString);

void BM_HasKey(benchmark::State& state) {
    BenchDir dir;
    auto store = openSeeded(dir.file());
    for (auto _ : state)
        benchmark::DoNotOptimize(store->hasKey("Bus7Status"));
}
BENCHMARK(BM_HasKey);

// 10,000 writes in batches of 1,000 with a checkpoint (not timed) between batches; every write changes the
// value so that each one reaches the file. Counters give the spread of single writes in microseconds.
template <bool Strings, bool SceneLoads = true> void writeRun(benchmark::State& state) {
    constexpr int kBatch = 1000;
    BenchDir dir;
    auto store = openSeeded(dir.file());
    const char* keys[] = {"Cash", "C_Level", "T_Levels", "Vide4", "RateCont", "lang"};
    std::vector<double> us;
    us.reserve(size_t(state.max_iterations));
    std::string text = "value-0000000";
    int failed = 0;
    int i = 0;
    for (auto _ : state) {
        const char* key = keys[i % 6];
        const auto t0 = std::chrono::steady_clock::now();
        bool ok;
        if constexpr (Strings) {
            text[6 + i % 7] = char('0' + i % 10);
            ok = store->setString(key, text);
        } else {
            ok = store->setInt(key, i);
        }
        const auto t1 = std::chrono::steady_clock::now();
        failed += !ok;
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (++i % kBatch == 0 && SceneLoads) {
            state.PauseTiming();
            store->checkpoint();
            state.ResumeTiming();
        }
    }
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, size_t(q * double(us.size())))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = us.back();
    state.counters["over_5ms"] = double(std::count_if(us.begin(), us.end(), [](double v) { return v > 5000; }));
    state.counters["failed"] = failed;
}

void BM_WriteInt(benchmark::State& state) { writeRun<false>(state); }
BENCHMARK(BM_WriteInt)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_WriteString(benchmark::State& state) { writeRun<true>(state); }
BENCHMARK(BM_WriteString)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// The same without any checkpoint: the store folds its journal itself every 4 MiB (about 1,000 writes); the
// write that does so is the maximum.
void BM_WriteIntNoSceneLoads(benchmark::State& state) { writeRun<false, false>(state); }
BENCHMARK(BM_WriteIntNoSceneLoads)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// A checkpoint after a scene's worth of writes (200), as at a scene load.
void BM_CheckpointAfter200Writes(benchmark::State& state) {
    BenchDir dir;
    auto store = openSeeded(dir.file());
    int v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < 200; ++k)
            store->setInt("Cash", ++v);
        state.ResumeTiming();
        store->checkpoint();
    }
}
BENCHMARK(BM_CheckpointAfter200Writes)->Unit(benchmark::kMicrosecond);

// Opening the player's store at launch: open, check and read every row.
void BM_OpenSeededStore(benchmark::State& state) {
    BenchDir dir;
    openSeeded(dir.file()).reset();
    for (auto _ : state) {
        auto opened = sl::SettingsStore::open(dir.file());
        benchmark::DoNotOptimize(opened.ok());
    }
}
BENCHMARK(BM_OpenSeededStore)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
