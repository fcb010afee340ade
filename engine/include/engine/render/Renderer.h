#pragma once
// The GL renderer. Needs a current OpenGL 3.3 core (or OpenGL ES 3.0) context for everything but construction.
//
// A frame: beginFrame(size) → drawView() for each camera in order → drawQuads() for the immediate-mode layer
// and the UI (and drawTriangles2D() for the debug overlay) → readPixels() for a screenshot if wanted.
//
// Meshes are drawn instanced, one draw call per run of items with the same mesh and texture (colours, tints and
// texture offsets travel per instance), so a level of a few hundred objects costs a few dozen draw calls.
// Opaque items first (sorted by mesh and texture, culled against the view), then decals (one call per list),
// then blended items back to front. A directional light with shadows adds a depth pass over all casters.
//
// Render scale: below 1, the views are drawn into an offscreen target of scale × the frame's size and scaled up
// (bilinear) to the frame before the first screen drawing (quads, 2D triangles) or a read-back, so the UI stays
// at full resolution while the 3D scene costs scale² of the pixels. Views drawn after screen drawing in the same
// frame go straight to the frame.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Result.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImmediateLayer.h"

namespace sl {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;       // mesh instances and decals drawn (all passes)
    long long triangles = 0; // all passes
    int views = 0;
    // What the frame cost the driver in memory traffic: buffer storages specified (zero once the per-frame
    // buffers have grown to the scene's size), bytes copied into per-frame buffers, and textures uploaded
    // (only when a picture's version changed).
    int bufferStorages = 0;
    long long bytesStreamed = 0;
    int textureUploads = 0;
};

// A vertex of a 2D triangle list in pixels (the layout of the debug overlay's vertices).
struct Vertex2D {
    glm::vec2 position; // pixels
    glm::vec2 uv;
    uint32_t color;     // RGBA, 8 bits each, red in the lowest byte
};

class Renderer {
public:
    Renderer();
    ~Renderer(); // frees GL objects: destroy it while its context is still current
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds shaders and buffers in the current context; the error quotes the driver's message.
    Result<void> init();
    bool ready() const;

    // Starts a frame on the default framebuffer of this size (pixels) and resets the stats.
    void beginFrame(int width, int height);
    int width() const;
    int height() const;

    // The 3D scene's resolution as a fraction of the frame's, clamped to 0.25 … 1 (1: drawn directly).
    void setRenderScale(float scale);
    float renderScale() const;
    // The size the views are drawn at this frame (the frame's size at scale 1).
    glm::ivec2 sceneSize() const;

    // One camera's view of the lists.
    void drawView(const ViewSetup& view, const DrawLists& lists);
    // After the last view: a scaled scene is scaled up into the frame now (screen drawing and read-back do it
    // too when it has not been done).
    void endViews();
    // Textured quads in screen pixels (origin bottom-left), blended, in order, without depth.
    void drawQuads(const std::vector<Quad>& quads);
    // Indexed 2D triangles in pixels; `topLeftOrigin` for y counted downwards. `scissor` (x, y, w, h in pixels
    // from the bottom-left) limits drawing when its width is positive.
    void drawTriangles2D(const Vertex2D* vertices, int vertexCount, const uint32_t* indices, int indexCount,
                         TextureId texture, bool topLeftOrigin, glm::ivec4 scissor = glm::ivec4(0));

    // The current frame's pixels as RGB, top row first (as image files store them).
    void readPixels(std::vector<uint8_t>& rgb) const;

    const RenderStats& stats() const;
    // Waits until the GPU has done everything asked so far (frame statistics count a frame's own drawing).
    void finish();
    // Called once a frame after the swap: lets the driver run at most kFramesInFlight frames behind the
    // application, waiting for the oldest one when more are queued. A swap that blocks (a real display)
    // already does this; an offscreen surface or a driver that queues without bound would otherwise let the
    // application run ahead and the queued frames' copies pile up in memory.
    void throttle();
    static constexpr int kFramesInFlight = 2;
    // Frames handed to the driver by throttle() that it has not finished yet (at most kFramesInFlight).
    int framesInFlight() const;

    // Matrices of a view, for picking and tests: world → view space (x right, y up, z forward) and
    // view → clip space for the given aspect ratio (width / height).
    static glm::mat4 viewMatrix(const ViewSetup& view);
    static glm::mat4 projectionMatrix(const ViewSetup& view, float aspect);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sl
