#include "GameApp.h"
#include "SoakMonitor.h"
#ifdef __ANDROID__
#include "engine/platform/AndroidHost.h"
#endif

#include "TesterClicks.h"
#include "Tracer.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "engine/anim/AnimationController.h"
#include "engine/models/ModelPlacement.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/BuildList.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ImmediateLayer.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/autopilot/Autopilot.h"
#include "game/core/GameKeys.h"
#include "game/menus/Health.h"

#include "DemoComponents.h"

namespace app {
namespace {

std::string findAssets(const AppOptions& o, const char* argv0) {
    if (!o.assetDir.empty())
        return o.assetDir;
    if (const char* env = std::getenv("STUNTLANE_ASSETS"); env && *env)
        return env;
    std::error_code ec;
    const auto exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec);
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / "assets" / "scenes" / "BuildList.json", ec))
            return (dir / "assets").string();
    return STUNTLANE_ASSET_DIR; // the source tree this program was built from
}

bool parseInt32(const std::string& s, int32_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

} // namespace

void registerAllTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    sl::TypeRegistry& registry = sl::TypeRegistry::global();
    sl::registerPhysicsTypes(registry);
    sl::registerAudioTypes(registry);
    sl::registerRenderTypes(registry);
    sl::installModelServices();
    sl::registerAnimTypes(registry);
    sl::registerUiTypes(registry);
    game::registerGameTypes(registry);
    registerDemoTypes(registry);
}

int runGame(const AppOptions& options, const char* argv0) {
    sl::setAssetDirectory(findAssets(options, argv0));
    registerAllTypes();

    // The settings store: a damaged file is set aside inside open(); no file at all falls back to memory.
    const std::string dataDir = options.dataDir.empty() ? sl::defaultDataDirectory() : options.dataDir;
    std::unique_ptr<sl::SettingsStore> store;
    if (auto opened = sl::SettingsStore::open(dataDir + "/settings.db")) {
        store = std::move(*opened);
    } else {
        SL_LOG_ERROR("store", opened.error() << "; settings are kept in memory for this run only");
        store = sl::SettingsStore::inMemory();
    }

    // Sound: none in headless runs; without a sound card the game runs silent.
    // An offscreen run (screenshots, tests on a machine without a display) has no one to listen either.
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const bool silent = options.headless || (video && std::string_view(video) == "offscreen");
    if (auto audio = sl::AudioSystem::init(silent ? sl::AudioSystem::Mode::Null : sl::AudioSystem::Mode::Device); !audio)
        SL_LOG_WARN("audio", audio.error() << "; running without sound");
    struct AudioShutdown {
        ~AudioShutdown() { sl::AudioSystem::shutdown(); }
    } audioShutdown;

    sl::Runtime runtime;
    runtime.setStore(store.get());
#ifdef __ANDROID__
    // On the phone the publisher bridge reaches the host activity; its callbacks arrive between frames.
    static sl::AndroidHost host;
    runtime.setHost(&host);
    runtime.addFrameEndHook([&runtime](float) {
        host.deliver([&runtime](const std::string& object, const std::string& method, const std::string& arg) {
            runtime.sendMessage(object, method, arg.empty() ? sl::MethodArg() : sl::MethodArg(arg));
        });
    });
#else
    // The desktop stands for a store channel: the system's language picks it, --channel overrides it.
    sl::DesktopHost host;
    host.chooseChannelFromSystemLanguage();
    if (!options.channel.empty())
        host.setChannel(options.channel);
    runtime.setHost(&host);
#endif
    runtime.addFrameEndHook([](float realSeconds) { sl::AudioSystem::get().endFrame(realSeconds); });
    if (options.headless) // nothing draws the immediate-mode quads, so they must not pile up
        runtime.addFrameEndHook([](float) { sl::ImmediateLayer::instance().clear(); });
    sl::installDataServices(runtime);
    runtime.scenes().addLoadListener([&store](sl::Scene&) { store->checkpoint(); });

    // A start in another scene than the notice takes the language from the channel as the notice would, and a
    // level started on a fresh data directory plays the first level (what level selection stores on a fresh
    // install) instead of none; a tester's --set still wins.
    if (!options.scene.empty()) {
        game::Health::SetLaunchLanguage(runtime);
        for (std::string_view key : {game::keys::C_Level, game::keys::Current_FreeMode})
            if (!store->hasKey(key))
                store->setInt(key, 1);
    }
    for (const auto& [key, value] : options.settings) {
        int32_t n = 0;
        if (parseInt32(value, n))
            store->setInt(key, n);
        else
            store->setString(key, value);
        SL_LOG_INFO("store", "set " << key << " = " << value);
    }

    if (auto r = sl::loadBuildList(runtime.scenes(), "scenes/BuildList.json"); !r) {
        SL_LOG_ERROR("app", r.error());
        return 1;
    }
    if (runtime.scenes().buildList().empty()) {
        SL_LOG_ERROR("app", "the build list has no scenes");
        return 1;
    }
    runtime.input().setTouchScreen(options.touch);

    // Testers' scripted keys and trace, kept across scene loads.
    sl::ScriptedInput script;
    for (const AppOptions::Hold& h : options.holds)
        script.hold(h.from, h.to, h.key);
    SoakMonitor* soak = nullptr;
    AppOptions run = options;
    if (options.soakSeed) {
        if (!run.frames)
            run.frames = 10 * SoakMonitor::kFramesPerMinute;
        SoakMonitor::scriptRandomInput(script, *options.soakSeed, *run.frames);
        soak = &runtime.scenes().persistentScene().createObject("Soak").addComponent<SoakMonitor>();
    }
    if (!options.holds.empty() || soak)
        runtime.input().setSource(&script);
    bool clickFailed = false;
    scheduleClicks(runtime, script, options.clicks, clickFailed);
    // The autopilot is always there, so F8 can switch it on in the window; --autopilot starts with it on.
    std::unique_ptr<game::Autopilot> autopilot =
        game::makeAutopilot(runtime, options.holds.empty() && options.clicks.empty() ? nullptr : &script);
    autopilot->setEnabled(options.autopilot);
    // Headless, a run without scripted taps ends 3 s after the level does (the end screen is up by then:
    // completion shows it after 1.3 s); with taps the tester's --frames says when it ends.
    if (options.headless && options.autopilot && options.clicks.empty())
        autopilot->quitAfterRun = 3.0f;
    runtime.input().setSource(autopilot.get());
    if (!options.trace.empty()) {
        sl::SceneObject& tracer = runtime.scenes().persistentScene().createObject("Tracer");
        tracer.addComponent<Tracer>().objectName = options.trace;
    }

    const std::string first = options.scene.empty() ? runtime.scenes().buildList().front().name : options.scene;
    if (auto r = runtime.scenes().loadSceneNow(first); !r) {
        SL_LOG_ERROR("app", "cannot start: " << r.error());
        return 1;
    }
    // The launch hook: a game started without --scene always begins at the startup notice.
    if (options.scene.empty())
        game::Health::Initialize(runtime);
    int code = options.headless ? runHeadless(runtime, run) : runWindowed(runtime, run);
    if (soak && code == 0)
        code = soak->finish();
    runtime.input().setSource(nullptr);
    runtime.setHost(nullptr);
    store->checkpoint();
    if (code == 0 && clickFailed)
        code = 3; // a scripted tap found nothing to press: the run did not go as the tester wrote it
    return code;
}

int runHeadless(sl::Runtime& runtime, const AppOptions& options) {
    constexpr float kFrameSeconds = 1.0f / 60.0f; // a fixed frame time: headless runs repeat exactly
    sl::FrameStats stats;
    if (!options.stats.empty())
        if (auto r = stats.openCsv(options.stats); !r) {
            SL_LOG_ERROR("stats", r.error());
            return 1;
        }
    using Clock = std::chrono::steady_clock;
    for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        const auto start = Clock::now();
        runtime.frame(kFrameSeconds);
        if (stats.writing()) {
            // Nothing is drawn without a window: the frame is its update.
            sl::FrameRecord r;
            r.frame = frame;
            r.gameTime = runtime.time().gameTime;
            r.updateMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            r.physicsMs = runtime.time().lastFramePhysicsMilliseconds;
            r.totalMs = r.updateMs;
            stats.record(r);
        }
        if (runtime.quitRequested())
            break;
    }
    if (stats.writing()) {
        stats.close();
        SL_LOG_INFO("stats", sl::FrameStats::describe(stats.summary()) << "; every frame in " << options.stats);
    }
    SL_LOG_INFO("app", "stopped after " << runtime.time().frameCount << " frames in scene \""
                                        << runtime.scenes().activeSceneName() << "\"");
    return 0;
}

} // namespace app
