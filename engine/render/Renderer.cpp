/*
 * Draws frames through OpenGL: 3D views first, then 2D quads and triangles over them. beginFrame()
 * picks the target and notes which clears are owed; drawView() builds the queue, uploads instances
 * and runs the shadow, opaque, sky, decal and blended passes. The first 2D call, a read-back or
 * endViews() scales a reduced-size scene up into the frame. GL objects and state live in Impl, and
 * init() must succeed with a current context before anything is drawn. Meshes are uploaded on
 * first use and kept by id.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/RenderQueue.h"
#include "GlProgram.h"
#include "GlslDialect.h"
#include "Shaders.h"
#include "StreamBuffer.h"
#include "TextureCache.h"

namespace sl {

namespace {

// A 4 × 4 matrix of 64 bytes plus three four-float vectors of 16 make 112. The attribute offsets
// 64, 80 and 96 in the draw functions depend on this order without padding.
static_assert(sizeof(RenderInstance) == 112, "instance layout is read by the mesh shaders' attributes 3 ... 9");

// The slot follows directly after the Vertex2D, and init() reads it at byte 20; a change to
// Vertex2D has to be followed there.
struct QuadVertex {
    Vertex2D v;
    float slot;
};

// Plain GL names without a destructor, so copying one into the map deletes nothing; ~Impl() frees
// them.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

using Batch = RenderQueue::Batch;

// Locations belong to one linked program, which is why each lit variant has its own set. GL
// ignores a write to location −1, so a uniform absent from a variant does no harm.
struct LitUniforms {
    GLint viewProj, lightViewProj, normalOffset, texture, shadowMap, toLight, lightColor, shadowStrength, shadowsOn,
        ambientSky, ambientGround, cameraPos, fogColor, fog, uvTransform;
    void locate(const GlProgram& p) {
        viewProj = p.uniform("u_viewProj");
        lightViewProj = p.uniform("u_lightViewProj");
        normalOffset = p.uniform("u_normalOffset");
        texture = p.uniform("u_texture");
        shadowMap = p.uniform("u_shadowMap");
        toLight = p.uniform("u_toLight");
        lightColor = p.uniform("u_lightColor");
        shadowStrength = p.uniform("u_shadowStrength");
        shadowsOn = p.uniform("u_shadowsOn");
        ambientSky = p.uniform("u_ambientSky");
        ambientGround = p.uniform("u_ambientGround");
        cameraPos = p.uniform("u_cameraPos");
        fogColor = p.uniform("u_fogColor");
        fog = p.uniform("u_fog");
        uvTransform = p.uniform("u_uvTransform");
    }
};

constexpr GLintptr kInstanceStride = sizeof(RenderInstance);

} // namespace

struct Renderer::Impl {
    // Set at the very end of init(), so it stands for a complete set of GL objects.
    bool ready = false;
    int width = 1, height = 1;
    RenderStats stats;

    // Lit programs in two variants: [0] plain colour, [1] textured.
    GlProgram meshProgram[2], decalProgram[2], depthProgram, skyProgram, screenProgram;
    LitUniforms meshU[2]{}, decalU[2]{};
    // Skinned meshes: the lit variants and the shadow depth program read the bone palette block.
    GlProgram skinnedProgram[2], skinnedDepthProgram;
    LitUniforms skinnedU[2]{};
    GLint skinnedDepthLightViewProj = -1;
    GLuint bonesBuffer = 0;
    StreamBuffer skinnedInstanceBuffer;
    std::vector<RenderInstance> skinnedInstances; // reused every view
    GLint depthLightViewProj = -1, skyInvViewProj = -1, skyTop = -1, skyHorizon = -1, skyGround = -1;
    GLint screenSize = -1, screenFlip = -1;

    TextureCache textures;
    GLuint samplerRepeat = 0, samplerRepeatNearest = 0, samplerClamp = 0, samplerClampNearest = 0;
    // Per-frame data: storages made once and grown, refilled with sub-data writes (see StreamBuffer).
    StreamBuffer instanceBuffer;
    GLuint decalVao = 0, decalCorners = 0;
    StreamBuffer decalBuffer;
    GLuint emptyVao = 0;
    GLuint screenVao = 0, trianglesVao = 0;
    StreamBuffer screenVbo, screenIbo;
    // The texture cache counts uploads over its whole life; stats() subtracts this to get the
    // frame's share.
    long long textureUploadsAtFrameStart = 0;
    std::deque<GLsync> frameFences; // one per frame still queued in the driver, oldest first
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowResolution = 0;
    // The scaled scene target: colour and depth renderbuffers of sceneW × sceneH.
    float renderScale = 1.0f;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneTargetW = 0, sceneTargetH = 0;
    // Equal to the frame size when no scaling is in use.
    int sceneW = 1, sceneH = 1; // this frame's view size
    bool sceneBound = false;    // views draw into the scene target until it is resolved
    // Clears a target still owes this frame. beginFrame asks for them and the first drawing into a target
    // does them, folded into a view's own clear where the view covers the target: a software rasteriser pays
    // for every cleared pixel (and a depth clear that keeps the stencil bits reads each pixel back), and a
    // tiling GPU starts its pass cleanly without an extra pass that only clears.
    struct PendingClear {
        bool color = false, depth = false;
    };
    // Two records, because a scaled frame owes clears to both targets: the scene target before its
    // views, and the frame before anything drawn after the blit.
    PendingClear frameClear, sceneClear;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    RenderQueue queue;
    std::vector<QuadVertex> screenVertices;
    std::vector<uint32_t> screenIndices;
    // Screen quads are drawn in runs of one texture each, in order: a shader choosing among several bound
    // textures per pixel costs a software rasteriser every texture fetch on every pixel.
    struct ScreenRun {
        // `firstIndex` counts indices, not bytes. `indexCount` stays 0 until the next run starts
        // or flushScreen() closes the last one.
        TextureId texture;
        size_t firstIndex, indexCount;
    };
    std::vector<ScreenRun> screenRuns;

    // Needs the GL context to be current. Nothing is deleted here unless init() succeeded, and the
    // shadow and scene targets are tested separately because they are made on demand.
    ~Impl() {
        if (!ready)
            return;
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (GLsync fence : frameFences)
            glDeleteSync(fence);
        GLuint buffers[] = {decalCorners, bonesBuffer};
        glDeleteBuffers(2, buffers);
        GLuint vaos[] = {decalVao, emptyVao, screenVao, trianglesVao};
        glDeleteVertexArrays(4, vaos);
        GLuint samplers[] = {samplerRepeat, samplerRepeatNearest, samplerClamp, samplerClampNearest};
        glDeleteSamplers(4, samplers);
        if (shadowFbo)
            glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTexture)
            glDeleteTextures(1, &shadowTexture);
        if (sceneFbo) {
            glDeleteFramebuffers(1, &sceneFbo);
            GLuint rbs[] = {sceneColor, sceneDepth};
            glDeleteRenderbuffers(2, rbs);
        }
    }

    // The framebuffer views draw into: the scene target while it is bound, else the frame.
    GLuint viewFramebuffer() const { return sceneBound ? sceneFbo : 0; }
    // Has to follow the same choice as viewFramebuffer(), so that the clears taken off the list
    // belong to the target being drawn.
    PendingClear& viewClear() { return sceneBound ? sceneClear : frameClear; }
    // Does the bound framebuffer's pending clears now, over the whole target.
    void clearPending(PendingClear& pending);
    // Tells the driver that the bound framebuffer's colour is about to be covered whole, so that it need not
    // be loaded or cleared (a no-op where the driver does not care).
    void discardColor(bool defaultFramebuffer);
    // Before screen drawing or a read-back: the frame's colour, when no view or blit has covered it yet.
    void clearScreenColor() {
        if (!frameClear.color)
            return;
        // A separate record with colour alone leaves the frame's depth clear pending; 2D drawing
        // does not test depth, and a later view can still fold that clear into its own.
        PendingClear color{true, false};
        clearPending(color);
        frameClear.color = false;
    }
    bool canInvalidate = false;
    // Software rasterisers (llvmpipe) bin a frame's commands on the application's thread and rasterise them on
    // their own threads once flushed: flushing every few thousand lit triangles lets those threads shade the
    // first meshes while the later ones are still being binned, instead of after all of them (about a tenth
    // off a 1920 × 1080 level frame). A GPU gains nothing from it (a tiling one may pay for it), so only
    // software GL is flushed early.
    bool flushEarly = false;
    long long trianglesSinceFlush = 0;
    static constexpr long long kFlushTriangles = 8000;
    void countForFlush(long long triangles) {
        if (!flushEarly)
            return;
        // Instances count in full: a mesh of 3000 triangles drawn three times adds 9000, passes
        // the limit of 8000 and flushes, after which counting restarts from 0.
        trianglesSinceFlush += triangles;
        if (trianglesSinceFlush >= kFlushTriangles) {
            glFlush();
            trianglesSinceFlush = 0;
        }
    }
    void ensureSceneTarget(int w, int h);
    // Scales the scene target up into the frame; later drawing goes to the frame.
    void resolveScene();

    GpuMesh& gpuMesh(const MeshData& mesh);
    void ensureShadowMap(int resolution);
    // Lit batches pick the program variant for their texture; the depth pass uses the bound program.
    void drawBatches(const std::vector<Batch>& batches, bool lit);
    // Skinned items one call each: the palette goes into the bone block, the instance from skinnedInstances.
    void drawSkinned(const std::vector<SkinnedDrawItem>& items, bool lit);
    void bindMaterialTexture(TextureId id);
    void flushScreen(bool topLeft);
    // Refills a per-frame buffer and counts what that cost in this frame's statistics.
    void stream(StreamBuffer& buffer, GLenum target, const void* data, size_t bytes) {
        if (buffer.fill(target, data, bytes))
            ++stats.bufferStorages;
        stats.bytesStreamed += static_cast<long long>(bytes);
    }
    void beginScreenQuad(TextureId id);
};

// Uploads a mesh the first time its id is seen and returns the cached buffers afterwards. Changing
// the mesh data later has no effect unless finish() gives it a new id. References into an
// unordered_map survive later insertions, so the result stays valid while more meshes are added.
// An upload changes the vertex array and buffer bindings, so callers bind theirs after this call.
GpuMesh& Renderer::Impl::gpuMesh(const MeshData& mesh) {
    auto it = meshes.find(mesh.id);
    if (it != meshes.end())
        return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    // Interleaved position (3), normal (3), uv (2), colour (4), and for skinned meshes joints (4) and weights (4).
    const bool skinned = mesh.skinned();
    // 12 floats make a stride of 48 bytes, 20 make 80.
    const GLsizei floats = skinned ? 20 : 12;
    const GLsizei stride = floats * 4;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * static_cast<size_t>(floats));
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        // Missing attributes get defaults (normal up, uv 0, white), so one vertex layout fits
        // meshes with and without them.
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0);
        const glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        if (skinned) {
            // Unlike the attributes above, these are read without a length check: a skinned mesh
            // needs one entry in both lists per position.
            const glm::u16vec4 j = mesh.joints[i];
            const glm::vec4 w = mesh.weights[i];
            // 16-bit joint numbers fit into a float exactly, so they can share the interleaved
            // float buffer.
            interleaved.insert(interleaved.end(), {float(j.x), float(j.y), float(j.z), float(j.w), w.x, w.y, w.z, w.w});
        }
    }
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    // The vertex colour sits at attribute 10 because 3 to 9 are taken by the instance data.
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
    if (skinned) {
        glEnableVertexAttribArray(11);
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(48));
        glEnableVertexAttribArray(12);
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(64));
    }
    glGenBuffers(1, &g.ibo);
    // The index buffer binding is recorded in the vertex array, so it must be bound while g.vao
    // is; drawing then needs the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Instance attributes 3 ... 9 step once per instance; their pointers are set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.name());
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return meshes.emplace(mesh.id, g).first->second;
}

// Does nothing while the resolution stays the same; otherwise it gives the same texture new
// storage. It leaves the default framebuffer bound, so drawView() binds the shadow framebuffer
// after this call.
void Renderer::Impl::ensureShadowMap(int resolution) {
    if (shadowTexture && shadowResolution == resolution)
        return;
    if (!shadowTexture) {
        glGenTextures(1, &shadowTexture);
        glGenFramebuffers(1, &shadowFbo);
    }
    shadowResolution = resolution;
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a texture read return the result of the depth comparison, blended between texels by
    // the linear filter. This holds only while no sampler object overrides it, which is why
    // drawView() binds sampler 0 on this unit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // There is no colour attachment, so drawing to and reading from colour are switched off to let
    // the framebuffer be complete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        SL_LOG_ERROR("render", "the shadow map framebuffer is incomplete; shadows will be missing");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Makes the target on first use and gives it new storage when the size changes. It returns with
// the default framebuffer bound.
void Renderer::Impl::ensureSceneTarget(int w, int h) {
    if (sceneFbo && sceneTargetW == w && sceneTargetH == h)
        return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    sceneTargetW = w;
    sceneTargetH = h;
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        SL_LOG_ERROR("render", "the scaled scene framebuffer is incomplete; drawing at full resolution");
        // beginFrame() tests the scale again after this call, so the current frame already falls
        // back to drawing straight into the window.
        renderScale = 1.0f;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Works on whichever framebuffer is bound, so the caller must have bound the one that `pending`
// belongs to. When there is something to clear, it leaves the scissor test off.
void Renderer::Impl::clearPending(PendingClear& pending) {
    if (!pending.color && !pending.depth)
        return;
    // glClear obeys both the scissor box and the depth mask; leftovers from an earlier view would
    // otherwise limit the clear to part of the target or skip its depth.
    glDisable(GL_SCISSOR_TEST);
    GLbitfield bits = 0;
    if (pending.color) {
        glClearColor(0, 0, 0, 1);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (pending.depth) {
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT; // whole depth-stencil words: no read-back
    }
    glClear(bits);
    pending = PendingClear{};
}

void Renderer::Impl::discardColor(bool defaultFramebuffer) {
    if (!canInvalidate)
        return;
    // GL names the colour of the default framebuffer differently from an attachment of a
    // framebuffer object, and rejects the wrong kind. After the call the old pixels are undefined,
    // so the caller has to paint all of them.
    const GLenum attachment = defaultFramebuffer ? GL_COLOR : GL_COLOR_ATTACHMENT0;
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &attachment);
}

// Does nothing once the scene is resolved, so each 2D call can begin with it. Depth is not copied:
// a view drawn afterwards goes to the frame at full size and starts with fresh depth.
void Renderer::Impl::resolveScene() {
    if (!sceneBound)
        return;
    // Cleared first, so that viewFramebuffer() and viewClear() refer to the frame from here on.
    sceneBound = false;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    clearPending(sceneClear); // no view drew into it
    // A blit is cut by the scissor box too, and here it has to cover the whole frame.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    discardColor(true);
    glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    frameClear.color = false; // the blit covered it; its depth stays pending until a view needs it
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++stats.drawCalls;
}

void Renderer::Impl::bindMaterialTexture(TextureId id) {
    // The lookup may upload a texture through a unit of its own, so it comes before unit 0 is
    // selected and bound.
    const TextureCache::Bound t = textures.get(id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.name);
    // A sampler object overrides the texture's own filter and wrap settings. Materials repeat,
    // while screen drawing uses the clamping samplers on the same textures.
    glBindSampler(0, t.linear ? samplerRepeat : samplerRepeatNearest);
}

// Draws one instanced call per batch, switching program, texture and winding only where they
// differ from the previous batch. It expects GL_CW as the front face on entry and leaves it so.
// With `lit` false the caller's program stays in use and textures are ignored.
void Renderer::Impl::drawBatches(const std::vector<Batch>& batches, bool lit) {
    // All bits set stands for "none yet", so the first lit batch selects a program even if its
    // texture is 0, the untextured case.
    TextureId bound = ~TextureId(0);
    int program = -1;
    bool flipped = false;
    for (const Batch& b : batches) {
        // A mirrored model matrix reverses the winding on screen, so the front face is turned
        // round to keep back-face culling right.
        if (b.mirrored != flipped) {
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
            flipped = b.mirrored;
        }
        if (lit && b.texture != bound) {
            const int variant = b.texture != 0 ? 1 : 0;
            if (variant != program) {
                meshProgram[variant].use();
                program = variant;
            }
            if (variant)
                bindMaterialTexture(b.texture);
            bound = b.texture;
        }
        // Comes before the bindings below, because a first upload rebinds the vertex array and the
        // array buffer.
        GpuMesh& g = gpuMesh(*b.mesh);
        glBindVertexArray(g.vao);
        // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer
        // must be bound before the calls that follow.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.name());
        // OpenGL 3.3 and ES 3.0 cannot start an instanced draw at a chosen instance, so the
        // pointers are moved instead: a batch with first = 5 starts at byte 560.
        const GLintptr base = static_cast<GLintptr>(b.first) * kInstanceStride;
        // A matrix fills four attributes, one per column, 16 bytes apart.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(base + 16 * c));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + 64));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + 80));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + 96));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats.drawCalls;
        stats.instances += b.count;
        stats.triangles += static_cast<long long>(g.indexCount / 3) * b.count;
        if (lit)
            countForFlush(static_cast<long long>(g.indexCount / 3) * b.count);
    }
    if (flipped)
        glFrontFace(GL_CW);
}

// Draws each item with its own call, since the bone block holds one palette at a time. `items`
// must be the list from which drawView() filled skinnedInstances, because the same index is used
// for both. Items without a mesh or bones are skipped, and so are non-casters in the depth pass.
void Renderer::Impl::drawSkinned(const std::vector<SkinnedDrawItem>& items, bool lit) {
    int program = -1;
    TextureId bound = ~TextureId(0);
    // Binding point 0 is the one init() assigned to the "Bones" block of the skinned programs.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, bonesBuffer);
    for (size_t i = 0; i < items.size(); ++i) {
        const SkinnedDrawItem& item = items[i];
        if (!item.mesh || item.boneCount <= 0 || (!lit && !item.castShadows))
            continue;
        if (lit && item.texture != bound) {
            const int variant = item.texture != 0 ? 1 : 0;
            if (variant != program) {
                skinnedProgram[variant].use();
                program = variant;
            }
            if (variant)
                bindMaterialTexture(item.texture);
            bound = item.texture;
        }
        glBindBuffer(GL_UNIFORM_BUFFER, bonesBuffer);
        // init() reserves room for 64 matrices, so boneCount must not exceed that.
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(item.boneCount * sizeof(glm::mat4)),
                        item.palette);
        GpuMesh& g = gpuMesh(*item.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, skinnedInstanceBuffer.name());
        // Uses the position in the full list: skipped items still occupy their place in the
        // instance buffer.
        const GLintptr base = static_cast<GLintptr>(i) * kInstanceStride;
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(base + 16 * c));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + 64));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + 80));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + 96));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        ++stats.drawCalls;
        ++stats.instances;
        stats.triangles += g.indexCount / 3;
        if (lit)
            countForFlush(g.indexCount / 3);
    }
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::ready() const { return impl_->ready; }
int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
const RenderStats& Renderer::stats() const {
    // Worked out when asked, so uploads made by later drawing show up in the next call.
    impl_->stats.textureUploads = static_cast<int>(impl_->textures.uploadCount() - impl_->textureUploadsAtFrameStart);
    return impl_->stats;
}

void Renderer::setRenderScale(float scale) {
    // Takes effect at the next beginFrame(), where the target is chosen. NaN and infinity count as
    // full resolution, as clamping alone would let NaN through.
    impl_->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}
float Renderer::renderScale() const { return impl_->renderScale; }
glm::ivec2 Renderer::sceneSize() const { return {impl_->sceneW, impl_->sceneH}; }

void Renderer::finish() { glFinish(); }

// Keeps the program from running far ahead of the GPU: with kFramesInFlight fences queued, it
// waits for the oldest before adding one for this frame. One leaves for each one added at the
// limit, so the queue does not grow past it. Call it once per frame, after the frame's drawing.
void Renderer::throttle() {
    Impl& d = *impl_;
    if (!d.ready)
        return;
    if (d.frameFences.size() >= static_cast<size_t>(kFramesInFlight)) {
        GLsync oldest = d.frameFences.front();
        d.frameFences.pop_front();
        // Flushes so that the wait cannot hang on commands still held by the driver; a second at most, so a
        // lost context cannot stop the game.
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
        glDeleteSync(oldest);
    }
    // glFenceSync returns 0 on failure; such a frame is simply not queued.
    if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))
        d.frameFences.push_back(fence);
    glFlush();
}

int Renderer::framesInFlight() const {
    int n = 0;
    for (GLsync fence : impl_->frameFences) {
        // Asks for the state without waiting. Signalled fences stay in the queue until throttle()
        // removes them, so the queue's length alone would count too many.
        GLint status = GL_UNSIGNALED;
        glGetSynciv(fence, GL_SYNC_STATUS, 1, nullptr, &status);
        n += status != GL_SIGNALED;
    }
    return n;
}

void Renderer::endViews() { impl_->resolveScene(); }

// Needs a current GL context. It builds the programs first and the buffers after, returns the
// first error it meets, and does nothing when called again after success.
Result<void> Renderer::init() {
    Impl& d = *impl_;
    if (d.ready)
        return {};
    // Set before the first program is built, so that all of them are built for the same dialect.
    glsl::setDialect(epoxy_is_desktop_gl() ? glsl::Dialect::Desktop330 : glsl::Dialect::Es300);
    if (epoxy_gl_version() < 30)
        return makeError("the GL context is version " + std::to_string(epoxy_gl_version() / 10) + "." +
                         std::to_string(epoxy_gl_version() % 10) + "; the renderer needs OpenGL 3.3 or OpenGL ES 3.0");
    // The index t is the variant that the draw functions choose by `texture != 0`, so 0 must stay
    // the plain one and 1 the textured one.
    for (int t = 0; t < 2; ++t) {
        const char* defines = t ? "#define SL_TEXTURED 1\n#define SL_SKINNED 0\n"
                                : "#define SL_TEXTURED 0\n#define SL_SKINNED 0\n";
        const char* skinnedDefines = t ? "#define SL_TEXTURED 1\n#define SL_SKINNED 1\n"
                                       : "#define SL_TEXTURED 0\n#define SL_SKINNED 1\n";
        if (auto r = d.meshProgram[t].build("mesh", shaders::meshVertex, shaders::litFragment, defines); !r)
            return r;
        if (auto r = d.skinnedProgram[t].build("skinned mesh", shaders::meshVertex, shaders::litFragment,
                                               skinnedDefines);
            !r)
            return r;
        d.skinnedU[t].locate(d.skinnedProgram[t]);
        // GLSL 3.30 and ES 3.00 cannot state a block's binding point in the shader, so it is set
        // here for each program.
        glUniformBlockBinding(d.skinnedProgram[t].id(), glGetUniformBlockIndex(d.skinnedProgram[t].id(), "Bones"), 0);
        if (auto r = d.decalProgram[t].build("decal", shaders::decalVertex, shaders::litFragment, defines); !r)
            return r;
        d.meshU[t].locate(d.meshProgram[t]);
        d.decalU[t].locate(d.decalProgram[t]);
    }
    if (auto r = d.depthProgram.build("shadow depth", shaders::depthVertex, shaders::depthFragment,
                                      "#define SL_SKINNED 0\n");
        !r)
        return r;
    if (auto r = d.skinnedDepthProgram.build("skinned shadow depth", shaders::depthVertex, shaders::depthFragment,
                                             "#define SL_SKINNED 1\n");
        !r)
        return r;
    d.skinnedDepthLightViewProj = d.skinnedDepthProgram.uniform("u_lightViewProj");
    glUniformBlockBinding(d.skinnedDepthProgram.id(), glGetUniformBlockIndex(d.skinnedDepthProgram.id(), "Bones"), 0);
    // One palette's worth, refilled per skinned draw (no allocation while running).
    glGenBuffers(1, &d.bonesBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, d.bonesBuffer);
    // 64 matrices of 64 bytes make 4096 bytes, rewritten from the start for each skinned draw.
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(64 * sizeof(glm::mat4)), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    d.skinnedInstanceBuffer.create();
    if (auto r = d.skyProgram.build("sky", shaders::skyVertex, shaders::skyFragment); !r)
        return r;
    if (auto r = d.screenProgram.build("screen", shaders::screenVertex, shaders::screenFragment); !r)
        return r;
    d.depthLightViewProj = d.depthProgram.uniform("u_lightViewProj");
    d.skyInvViewProj = d.skyProgram.uniform("u_invViewProj");
    d.skyTop = d.skyProgram.uniform("u_top");
    d.skyHorizon = d.skyProgram.uniform("u_horizon");
    d.skyGround = d.skyProgram.uniform("u_ground");
    d.screenSize = d.screenProgram.uniform("u_screen");
    d.screenFlip = d.screenProgram.uniform("u_flipY");
    // glUniform1i writes to the program in use, hence the use() first. The value stays with the
    // program, so screen drawing does not set it again.
    d.screenProgram.use();
    glUniform1i(d.screenProgram.uniform("u_tex0"), 0);

    d.textures.init();
    // The invalidate call is part of ES 3.0 and of desktop GL from 4.3; older desktop versions
    // need the extension.
    d.canInvalidate = !epoxy_is_desktop_gl() || epoxy_gl_version() >= 43 ||
                      epoxy_has_gl_extension("GL_ARB_invalidate_subdata");
    // glGetString can return null, in which case early flushing stays off.
    if (const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        d.flushEarly = std::strstr(name, "llvmpipe") != nullptr;
    auto makeSampler = [](GLint wrap, bool linear) {
        GLuint s = 0;
        glGenSamplers(1, &s);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
        // Bilinear within the nearest mip level: half the texel reads of trilinear, which software GL feels.
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        return s;
    };
    d.samplerRepeat = makeSampler(GL_REPEAT, true);
    d.samplerRepeatNearest = makeSampler(GL_REPEAT, false);
    d.samplerClamp = makeSampler(GL_CLAMP_TO_EDGE, true);
    d.samplerClampNearest = makeSampler(GL_CLAMP_TO_EDGE, false);

    d.instanceBuffer.create();
    // The core profile wants a vertex array bound even for a draw without attributes, as the sky
    // is.
    glGenVertexArrays(1, &d.emptyVao);

    // Decals: a unit quad as a strip of four corners, and the instance buffer with attributes 3 ... 7.
    glGenVertexArrays(1, &d.decalVao);
    glBindVertexArray(d.decalVao);
    glGenBuffers(1, &d.decalCorners);
    glBindBuffer(GL_ARRAY_BUFFER, d.decalCorners);
    // Strip order, not order around the edge: lower left, lower right, upper left, upper right
    // give two triangles sharing a diagonal.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    d.decalBuffer.create();
    glBindBuffer(GL_ARRAY_BUFFER, d.decalBuffer.name());
    // Five vectors of four floats, 16 bytes apart. drawView() sets the pointers again for each
    // run; the enabling and the divisors made here stay in the vertex array.
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(3 + a);
        glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(DecalInstance),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(16 * a)));
        glVertexAttribDivisor(3 + a, 1);
    }

    // Screen drawing: one buffer pair, two layouts (quads carry a texture slot; plain triangle lists use slot 0).
    d.screenVbo.create();
    d.screenIbo.create();
    for (GLuint* vao : {&d.screenVao, &d.trianglesVao}) {
        // Compares addresses to tell the two layouts apart, as the loop runs over pointers to the
        // members.
        const bool quads = vao == &d.screenVao;
        const GLsizei stride = quads ? sizeof(QuadVertex) : sizeof(Vertex2D);
        glGenVertexArrays(1, vao);
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, d.screenVbo.name());
        // Recorded in the vertex array, so binding that array later brings the index buffer with
        // it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.screenIbo.name());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        // Four bytes read as values from 0 to 1, red first. packColor() puts red into the lowest
        // byte, which comes first in memory on little-endian machines.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
        if (quads) {
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
        }
    }
    glBindVertexArray(0);
    // GL keeps an error until it is asked for, so this one check covers the whole set-up; an error
    // left over from before init() would be reported here too.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR)
        return makeError("the renderer's GL set-up failed with GL error " + std::to_string(err));
    d.ready = true;
    return {};
}

// Starts a frame: resets the statistics, notes the clears owed and selects the target. Nothing is
// cleared yet, so it has to come before any drawing of the frame. Sizes below 1 are raised to 1,
// which keeps the aspect ratio and the storage sizes valid for a minimised window.
void Renderer::beginFrame(int width, int height) {
    Impl& d = *impl_;
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    d.stats = RenderStats{};
    d.textureUploadsAtFrameStart = d.textures.uploadCount();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, d.width, d.height);
    glDisable(GL_SCISSOR_TEST);
    d.frameClear = {true, true};
    d.sceneClear = {};
    d.sceneW = d.width;
    d.sceneH = d.height;
    d.sceneBound = false;
    if (d.renderScale < 1.0f) {
        // Rounded to whole pixels and at least 1: 1920 × 1080 at scale 0.5 gives 960 × 540.
        const int w = std::max(1, static_cast<int>(std::lround(d.width * d.renderScale)));
        const int h = std::max(1, static_cast<int>(std::lround(d.height * d.renderScale)));
        d.ensureSceneTarget(w, h);
        // Tested again because ensureSceneTarget() resets the scale to 1 when the target cannot be
        // used.
        if (d.renderScale < 1.0f) {
            d.sceneW = w;
            d.sceneH = h;
            d.sceneBound = true;
            d.sceneClear = {true, true};
            // Needed even when the target already existed, since the frame's own framebuffer was
            // bound above.
            glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
            glViewport(0, 0, w, h);
        }
    }
}

glm::mat4 Renderer::viewMatrix(const ViewSetup& view) {
    // The inverse of the camera's placement: move the world by −position, then turn it back. The
    // conjugate is the inverse only for a unit quaternion, hence the normalising.
    return glm::mat4_cast(glm::conjugate(glm::normalize(view.rotation))) * glm::translate(glm::mat4(1.0f), -view.position);
}

// Left-handed, looking along +z, with depth from −1 to 1 in clip space; frustumPlanes() in the
// queue takes its near and far planes from the same range. An orthographic half-height of 5 at
// aspect 2 shows an area 20 wide and 10 high.
glm::mat4 Renderer::projectionMatrix(const ViewSetup& view, float aspect) {
    if (view.orthographic) {
        const float h = view.orthoHalfHeight;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, view.nearPlane, view.farPlane);
    }
    // Angles of 0 or 180 degrees have no usable tangent, so the field of view is held between 1
    // and 179.
    return glm::perspectiveLH_NO(glm::radians(std::clamp(view.fovDegrees, 1.0f, 179.0f)), aspect, view.nearPlane,
                                 view.farPlane);
}

// Draws one view, possibly one of several in a frame. The passes build on each other: shadows are
// drawn before the lit meshes read them, opaque meshes lay down the depth that sky, decals and
// blended meshes are tested against, and blended meshes come last so that what lies behind them is
// already there.
void Renderer::drawView(const ViewSetup& view, const DrawLists& lists) {
    Impl& d = *impl_;
    SL_ASSERT(d.ready, "call Renderer::init() with a current GL context before drawing");
    ++d.stats.views;

    // Viewport in pixels.
    const int targetW = d.sceneBound ? d.sceneW : d.width, targetH = d.sceneBound ? d.sceneH : d.height;
    // Edges and sizes are rounded to pixels: on a target 1280 wide, x = 0.5 and width = 0.5 give
    // 640 and 640. The size is at least 1, so the aspect ratio does not divide by zero.
    const int vx = static_cast<int>(std::lround(view.viewport.x * targetW));
    const int vy = static_cast<int>(std::lround(view.viewport.y * targetH));
    const int vw = std::max(1, static_cast<int>(std::lround(view.viewport.z * targetW)));
    const int vh = std::max(1, static_cast<int>(std::lround(view.viewport.w * targetH)));
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    const LightSetup& light = lists.light;
    // A light without intensity adds nothing that a shadow could take away, so its depth pass is
    // skipped.
    const bool shadows = light.present && light.shadows && light.intensity > 0.0f;

    RenderQueue& q = d.queue;
    // Comes first, because the batches, instances and decal runs used below are the results of
    // this call and hold until the next view.
    q.build(view, aspect, lists, shadows);
    const glm::mat4& viewProj = q.viewProj();
    // One upload serves the shadow, opaque and blended passes, as their batches index the same
    // array.
    d.stream(d.instanceBuffer, GL_ARRAY_BUFFER, q.instances().data(), q.instances().size() * sizeof(RenderInstance));

    // Skinned items: the palette is already in world space, so their instance matrix is the identity.
    d.skinnedInstances.clear();
    for (const SkinnedDrawItem& item : lists.skinned) {
        // The same coding as in RenderQueue::fill(), since both kinds of mesh share the lit
        // fragment shader.
        const float flags = (item.unlit ? 1.0f : 0.0f) + (item.receiveShadows ? 0.0f : 2.0f);
        d.skinnedInstances.push_back({glm::mat4(1.0f), item.color, glm::vec4(item.emissive, flags), item.uvTransform});
    }
    if (!d.skinnedInstances.empty()) {
        d.stream(d.skinnedInstanceBuffer, GL_ARRAY_BUFFER, d.skinnedInstances.data(),
                 d.skinnedInstances.size() * sizeof(RenderInstance));
    }

    const glm::mat4& lightViewProj = q.lightViewProj();
    const float texelWorld = q.shadowTexelWorld();
    if (shadows) {
        const int res = q.shadowResolution();
        // Called before the bind below, as it returns with the default framebuffer bound.
        d.ensureShadowMap(res);
        glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
        glViewport(0, 0, res, res);
        glDisable(GL_SCISSOR_TEST);
        // The previous drawing may have left depth writes off, and glClear would then leave the
        // old shadow depths in place.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the light, more so on steep faces, so that lit
        // surfaces do not shadow themselves in stripes.
        glPolygonOffset(1.5f, 3.0f);
        d.depthProgram.use();
        glUniformMatrix4fv(d.depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        d.drawBatches(q.shadowCasters(), false);
        if (!lists.skinned.empty()) {
            d.skinnedDepthProgram.use();
            glUniformMatrix4fv(d.skinnedDepthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
            d.drawSkinned(lists.skinned, false);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Returns to the view's target; the clears below act on whatever is bound, so this must
        // happen before them.
        glBindFramebuffer(GL_FRAMEBUFFER, d.viewFramebuffer());
    }

    // The target's clears still owed this frame: a view over all of it does them with its own clear, and a sky
    // view leaves no pixel unpainted (meshes or the sky behind them), so its colour needs no clear at all.
    Impl::PendingClear& pending = d.viewClear();
    // Only a view over the whole target may take over its clears. For the left half of a split
    // screen the complete target is cleared first, or the other half would keep old pixels. With
    // DepthOnly the colour clear stays owed, and with Nothing both do, so clearPending() performs
    // them.
    if (vx == 0 && vy == 0 && vw == targetW && vh == targetH) {
        if (view.clear != ClearMode::Nothing)
            pending.depth = false;
        if (view.clear == ClearMode::Color)
            pending.color = false;
        if (view.clear == ClearMode::Sky && pending.color) {
            d.discardColor(!d.sceneBound);
            pending.color = false;
        }
    }
    d.clearPending(pending);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor box is what keeps this view's clear inside its
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    const EnvironmentSetup& env = lists.environment;
    glDepthMask(GL_TRUE);
    // Depth and stencil together: the whole depth-stencil word is written, not read back to keep the stencil.
    switch (view.clear) {
    case ClearMode::Sky:
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case ClearMode::Color:
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case ClearMode::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    case ClearMode::Nothing:
        break;
    }
    // Lighting uniforms shared by meshes and decals.
    const glm::vec3 toLight = light.present ? -glm::normalize(light.direction) : glm::vec3(0, 1, 0);
    const glm::vec3 lightColor = light.present ? light.color * light.intensity : glm::vec3(0.0f);
    // Uniform values belong to a program, so the view's lighting must be written into every
    // variant that may be used; drawBatches() afterwards switches programs without setting them
    // again.
    auto setLit = [&](const GlProgram& program, const LitUniforms& u) {
        program.use();
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform1f(u.normalOffset, texelWorld * 1.5f);
        glUniform1i(u.texture, 0);
        glUniform1i(u.shadowMap, 1);
        glUniform3fv(u.toLight, 1, glm::value_ptr(toLight));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
        glUniform1f(u.shadowStrength, std::clamp(light.shadowStrength, 0.0f, 1.0f));
        glUniform1i(u.shadowsOn, shadows ? 1 : 0);
        glUniform3fv(u.ambientSky, 1, glm::value_ptr(env.ambientSky));
        glUniform3fv(u.ambientGround, 1, glm::value_ptr(env.ambientGround));
        glUniform3fv(u.cameraPos, 1, glm::value_ptr(view.position));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(env.fogColor));
        glUniform3f(u.fog, env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? d.shadowTexture : 0);
    // Sampler 0 lets the shadow texture's own comparison settings apply.
    glBindSampler(1, 0);

    // Opaque meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Also the state that drawBatches() expects on entry.
    glFrontFace(GL_CW);
    for (int t = 0; t < 2; ++t) {
        setLit(d.meshProgram[t], d.meshU[t]);
        setLit(d.decalProgram[t], d.decalU[t]);
        if (!lists.skinned.empty())
            setLit(d.skinnedProgram[t], d.skinnedU[t]);
    }
    d.drawBatches(q.opaque(), true);
    if (!lists.skinned.empty())
        d.drawSkinned(lists.skinned, true);

    // The sky after the opaque meshes, at the far plane behind everything: only the pixels that show it are shaded.
    if (view.clear == ClearMode::Sky) {
        glEnable(GL_DEPTH_TEST);
        // The cleared depth is 1, the same as the far plane, so "less or equal" lets the sky
        // through where no mesh was drawn; "less" would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        d.skyProgram.use();
        // Lets the shader get from a point on the screen back to a direction in the world.
        const glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(d.skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(d.skyTop, 1, glm::value_ptr(env.skyTop));
        glUniform3fv(d.skyHorizon, 1, glm::value_ptr(env.skyHorizon));
        glUniform3fv(d.skyGround, 1, glm::value_ptr(env.skyGround));
        glBindVertexArray(d.emptyVao);
        // Three vertices without buffers: a single triangle covers the view.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++d.stats.drawCalls;
    }


    // Decals: blended over the ground, no depth writes, pulled towards the camera against z-fighting.
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target's opacity is not worn down: source alpha 0.5
    // over an opaque pixel gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Stays off through the blended meshes as well, so that transparent surfaces do not hide each
    // other by depth; it is switched on again at the end.
    glDepthMask(GL_FALSE);
    if (!q.decalRuns().empty()) {
        // A decal is a flat quad, so without culling it shows from both sides.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
        glBindVertexArray(d.decalVao);
        // Uploaded once for all runs. The pointer calls in the loop need this buffer still bound
        // to GL_ARRAY_BUFFER.
        d.stream(d.decalBuffer, GL_ARRAY_BUFFER, q.decalInstances().data(),
                 q.decalInstances().size() * sizeof(DecalInstance));
        for (const RenderQueue::DecalRun& run : q.decalRuns()) {
            const int variant = run.texture != 0 ? 1 : 0;
            d.decalProgram[variant].use();
            glUniform4fv(d.decalU[variant].uvTransform, 1, glm::value_ptr(run.uvTransform));
            if (variant)
                d.bindMaterialTexture(run.texture);
            // Moves the attributes to the run's first instance, as drawBatches() does for meshes.
            const uintptr_t base = static_cast<uintptr_t>(run.first) * sizeof(DecalInstance);
            for (GLuint a = 0; a < 5; ++a)
                glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(DecalInstance),
                                      reinterpret_cast<void*>(base + 16 * a));
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, run.count);
            ++d.stats.drawCalls;
            d.stats.instances += run.count;
            d.stats.triangles += 2LL * run.count;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Blended meshes, back to front.
    if (!q.blended().empty()) {
        glEnable(GL_CULL_FACE);
        d.drawBatches(q.blended(), true);
    }
    // Leaves depth writes on and the scissor test off, so that later clears and blits reach the
    // whole target.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glViewport(0, 0, targetW, targetH);
}

// Returns the frame as tightly packed RGB, top row first. It resolves a scaled scene first, so
// views drawn after it in the same frame go to the frame at full size.
void Renderer::readPixels(std::vector<uint8_t>& rgb) const {
    Impl& d = *impl_;
    d.resolveScene();
    d.clearScreenColor();
    std::vector<uint8_t> rgba(static_cast<size_t>(d.width) * d.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read as RGBA, a combination that ES guarantees for ordinary colour buffers; alpha is dropped
    // below.
    glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    rgb.resize(static_cast<size_t>(d.width) * d.height * 3);
    for (int y = 0; y < d.height; ++y) {
        // GL delivers the bottom row first, so the rows are reversed: with a height of 4, output
        // row 0 comes from row 3.
        const uint8_t* src = rgba.data() + static_cast<size_t>(d.height - 1 - y) * d.width * 4;
        uint8_t* dst = rgb.data() + static_cast<size_t>(y) * d.width * 3;
        for (int x = 0; x < d.width; ++x) {
            dst[3 * x] = src[4 * x];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
    }
}

// ---- Screen drawing -------------------------------------------------------------------------------------------

void Renderer::Impl::beginScreenQuad(TextureId id) {
    if (!screenRuns.empty() && screenRuns.back().texture == id)
        return;
    if (!screenRuns.empty())
        screenRuns.back().indexCount = screenIndices.size() - screenRuns.back().firstIndex;
    screenRuns.push_back({id, screenIndices.size(), 0});
}

// Draws the collected runs and empties the lists for the next call. The last run is still open at
// this point, so its length is set first.
void Renderer::Impl::flushScreen(bool topLeft) {
    if (!screenRuns.empty())
        screenRuns.back().indexCount = screenIndices.size() - screenRuns.back().firstIndex;
    if (screenIndices.empty()) {
        screenRuns.clear();
        return;
    }
    screenProgram.use();
    glUniform2f(screenSize, static_cast<float>(width), static_cast<float>(height));
    glUniform1f(screenFlip, topLeft ? 1.0f : 0.0f);
    // Bound before the uploads, since filling the index buffer binds it to whichever vertex array
    // is current.
    glBindVertexArray(screenVao);
    stream(screenVbo, GL_ARRAY_BUFFER, screenVertices.data(), screenVertices.size() * sizeof(QuadVertex));
    stream(screenIbo, GL_ELEMENT_ARRAY_BUFFER, screenIndices.data(), screenIndices.size() * sizeof(uint32_t));
    for (ScreenRun& run : screenRuns) {
        if (run.indexCount == 0)
            continue;
        // Looked up before unit 0 is selected, for the same reason as in bindMaterialTexture().
        const TextureCache::Bound t = textures.get(run.texture); // may upload through its own unit
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t.name);
        glBindSampler(0, t.linear ? samplerClamp : samplerClampNearest);
        // The offset into the index buffer is in bytes, so the run's first index is multiplied by
        // four.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.firstIndex * sizeof(uint32_t)));
        ++stats.drawCalls;
    }
    stats.triangles += static_cast<long long>(screenIndices.size() / 3);
    screenVertices.clear();
    screenIndices.clear();
    screenRuns.clear();
}

namespace {
// Red goes into the lowest byte and alpha into the highest; values outside 0 to 1 are clamped. (1,
// 0.5, 0, 1) gives 255, 128, 0, 255, that is 0xFF0080FF.
uint32_t packColor(const glm::vec4& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}
} // namespace

// Draws quads in list order, later ones on top, with the origin at the bottom left. Invisible,
// empty and zero-sweep quads are left out. Geometry for the whole list is collected first and
// drawn in one flush at the end.
void Renderer::drawQuads(const std::vector<Quad>& quads) {
    Impl& d = *impl_;
    if (quads.empty())
        return;
    d.resolveScene();
    d.clearScreenColor();
    glViewport(0, 0, d.width, d.height);
    // Neither depth nor facing matters here: list order decides what is on top, and quads of
    // negative size or fans swept backwards wind the other way.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    d.screenVertices.clear();
    d.screenIndices.clear();
    d.screenRuns.clear();
    for (const Quad& q : quads) {
        if (q.color.a <= 0.0f || q.size.x == 0.0f || q.size.y == 0.0f)
            continue;
        const bool whole = std::abs(q.fillSweepDegrees) >= 360.0f;
        if (!whole && q.fillSweepDegrees == 0.0f)
            continue;
        d.beginScreenQuad(q.texture);
        const int slot = 0;
        // The quad's frame: corners relative to the pivot, turned counter-clockwise by the angle, then placed
        // at the position. Points are given in the unit square (−1 … 1 on both axes) of the quad's rectangle.
        const float a = glm::radians(q.angleDegrees);
        const float cs = std::cos(a), sn = std::sin(a);
        // The pivot is a fraction of the size. For a size of 100 × 40, pivot (0.5, 0.5) gives
        // corners from (−50, −20) to (50, 20), and pivot (0, 0) gives (0, 0) to (100, 40).
        const glm::vec2 lo = -q.pivot * q.size, hi = (glm::vec2(1.0f) - q.pivot) * q.size;
        const glm::vec2 centre = 0.5f * (lo + hi), half = 0.5f * (hi - lo);
        const uint32_t color = packColor(q.color);
        auto vertex = [&](glm::vec2 unit) {
            const glm::vec2 local = centre + unit * half;
            const glm::vec2 p = q.position + glm::vec2(cs * local.x - sn * local.y, sn * local.x + cs * local.y);
            // Maps −1 … 1 to 0 … 1, then blends between the two corners held in uv.xy and uv.zw,
            // so a partly filled quad shows the matching part of its picture.
            const glm::vec2 t = 0.5f * (unit + glm::vec2(1.0f));
            const glm::vec2 uv(q.uv.x + (q.uv.z - q.uv.x) * t.x, q.uv.y + (q.uv.w - q.uv.y) * t.y);
            d.screenVertices.push_back({{p, uv, color}, static_cast<float>(slot)});
        };
        // Indices count from the quad's first vertex in the shared list.
        const uint32_t base = static_cast<uint32_t>(d.screenVertices.size());
        if (whole) {
            vertex({-1, -1});
            vertex({1, -1});
            vertex({1, 1});
            vertex({-1, 1});
            d.screenIndices.insert(d.screenIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            continue;
        }
        // Radial fill: a fan from the centre along the rectangle's edge, from the start angle through every
        // corner the sector passes to the end angle. Angles are taken in the unit square, so a quarter of the
        // sweep always reaches the next corner's axis whatever the rectangle's proportions.
        auto edgePoint = [](float degrees) {
            const float r = glm::radians(degrees);
            const glm::vec2 dir(std::cos(r), std::sin(r));
            // Stretches the direction until its longer component is 1, which puts it on the
            // square's edge: 45 degrees gives (1, 1), 30 degrees about (1, 0.577).
            return dir / std::max(std::abs(dir.x), std::abs(dir.y));
        };
        const float start = q.fillStartDegrees, sweep = q.fillSweepDegrees;
        const float sign = sweep > 0.0f ? 1.0f : -1.0f;
        vertex({0, 0});
        vertex(edgePoint(start));
        // Corners lie at 45 + 90k degrees; walk those strictly inside the sweep, in its direction.
        const float firstCorner = sign > 0.0f ? std::floor((start - 45.0f) / 90.0f) * 90.0f + 135.0f
                                              : std::ceil((start - 45.0f) / 90.0f) * 90.0f - 45.0f;
        // Starting at 90 with a sweep of −180, this adds the corners at 45 and −45; −135 would be
        // 225 degrees away and ends the loop.
        for (float c = firstCorner; sign * (c - start) < std::abs(sweep); c += sign * 90.0f)
            if (sign * (c - start) > 0.0f)
                vertex(edgePoint(c));
        vertex(edgePoint(start + sweep));
        const uint32_t n = static_cast<uint32_t>(d.screenVertices.size()) - base;
        // n vertices including the centre make n − 2 triangles: that example has centre, start,
        // two corners and end, so 5 vertices and 3 triangles.
        for (uint32_t i = 1; i + 1 < n; ++i)
            d.screenIndices.insert(d.screenIndices.end(), {base, base + i, base + i + 1});
    }
    d.flushScreen(false);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws one caller-made triangle list at once, over what is already in the frame. A scissor with
// zero or negative width or height means no clipping. The box goes to GL unchanged, so it counts
// from the bottom left even when topLeftOrigin is set for the vertices.
void Renderer::drawTriangles2D(const Vertex2D* vertices, int vertexCount, const uint32_t* indices, int indexCount,
                               TextureId texture, bool topLeftOrigin, glm::ivec4 scissor) {
    Impl& d = *impl_;
    if (vertexCount <= 0 || indexCount <= 0)
        return;
    d.resolveScene();
    d.clearScreenColor();
    glViewport(0, 0, d.width, d.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (scissor.z > 0 && scissor.w > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor.x, scissor.y, scissor.z, scissor.w);
    }
    d.screenProgram.use();
    glUniform2f(d.screenSize, static_cast<float>(d.width), static_cast<float>(d.height));
    glUniform1f(d.screenFlip, topLeftOrigin ? 1.0f : 0.0f);
    const TextureCache::Bound t = d.textures.get(texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glBindSampler(0, t.linear ? d.samplerClamp : d.samplerClampNearest);
    // Bound before the index upload below, so that the index buffer binding lands in this vertex
    // array.
    glBindVertexArray(d.trianglesVao);
    // This layout has no slot array, so attribute 3 takes a constant. That constant belongs to the
    // context and not to the vertex array, so it is set on each call.
    glVertexAttrib1f(3, 0.0f);
    d.stream(d.screenVbo, GL_ARRAY_BUFFER, vertices, static_cast<size_t>(vertexCount) * sizeof(Vertex2D));
    d.stream(d.screenIbo, GL_ELEMENT_ARRAY_BUFFER, indices, static_cast<size_t>(indexCount) * sizeof(uint32_t));
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    ++d.stats.drawCalls;
    d.stats.triangles += indexCount / 3;
    // Switched off even if it was not used here, so that a clipped list does not clip the drawing
    // after it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace sl
