// The UI's CPU work per frame on a level-sized HUD: layout and quad collection, pointer dispatch while two
// fingers drag, and text layout when a text changes. Reports allocations per frame (0 in steady state).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTypes.h"

namespace {
// Counts calls to the replaced operator new in the whole program, so a benchmark reads it before
// and after the step it measures and takes the difference. It is atomic so that allocations from
// several threads are not lost.
std::atomic<long long> gAllocations{0};
}
// Replaces the global allocator. The library's array and nothrow forms forward to this one unless
// they are replaced too, so they are counted as well. A request for 0 bytes becomes 1, because
// malloc(0) may return null, which would be taken for a failure here.
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Has to be free(), as the memory comes from malloc() in the operator new above.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The form called when the compiler knows the size; free() does not need it.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace sl;

// Stands in for a virtual joystick, so that a drag costs a hit test, a dispatch and a conversion
// to local coordinates. The object needs an AnchoredRect, which onDrag dereferences without a
// check; Hud::rect() adds one.
class Stick : public Component, public PointerHandler {
public:
    glm::vec2 deflection{0.0f};
    void onDrag(const PointerEventData& e) override {
        // Written only when the conversion succeeds, so on failure the last deflection stays.
        glm::vec2 local;
        if (screenPointToLocal(*object().findComponent<AnchoredRect>(), e.position, local))
            deflection = local;
    }
};

// The whole test scene. `scene` and `timer` point into what `runtime` owns, so they are valid only
// as long as this object lives. The library may call a benchmark function several times to settle
// its iteration count, and each call builds a new Hud.
struct Hud {
    Runtime runtime;
    Scene* scene = nullptr;
    Text* timer = nullptr;
    std::vector<Quad> quads;

    // Makes a child of `parent` with an AnchoredRect. One point serves as both anchors and pivot,
    // so `pos` is measured from that point of the parent to the same point of the child: anchor
    // {1, 0.5} with pos {-20, 0} leaves the right edge 20 units inside the parent's.
    SceneObject& rect(const std::string& name, SceneObject& parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 pos) {
        SceneObject& o = scene->createObject(name, &parent.transform());
        auto& rt = o.addComponent<AnchoredRect>();
        rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
        rt.sizeOffset = size;
        rt.anchoredPosition = pos;
        return o;
    }

    Hud() {
        registerUiTypes(TypeRegistry::global());
        installDataServices(runtime);
        // The same size is passed to each collectUiQuads() call; the pointer positions in the drag
        // benchmark are chosen for it too.
        runtime.input().setScreenSize(1280, 720);
        scene = &runtime.scenes().startEmptyScene("hud");
        scene->createObject("EventSystem").addComponent<EventSystem>();
        SceneObject& canvas = scene->createObject("Canvas");
        canvas.addComponent<AnchoredRect>();
        canvas.addComponent<Canvas>();
        // Controls: two sticks with knobs and five named buttons with labels.
        SceneObject& controls = rect("Controls", canvas, {0.5f, 0.0f}, {1280, 300}, {0, 0});
        for (int side = 0; side < 2; ++side) {
            // The left stick spans x 40 to 340 and the right one 940 to 1240, both 1280-unit
            // layout coordinates. The fingers in the drag benchmark must start inside these spans.
            SceneObject& bg = rect(side ? "bgImgJoyRight" : "bgImgJoyLeft", controls,
                                   {side ? 1.0f : 0.0f, 0.0f}, {300, 200}, {side ? -40.0f : 40.0f, 30.0f});
            bg.addComponent<Image>().color = {1, 1, 1, 0.4f};
            bg.addComponent<Stick>();
            rect("Knob", bg, {0.5f, 0.5f}, {80, 80}, {0, 0}).addComponent<Image>();
        }
        const char* names[] = {"Button_X", "Button_R", "Button_Rf", "Button_E", "Button_rev"};
        for (int i = 0; i < 5; ++i) {
            SceneObject& b = rect(names[i], controls, {0.5f, 0.0f}, {90, 90}, {-240.0f + 120.0f * i, 40.0f});
            b.addComponent<Image>();
            b.addComponent<Button>();
            Text& t = rect("Label", b, {0.5f, 0.5f}, {90, 90}, {0, 0}).addComponent<Text>();
            // Skips the 7 characters of "Button_", so "Button_Rf" gets the label "Rf".
            t.text = names[i] + 7;
            t.fontSize = 20;
            t.alignment = TextAnchor::MiddleCenter;
        }
        // Top bar: timer, level title, cash, fill bar, pause button; hidden dialogs with texts and buttons.
        SceneObject& top = rect("Top", canvas, {0.5f, 1.0f}, {1280, 100}, {0, 0});
        timer = &rect("TimeText", top, {0.5f, 0.5f}, {200, 50}, {0, 0}).addComponent<Text>();
        timer->text = "1 : 04";
        timer->fontSize = 32;
        Text& level = rect("levelText", top, {0.0f, 0.5f}, {300, 50}, {20, 0}).addComponent<Text>();
        level.text = "关卡12";
        level.fontSize = 28;
        rect("CashText", top, {1.0f, 0.5f}, {300, 50}, {-120, 0}).addComponent<Text>().text = "5000";
        Image& bar = rect("FillBar", top, {0.5f, 0.0f}, {400, 20}, {0, -30}).addComponent<Image>();
        bar.fillMethod = FillMethod::Horizontal;
        bar.fillAmount = 0.6f;
        rect("Pause", top, {1.0f, 0.5f}, {80, 80}, {-20, 0}).addComponent<Image>();
        for (int d = 0; d < 4; ++d) {
            SceneObject& dialog =
                rect("Dialog" + std::to_string(d), canvas, {0.5f, 0.5f}, {600, 400}, {0, 0});
            dialog.addComponent<Image>();
            // Rows 60 units apart, from y = 150 for k = 0 down to -150 for k = 5.
            for (int k = 0; k < 6; ++k)
                rect("Item" + std::to_string(k), dialog, {0.5f, 0.5f}, {500, 50}, {0, 150.0f - 60 * k})
                    .addComponent<Image>();
            Text& t = rect("Message", dialog, {0.5f, 0.5f}, {500, 100}, {0, 0}).addComponent<Text>();
            t.text = "恭喜完成！Level complete, 500 cash added.";
            t.wrap = true;
            dialog.setActive(d == 0); // one dialog open, the others hidden
        }
        // Runs the first frame and the first collection here, so that one-time work and the growth
        // of `quads` stay out of the measured loops.
        runtime.frame(1.0f / 60.0f);
        collectUiQuads(runtime, 1280, 720, quads);
    }
};

// Nothing changes between iterations, so this is the cost of collecting an unchanged HUD.
void BM_CollectUiQuads(benchmark::State& state) {
    Hud hud;
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = gAllocations.load();
        // clear() keeps the vector's capacity, so refilling it with as many quads needs no
        // allocation.
        hud.quads.clear();
        collectUiQuads(hud.runtime, 1280, 720, hud.quads);
        benchmark::DoNotOptimize(hud.quads.data());
        allocations += gAllocations.load() - before;
        ++frames;
    }
    state.counters["quads"] = static_cast<double>(hud.quads.size());
    // `frames` is at least 1 here, as the loop body runs at least once.
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_CollectUiQuads);

// The countdown's text changes every frame here (it changes once a second in play): a relayout each frame.
void BM_CollectUiQuadsTimerChanging(benchmark::State& state) {
    Hud hud;
    int t = 0;
    const char* times[] = {"1 : 04", "1 : 03", "1 : 02", "1 : 01"};
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = gAllocations.load();
        // Inside the counted span, so an allocation made by assigning the text would show up too.
        // The mask cycles through the four texts, and neighbours differ, so the text really
        // changes each time.
        hud.timer->text = times[t++ & 3];
        hud.quads.clear();
        collectUiQuads(hud.runtime, 1280, 720, hud.quads);
        benchmark::DoNotOptimize(hud.quads.data());
        allocations += gAllocations.load() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_CollectUiQuadsTimerChanging);

// A whole frame of the runtime with two fingers dragging the sticks: layout, hit tests and event dispatch.
void BM_FrameWithTwoFingersDragging(benchmark::State& state) {
    Hud hud;
    Input& input = hud.runtime.input();
    // Finger 0 lands on the right stick, finger 1 on the left one.
    input.pointerDown(0, {1100, 120});
    input.pointerDown(1, {150, 120});
    // Delivers both presses before timing starts, so the loop sees only movement.
    hud.runtime.frame(1.0f / 60.0f);
    long long allocations = 0, frames = 0;
    float x = 0.0f;
    for (auto _ : state) {
        // Runs from 0 to 51 and starts again, which keeps both fingers moving every frame yet
        // within their sticks: finger 0 stays between x 1100 and 1151, finger 1 between 150 and
        // 201.
        x = x > 50.0f ? 0.0f : x + 1.0f;
        input.pointerMove(0, {1100 + x, 120 + x});
        input.pointerMove(1, {150 + x, 120 - x});
        // Read after the moves are queued, so allocations made by pointerMove() are not counted,
        // though its time is.
        const long long before = gAllocations.load();
        hud.runtime.frame(1.0f / 60.0f);
        allocations += gAllocations.load() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithTwoFingersDragging);

// Argument 0 lays out the English paragraph and 1 the Chinese one, which has no spaces to break
// lines at.
void BM_LayoutParagraph(benchmark::State& state) {
    const std::string text =
        state.range(0) ? "关卡尚未解锁，请先完成之前的关卡。观看视频可以解锁下一关，或者用现金购买新的车辆。"
                       : "Watch a video to unlock the next level, or buy a new vehicle with "
                         "the cash you earned by finishing levels in time.";
    TextLayout out;
    TextLayoutParams p;
    p.pixelSize = 28;
    p.box = {400, 300};
    p.alignment = TextAnchor::MiddleCenter;
    layoutText(text, p, out); // glyphs rasterised once
    for (auto _ : state) {
        layoutText(text, p, out);
        benchmark::DoNotOptimize(out.glyphs.data());
    }
    // The line count shows whether two runs being compared broke the text in the same way.
    state.counters["lines"] = static_cast<double>(out.lines.size());
    state.SetLabel(state.range(0) ? "Chinese" : "English");
}
BENCHMARK(BM_LayoutParagraph)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
