// A level-sized frame at 1280 × 720 under the GL the machine has (Mesa's llvmpipe here): 300 meshes, a shadowed
// light, 3,000 decals, a full UI canvas and a dashboard in the immediate-mode layer.
//
//   BM_LevelFrame        whole frames, waiting for the GPU (glFinish): the frame time a player sees
//   BM_LevelFrameCpuSide the same frames without any GL: the game's frame work, the scene walk, culling, sorting,
//                        batching and the UI layout — everything but the driver
// Counters: draw_calls per frame, triangles, allocations_per_frame, and median_ms / p95_ms over the measured frames.
// Run with LP_NUM_THREADS=8 to see an 8-core machine's figure on a bigger one.
//
// Options of its own (before Google Benchmark's): --size WxH (default 1280x720), --objects N (meshes in the
// level, default 300: the ground, the road and props in pairs), --render-scale S (the 3D scene at S of the
// resolution, 0.25 … 1, default 1). For example
//   LP_NUM_THREADS=8 bench_render --size 1920x1080 --objects 1000 --render-scale 0.7 --benchmark_filter=LevelFrame/
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalBatch.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneEnvironment.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiTypes.h"
#include "engine/window/ScenePresenter.h"
#include "engine/window/Window.h"

#include "AllocationCounter.h"

namespace {

using namespace sl;

int kWidth = 1280, kHeight = 720; // set from --size
int kObjects = 300;                // set from --objects
float kRenderScale = 1.0f;         // set from --render-scale

// The dashboard of a motorbike: two dials and two needles, drawn every frame.
class Dashboard : public Component {
public:
    TextureId dial = 0, needle = 0;
    void onDraw() override {
        const float t = static_cast<float>(time().gameTime);
        for (int i = 0; i < 2; ++i) {
            Quad face;
            face.position = {kWidth * (0.7f + 0.15f * i), kHeight * 0.2f};
            face.size = {160, 160};
            face.texture = dial;
            ImmediateLayer::instance().drawQuad(face);
            Quad n = face;
            n.size = {70, 10};
            n.pivot = {0.0f, 0.5f};
            n.angleDegrees = 200.0f - 40.0f * std::sin(t + i);
            n.texture = needle;
            ImmediateLayer::instance().drawQuad(n);
        }
    }
};

TextureId pattern(const char* name, glm::u8vec4 a, glm::u8vec4 b, int cells) {
    const int size = 64;
    TextureStore& store = TextureStore::instance();
    const TextureId id = store.create(size, size, 4, name);
    std::vector<uint8_t> px(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::u8vec4 c = ((x * cells / size + y * cells / size) % 2) ? a : b;
            for (int k = 0; k < 4; ++k)
                px[(y * size + x) * 4 + k] = c[k];
        }
    store.write(id, 0, 0, size, size, px.data());
    return id;
}

SceneObject& uiRect(Scene& s, Transform* parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos) {
    SceneObject& o = s.createObject(name, parent);
    auto& r = o.addComponent<AnchoredRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = anchor;
    r.sizeOffset = size;
    r.anchoredPosition = pos;
    return o;
}

// The level: a 600 m track with props along it, the camera at its start (it sees about 500 m of it).
void buildLevel(Scene& s, bool marksAsObjects) {
    const TextureId checker = pattern("bench checker", {230, 230, 230, 255}, {30, 30, 30, 255}, 8);
    const TextureId stripes = pattern("bench stripes", {220, 40, 30, 255}, {245, 245, 245, 255}, 4);
    const char* meshes[] = {"box", "cylinder", "sphere", "ramp", "ring", "capsule"};
    const glm::vec4 colors[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1},
                                {0.3f, 0.7f, 0.3f, 1}, {0.6f, 0.4f, 0.8f, 1}, {0.9f, 0.9f, 0.9f, 1}};

    SceneObject& cam = s.createObject("MainCamera");
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0, 4, -12});
    cam.transform().setLocalEulerAngles({12, 0, 0});
    cam.addComponent<Camera>().farPlane = 500.0f;
    SceneObject& sun = s.createObject("Sun");
    sun.transform().setLocalEulerAngles({50, 35, 0});
    sun.addComponent<DirectionalLight>();
    s.createObject("Environment").addComponent<SceneEnvironment>();

    // Ground and road: 2 meshes.
    SceneObject& ground = s.createObject("Ground");
    ground.transform().setLocalScale({400, 1, 800});
    ground.transform().setLocalPosition({0, 0, 300});
    auto& g = ground.addComponent<MeshDrawer>();
    g.mesh = "plane";
    g.material.color = {0.4f, 0.6f, 0.33f, 1};
    g.castShadows = false;
    SceneObject& road = s.createObject("Road");
    road.transform().setLocalScale({8, 0.05f, 800});
    road.transform().setLocalPosition({0, 0.02f, 300});
    auto& rr = road.addComponent<MeshDrawer>();
    rr.mesh = "box";
    rr.material.color = {0.25f, 0.26f, 0.28f, 1};
    rr.castShadows = false;

    // Props in groups of two (a parent and a child), along both sides of the first 600 m of the road (about 4 m
    // apart for the default 300 objects; more objects stand closer together).
    const int groups = std::max(0, (kObjects - 2) / 2);
    const float spacing = 600.0f / static_cast<float>(std::max(1, groups));
    for (int i = 0; i < groups; ++i) {
        const float z = -5.0f + static_cast<float>(i) * spacing;
        const float side = (i % 2) ? 1.0f : -1.0f;
        SceneObject& p = s.createObject("Prop" + std::to_string(i));
        p.transform().setLocalPosition({side * (6.0f + (i % 5)), 1.0f, z});
        p.transform().setLocalEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
        auto& a = p.addComponent<MeshDrawer>();
        a.mesh = meshes[i % 6];
        a.material.color = colors[i % 6];
        if (i % 3 == 0)
            a.material.texture = i % 2 ? "bench checker" : "bench stripes";
        SceneObject& c = s.createObject("Top", &p.transform());
        c.transform().setLocalPosition({0, 1.5f, 0});
        c.transform().setLocalScale(glm::vec3(0.6f));
        auto& b = c.addComponent<MeshDrawer>();
        b.mesh = meshes[(i + 2) % 6];
        b.material.color = colors[(i + 3) % 6];
    }
    (void)checker;
    (void)stripes;

    // 3,000 marks: either one decal batch or, as the skid-mark template lays them, one object each.
    if (!marksAsObjects) {
        auto& batch = s.createObject("SkidMarks").addComponent<DecalBatch>();
        for (int i = 0; i < 3000; ++i) {
            Decal d;
            d.position = {std::sin(i * 0.01f) * 2.5f + (i % 2 ? 0.5f : -0.5f), 0.05f, -8.0f + i * 0.05f};
            d.forward = {std::cos(i * 0.01f) * 0.5f, 0, 1};
            d.size = {0.25f, 0.3f};
            d.color = {0.05f, 0.05f, 0.05f, 0.3f + 0.7f * (i % 100) / 100.0f};
            batch.add(d);
        }
    } else {
        for (int i = 0; i < 3000; ++i) {
            SceneObject& m = s.createObject("skidMark(Clone)");
            m.transform().setLocalPosition({std::sin(i * 0.01f) * 2.5f + (i % 2 ? 0.5f : -0.5f), 0.05f, -8.0f + i * 0.05f});
            SceneObject& mesh = s.createObject("skidPrefabMesh", &m.transform());
            mesh.transform().setLocalScale({0.25f, 1, 0.3f});
            auto& r = mesh.addComponent<MeshDrawer>();
            r.mesh = "plane";
            r.material.color = {0.05f, 0.05f, 0.05f, 0.3f + 0.7f * (i % 100) / 100.0f};
            r.castShadows = false;
        }
    }

    // A full HUD: panels, bars with fill amounts, a radial gauge, buttons with labels, texts in two scripts.
    SceneObject& canvasObject = s.createObject("Canvas");
    canvasObject.addComponent<AnchoredRect>();
    canvasObject.addComponent<Canvas>();
    Transform* root = &canvasObject.transform();
    const char* labels[] = {"Checkpoint 3 / 7", "时间 00:42.17", "Speed 128 km/h", "暂停", "Restart", "重新开始",
                            "Cash 12,500", "Level 7", "Camera", "刹车", "Nitro", "氮气加速"};
    for (int i = 0; i < 12; ++i) {
        const glm::vec2 anchor(i % 4 / 3.0f, i / 4 / 2.0f);
        SceneObject& panel = uiRect(s, root, "Panel", anchor, {220, 70}, {0, 0});
        panel.addComponent<Image>().color = {0.05f, 0.07f, 0.1f, 0.6f};
        SceneObject& fill = uiRect(s, &panel.transform(), "Fill", {0.5f, 0.5f}, {200, 12}, {0, -22});
        auto& img = fill.addComponent<Image>();
        img.color = {1, 0.55f, 0.1f, 1};
        img.fillMethod = i % 3 == 2 ? FillMethod::Radial : FillMethod::Horizontal;
        img.fillAmount = 0.1f + 0.07f * i;
        SceneObject& label = uiRect(s, &panel.transform(), "Label", {0.5f, 0.5f}, {200, 36}, {0, 10});
        auto& t = label.addComponent<Text>();
        t.text = labels[i];
        t.fontSize = 22;
        t.alignment = TextAnchor::MiddleCenter;
    }

    auto& dash = s.createObject("Dashboard").addComponent<Dashboard>();
    dash.dial = pattern("bench dial", {20, 20, 20, 230}, {60, 60, 60, 230}, 2);
    dash.needle = 0;
}

// Draws nothing: the CPU half of a frame only.
class CpuOnlyPresenter : public Presenter {
public:
    void present(Runtime& runtime) override {
        collector_.collect(lists_);
        for (Camera* c : collector_.cameras())
            queue_.build(c->viewSetup(), static_cast<float>(kWidth) / kHeight, lists_, lists_.light.present);
        runtime.drawImmediate();
        ImmediateLayer::instance().clear();
        ui_.clear();
        collectUiQuads(runtime, kWidth, kHeight, ui_);
        benchmark::DoNotOptimize(ui_.data());
    }

private:
    SceneDrawCollector collector_;
    DrawLists lists_;
    RenderQueue queue_;
    std::vector<Quad> ui_;
};

void report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

// CPU time of the whole process (all threads, the GL driver's workers included), milliseconds.
double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::string error;
};

Gl& gl() {
    static Gl g = [] {
        Gl made;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        o.resizable = false;
        auto w = Window::open(o);
        if (!w) {
            made.error = w.error();
            return made;
        }
        made.window = std::move(*w);
        made.renderer = std::make_unique<Renderer>();
        if (auto r = made.renderer->init(); !r)
            made.error = r.error();
        made.renderer->setRenderScale(kRenderScale);
        return made;
    }();
    return g;
}

void registerTypes() {
    static bool done = [] {
        registerRenderTypes(TypeRegistry::global());
        registerUiTypes(TypeRegistry::global());
        return true;
    }();
    (void)done;
}

void BM_LevelFrame(benchmark::State& state) {
    Log::setMinLevel(LogLevel::Warning);
    registerTypes();
    Gl& g = gl();
    if (!g.error.empty()) {
        state.SkipWithError(("no GL context: " + g.error).c_str());
        return;
    }
    Runtime runtime;
    ScenePresenter presenter(*g.renderer);
    presenter.setScreenSize(kWidth, kHeight);
    runtime.setPresenter(&presenter);
    buildLevel(runtime.scenes().startEmptyScene("Level"), state.range(0) == 1);
    for (int i = 0; i < 5; ++i) { // uploads, shader warm-up, glyphs
        runtime.frame(1.0f / 60.0f);
        glFinish();
    }
    std::vector<double> ms;
    ms.reserve(4096);
    const double cpu0 = processCpuMs();
    const long long allocationsBefore = allocationCount();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        runtime.frame(1.0f / 60.0f);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // Allocations of our C++ code (the C driver's own are not counted).
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocationCount() - allocationsBefore) / std::max<double>(1.0, static_cast<double>(ms.size()));
    // The work of a frame summed over all threads (the driver's workers spin while they wait, so this is high).
    state.counters["all_threads_cpu_ms"] = (processCpuMs() - cpu0) / std::max<double>(1.0, static_cast<double>(ms.size()));
    const RenderStats& st = g.renderer->stats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["instances"] = st.instances;
    report(state, ms);
    runtime.setPresenter(nullptr);
    runtime.scenes().unloadAll();
}
BENCHMARK(BM_LevelFrame)->Arg(0)->ArgName("marks_as_objects")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_LevelFrame)->Arg(1)->ArgName("marks_as_objects")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_LevelFrameCpuSide(benchmark::State& state) {
    Log::setMinLevel(LogLevel::Warning);
    registerTypes();
    Runtime runtime;
    CpuOnlyPresenter presenter;
    runtime.setPresenter(&presenter);
    buildLevel(runtime.scenes().startEmptyScene("Level"), state.range(0) == 1);
    for (int i = 0; i < 5; ++i)
        runtime.frame(1.0f / 60.0f);
    std::vector<double> ms;
    ms.reserve(1 << 20);
    const long long allocationsBefore = allocationCount();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        runtime.frame(1.0f / 60.0f);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocationCount() - allocationsBefore) / std::max<double>(1.0, static_cast<double>(ms.size()));
    report(state, ms);
    runtime.setPresenter(nullptr);
    runtime.scenes().unloadAll();
}
BENCHMARK(BM_LevelFrameCpuSide)->Arg(0)->ArgName("marks_as_objects")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelFrameCpuSide)->Arg(1)->ArgName("marks_as_objects")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Our options first; the rest goes to Google Benchmark.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &kWidth, &kHeight) != 2 || kWidth < 16 || kHeight < 16) {
                std::fprintf(stderr, "--size needs WxH, for example 1920x1080\n");
                return 2;
            }
        } else if (a == "--objects" && hasValue) {
            kObjects = std::atoi(argv[++i]);
            if (kObjects < 2) {
                std::fprintf(stderr, "--objects needs a number of 2 or more\n");
                return 2;
            }
        } else if (a == "--render-scale" && hasValue) {
            kRenderScale = static_cast<float>(std::atof(argv[++i]));
            if (!(kRenderScale >= 0.25f && kRenderScale <= 1.0f)) {
                std::fprintf(stderr, "--render-scale needs a number from 0.25 to 1\n");
                return 2;
            }
        } else {
            rest.push_back(argv[i]);
        }
    }
    std::fprintf(stderr, "level frame: %dx%d, %d objects, render scale %.2f\n", kWidth, kHeight, kObjects,
                 static_cast<double>(kRenderScale));
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
