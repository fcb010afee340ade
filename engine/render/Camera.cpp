/*
 * Keeps enabled cameras in a shared registry, picks the main one among them, and converts between
 * world positions and screen pixels. Both conversions build their matrices from the same viewSetup
 * and aspect ratio, so one undoes the other; a change to one has to be made in both.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "RenderRegistry.h"

namespace sl {

// The registry holds raw pointers, so the destructor removes the camera as well as onDisable.
Camera::~Camera() { registry::remove(RenderRegistry::instance().cameras, this); }
void Camera::onEnable() {
    static uint64_t serial = 0;
    // Enabling again takes a new number, so a camera switched off and on moves behind others of
    // equal order.
    enableSerial_ = ++serial;
    registry::add(RenderRegistry::instance().cameras, this);
}
void Camera::onDisable() { registry::remove(RenderRegistry::instance().cameras, this); }

Camera* Camera::main() {
    // Among several candidates the one that draws first (lowest order, then enabled first) wins.
    Camera* tagged = nullptr;
    Camera* named = nullptr;
    for (Camera* c : RenderRegistry::instance().cameras) {
        if (!c->isLive())
            continue;
        auto before = [](const Camera* a, const Camera* b) {
            // A null b means no candidate yet, so the first one is accepted. Order counts before
            // serial: order 0 with serial 5 beats order 1 with serial 2.
            return !b || a->order < b->order || (a->order == b->order && a->enableSerial_ < b->enableSerial_);
        };
        if (c->object().compareTag("MainCamera")) {
            if (before(c, tagged))
                tagged = c;
        } else if (c->object().name() == "MainCamera" && before(c, named)) {
            named = c;
        }
    }
    // A camera that merely has the name is used only when no live one carries the tag, whatever
    // their orders.
    return tagged ? tagged : named;
}

ViewSetup Camera::viewSetup() const {
    ViewSetup v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fovDegrees = fieldOfView;
    v.nearPlane = nearPlane;
    v.farPlane = farPlane;
    v.orthographic = orthographic;
    v.orthoHalfHeight = orthographicHalfHeight;
    v.viewport = viewport;
    v.clear = clearMode;
    v.clearColor = clearColor;
    return v;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, int screenWidth, int screenHeight) const {
    const ViewSetup v = viewSetup();
    // The viewport is in fractions of the screen: x and y are the corner, z and w the size. With
    // (0.5, 0, 0.5, 1) on 1920x1080, w is 960, and a point at the centre of the view lands at x =
    // 960 + 480 = 1440.
    const float w = viewport.z * screenWidth, h = viewport.w * screenHeight;
    const glm::mat4 view = Renderer::viewMatrix(v);
    const glm::vec4 eye = view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = Renderer::projectionMatrix(v, w / std::max(h, 1.0f)) * eye;
    // A point level with the eye in a perspective view has clip.w near 0; it is put at the centre
    // instead of dividing by zero.
    const glm::vec2 ndc = std::abs(clip.w) > 1e-12f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    return {viewport.x * screenWidth + (ndc.x * 0.5f + 0.5f) * w, viewport.y * screenHeight + (ndc.y * 0.5f + 0.5f) * h,
            eye.z};
}

void Camera::screenPointToRay(const glm::vec2& screen, int screenWidth, int screenHeight, glm::vec3& origin,
                              glm::vec3& direction) const {
    const ViewSetup v = viewSetup();
    const float w = viewport.z * screenWidth, h = viewport.w * screenHeight;
    const glm::mat4 inv =
        glm::inverse(Renderer::projectionMatrix(v, w / std::max(h, 1.0f)) * Renderer::viewMatrix(v));
    const glm::vec2 ndc((screen.x - viewport.x * screenWidth) / std::max(w, 1.0f) * 2.0f - 1.0f,
                        (screen.y - viewport.y * screenHeight) / std::max(h, 1.0f) * 2.0f - 1.0f);
    // Depths -1 and 1 are the ends of GL's clip range, so the ray starts on the near plane, not at
    // the camera's position.
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    origin = glm::vec3(nearPoint);
    direction = glm::normalize(glm::vec3(farPoint - nearPoint));
}

} // namespace sl
