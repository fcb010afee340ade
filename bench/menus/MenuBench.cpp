// The menu scenes: each load from its file, the shop's step to the next vehicle, and resident memory after ten
// round trips main menu -> level -> main menu in one process. Headless (no GL): what the CPU spends.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "GameApp.h"
#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "game/localization/LocalizationManager.h"
#include "game/menus/BusSelectionScript.h"

namespace {

// Builds a headless game and drives it by hand: load a scene by name, then step frames of 1/60 s.
// A load needs a frame after it, since creation, start and layout happen there. Setup lies outside
// the timed loop for scene loads and the shop, but inside it for the round trips, whose real
// results are the memory counters.
struct Game {
    Game() {
        app::registerAllTypes();
        sl::setAssetDirectory(STUNTLANE_ASSET_DIR);
        sl::installDataServices(runtime);
        host.setChannel("overseas");
        runtime.setHost(&host);
        (void)sl::loadBuildList(runtime.scenes(), "scenes/BuildList.json").ok();
    }
    ~Game() {
        // This body runs before the members are destroyed, and host, declared last, goes first.
        // Clearing the pointer keeps the runtime from holding a dead host during its own
        // destruction.
        runtime.setHost(nullptr);
        game::LocalizationManager::resetInstance();
    }
    sl::Runtime runtime;
    sl::DesktopHost host;
};

// Resident memory of this process, kB (Linux).
long residentKb() {
    std::ifstream f("/proc/self/status");
    // rfind at position 0 tests only the line's start. stol skips the blanks and stops at the
    // unit, so "VmRSS:   20480 kB" gives 20480.
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void BM_MenuSceneLoad(benchmark::State& state, const char* scene) {
    Game g;
    for (auto _ : state) {
        auto r = g.runtime.scenes().loadSceneNow(scene);
        if (!r.ok())
            state.SkipWithError(r.error().c_str());
        g.runtime.frame(1.0f / 60.0f); // the first frame: creation, start and layout
    }
}
BENCHMARK_CAPTURE(BM_MenuSceneLoad, health, "health")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MenuSceneLoad, MainMenu, "MainMenu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MenuSceneLoad, LevelSelection, "LevelSelection")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MenuSceneLoad, BusSelection, "BusSelection")->Unit(benchmark::kMillisecond);

void BM_ShopNextVehicle(benchmark::State& state) {
    Game g;
    (void)g.runtime.scenes().loadSceneNow("BusSelection").ok();
    g.runtime.frame(1.0f / 60.0f);
    auto* shop = g.runtime.scenes().find("BusSelection")->findComponent<game::BusSelectionScript>();
    for (auto _ : state) {
        shop->RightClicked();
        g.runtime.frame(1.0f / 60.0f); // the frame that shows the new vehicle
    }
}
BENCHMARK(BM_ShopNextVehicle)->Unit(benchmark::kMicrosecond);

void BM_RoundTripsMemory(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        (void)g.runtime.scenes().loadSceneNow("MainMenu").ok();
        g.runtime.frame(1.0f / 60.0f);
        // The baseline comes after the first menu frame, so that load is not counted as growth;
        // whatever the first Level1 load leaves resident is.
        const long first = residentKb();
        long after = first;
        for (int i = 0; i < 10; ++i) {
            // i runs from 0 to 9, so both settings go from 1 to 10 while the scene stays Level1.
            g.runtime.store().setInt("SelectedCar", 1 + i % 10);
            g.runtime.store().setInt("C_Level", 1 + i);
            (void)g.runtime.scenes().loadSceneNow("Level1").ok();
            for (int f = 0; f < 10; ++f)
                g.runtime.frame(1.0f / 60.0f);
            (void)g.runtime.scenes().loadSceneNow("MainMenu").ok();
            g.runtime.frame(1.0f / 60.0f);
            after = residentKb();
        }
        state.counters["rss_menu_MB"] = static_cast<double>(first) / 1024.0;
        // Signed kB to MB: 204800 before and 225280 after give 20; a shrinking process gives a
        // negative figure.
        state.counters["rss_growth_MB"] = static_cast<double>(after - first) / 1024.0;
    }
}
BENCHMARK(BM_RoundTripsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
