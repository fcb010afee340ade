/*
 * Shows frame timings, scene counts and custom values in a Dear ImGui window, and draws it through
 * the game's own renderer. record stores frame times in a ring and addStat adds values that are
 * read while drawing; draw averages the ring, builds the text and converts ImGui's draw lists to
 * 2D triangles. The ImGui context and font texture are made by the first visible draw and kept
 * until destruction.
 */
#include "engine/window/DebugOverlay.h"

#include <algorithm>

#include <imgui.h>

#include "engine/core/FrameStats.h"
#include "engine/core/TextureStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"

namespace sl {

// Keeps the ImGui types out of the class itself. The two vectors are scratch space, members so
// that their capacity is reused from frame to frame.
struct DebugOverlay::Impl {
    ImGuiContext* context = nullptr;
    TextureId font = 0;
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
};

DebugOverlay::DebugOverlay() : impl_(std::make_unique<Impl>()) {}

DebugOverlay::~DebugOverlay() {
    // An overlay that was never visible has neither a context nor a font, hence both checks.
    if (impl_->context)
        ImGui::DestroyContext(impl_->context);
    if (impl_->font)
        TextureStore::instance().release(impl_->font);
}

void DebugOverlay::addStat(std::string name, std::string unit, std::function<double()> value) {
    // The function runs in every visible draw, so whatever it captures must stay alive as long as
    // that can happen. An empty function shows 0.
    stats_.push_back({std::move(name), std::move(unit), std::move(value)});
}

void DebugOverlay::record(const FrameTimes& times) {
    history_[historyNext_] = times;
    // Once the ring is full the oldest entry is overwritten. draw needs just sums and a maximum,
    // so it may read the entries in storage order.
    historyNext_ = (historyNext_ + 1) % kHistory;
    historyCount_ = std::min(historyCount_ + 1, kHistory);
}

namespace {
size_t objectCount(Scene& s) {
    size_t n = 0;
    // Destroyed objects can still be in the list; the bool adds 0 for them and 1 for the rest.
    for (const auto& o : s.objects())
        n += !o->destroyed();
    return n;
}
} // namespace

void DebugOverlay::draw(Renderer& renderer, Runtime& runtime, float realSeconds) {
    if (!visible_)
        return;
    Impl& d = *impl_;
    if (!d.context) {
        d.context = ImGui::CreateContext();
        ImGui::SetCurrentContext(d.context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr; // nothing written next to the game
        io.BackendRendererName = "stuntlane";
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels also builds the font atlas, which must exist before NewFrame. The
        // pixels belong to ImGui and aren't freed here.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        TextureStore& store = TextureStore::instance();
        d.font = store.create(w, h, 4, "debug overlay font");
        // ImGui's rows run top-down and its texture coordinates count v from the top; the store keeps rows
        // bottom-up, so the rows are written in reverse and v is flipped when drawing.
        for (int y = 0; y < h; ++y)
            store.write(d.font, 0, h - 1 - y, w, 1, pixels + static_cast<size_t>(y) * w * 4);
        // ImGui carries the texture id as an opaque value and hands it back in each command, where
        // it is cast to TextureId again.
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(d.font)));
    }
    ImGui::SetCurrentContext(d.context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(renderer.width()), static_cast<float>(renderer.height()));
    // ImGui needs a time step above 0, so a zero or negative one becomes 0.1 ms.
    io.DeltaTime = std::max(realSeconds, 1e-4f);
    io.FontGlobalScale = renderer.height() > 1000 ? 1.5f : 1.0f;
    ImGui::NewFrame();

    FrameTimes avg;
    double worstFrame = 0.0;
    for (int i = 0; i < historyCount_; ++i) {
        avg.frameMs += history_[i].frameMs;
        avg.updateMs += history_[i].updateMs;
        avg.drawMs += history_[i].drawMs;
        avg.physicsSteps += history_[i].physicsSteps;
        avg.physicsMs += history_[i].physicsMs;
        worstFrame = std::max(worstFrame, history_[i].frameMs);
    }
    // At least 1, to avoid dividing by zero before the first record.
    const double n = std::max(1, historyCount_);
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGui::Begin("Stuntlane", nullptr,
                 ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    // The rate comes from the summed time, not from averaged rates: 4 frames in 80 ms show 20 ms
    // and 1000 * 4 / 80 = 50 fps.
    ImGui::Text("frame   %6.2f ms  (%5.1f fps, worst %.1f ms)", avg.frameMs / n,
                avg.frameMs > 0 ? 1000.0 * n / avg.frameMs : 0.0, worstFrame);
    ImGui::Text("update  %6.2f ms  (%.2f physics steps per frame)", avg.updateMs / n, avg.physicsSteps / n);
    // Divided by steps, not frames: 3 steps taking 6 ms in total show 2 ms.
    ImGui::Text("physics %6.3f ms  per step", avg.physicsSteps > 0 ? avg.physicsMs / avg.physicsSteps : 0.0);
    ImGui::Text("draw    %6.2f ms  CPU", avg.drawMs / n);
    if (frameStats_ && frameStats_->frames() > 0) {
        const FrameSummary f = frameStats_->summary(kSummaryFrames);
        ImGui::Text("last %lld frames: total median %.2f ms, p99 %.2f ms, worst %.2f ms",
                    static_cast<long long>(f.frames), f.medianMs, f.p99Ms, f.worstMs);
        ImGui::Text("  median update %.2f ms, physics %.2f ms, draw %.2f ms, %d draw calls", f.medianUpdateMs,
                    f.medianPhysicsMs, f.medianDrawMs, f.medianDrawCalls);
    }
    for (const Stat& s : stats_)
        ImGui::Text("%-7s %6.3f %s", s.name.c_str(), s.value ? s.value() : 0.0, s.unit.c_str());
    // Read before the overlay's triangles are submitted below, so this frame's own overlay isn't
    // counted.
    const RenderStats& rs = renderer.stats();
    ImGui::Text("draw calls %d, instances %d, triangles %lld", rs.drawCalls, rs.instances, rs.triangles);
    size_t objects = 0, components = 0;
    runtime.scenes().forEachScene([&](Scene& s) {
        objects += objectCount(s);
        components += s.componentCount();
    });
    ImGui::Text("scene \"%s\": %zu objects, %zu components", runtime.scenes().activeSceneName().c_str(), objects,
                components);
    ImGui::Text("game time %.2f s, scale %.2f", runtime.time().gameTime, runtime.time().timeScale);
    if (!glDescription_.empty())
        ImGui::TextDisabled("%s", glDescription_.c_str());
    ImGui::End();
    ImGui::Render();

    // ImGui's lists: vertices in pixels from the top-left, each command a texture and a clip rectangle.
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        // The commands of a list share this one vertex array and differ in their indices, texture
        // and clip rectangle.
        d.vertices.resize(static_cast<size_t>(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            d.vertices[static_cast<size_t>(i)] = Vertex2D{{v.pos.x, v.pos.y}, {v.uv.x, 1.0f - v.uv.y}, v.col};
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0)
                continue;
            d.indices.resize(cmd.ElemCount);
            // A command's indices count from its VtxOffset; adding it makes them fit the whole
            // list's array, so index 5 at offset 1000 becomes 1005.
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                d.indices[i] = list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset;
            const int x0 = static_cast<int>(cmd.ClipRect.x), y0 = static_cast<int>(cmd.ClipRect.y);
            const int x1 = static_cast<int>(cmd.ClipRect.z), y1 = static_cast<int>(cmd.ClipRect.w);
            // ClipRect holds left, top, right and bottom measured from the top, the scissor starts
            // at the bottom. At height 720, a clip from y 100 to 300 starts at 420 and is 200
            // high.
            const glm::ivec4 scissor(x0, renderer.height() - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
            renderer.drawTriangles2D(d.vertices.data(), static_cast<int>(d.vertices.size()), d.indices.data(),
                                     static_cast<int>(d.indices.size()),
                                     static_cast<TextureId>(reinterpret_cast<intptr_t>(cmd.TextureId)), true, scissor);
        }
    }
}

} // namespace sl
