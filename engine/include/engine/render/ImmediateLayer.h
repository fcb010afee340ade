#pragma once
// The immediate-mode layer: textured quads in screen pixels (origin bottom-left), each turned about its pivot,
// recorded during the drawing phase and drawn after the 3D scene, before the UI. Works without a GPU: the
// quads are only recorded, and a renderer that exists draws them.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/TextureStore.h"

namespace sl {


struct Quad {
    glm::vec2 position{0.0f};      // screen pixels of the pivot point
    glm::vec2 size{0.0f};          // pixels
    glm::vec2 pivot{0.5f};         // 0 ... 1 within the quad; the quad turns about it
    float angleDegrees = 0.0f;     // counter-clockwise on screen
    glm::vec4 color{1.0f};         // multiplies the texture (RGBA, 0 ... 1)
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f}; // u0, v0, u1, v1
    TextureId texture = 0;
    // Radial fill (a pie-shaped part of the quad about the centre of its rectangle, for dials and cooldown
    // rings): the drawn sector starts at `fillStartDegrees`, counter-clockwise from the quad's own +x axis,
    // and sweeps `fillSweepDegrees` (positive counter-clockwise, negative clockwise). A sweep of 360 or more
    // either way draws the whole quad; 0 draws nothing.
    float fillStartDegrees = 0.0f;
    float fillSweepDegrees = 360.0f;
};

class ImmediateLayer {
public:
    void drawQuad(const Quad& quad) { quads_.push_back(quad); }
    const std::vector<Quad>& quads() const { return quads_; }
    void clear() { quads_.clear(); } // keeps the capacity: no allocation per frame in steady state

    static ImmediateLayer& instance() {
        static ImmediateLayer layer;
        return layer;
    }

private:
    std::vector<Quad> quads_;
};

} // namespace sl
