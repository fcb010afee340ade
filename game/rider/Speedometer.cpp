/*
 * Draws a speed dial and a rev counter with turning needles over the game picture. Each physics
 * step copies the bicycle class's shared speed and engine revs into fields, and onDraw turns those
 * into needle angles and places the quads. Pictures are loaded on first use and kept in one slot
 * each. The dial ranges come from the fields, which a routine replaces one frame after start when
 * the scene holds a "rigid_bike".
 */
#include "game/rider/Speedometer.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/ImmediateLayer.h"
#include "engine/render/TextureFiles.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/twowheel/pro_bike5Bike.h"

namespace game {

namespace {
// Maps a value linearly onto the arc from stop to top, clamped so the needle never leaves it. With
// 135, 405 and a top of 200, a value of 100 gives 270, the middle of the sweep; a top value of 0
// rests the needle at stop.
float needle(float stop, float top, float value, float topValue) {
    const float t = topValue != 0.0f ? std::clamp(value / topValue, 0.0f, 1.0f) : 0.0f;
    return stop + (top - stop) * t;
}
} // namespace

void Speedometer::onStart() {
    linkToBike = object().findComponentInParent<pro_bike5Bike>();
    findCurrentBike();
}

void Speedometer::findCurrentBike() {
    // Without an object of this name the ranges keep the values they were given.
    if (runtime().scenes().find("rigid_bike"))
        startRoutine(SetSpeedometerSettings("sport"));
}

// The string is taken by value because the routine resumes a frame later, when the caller's
// temporary is gone.
sl::Routine Speedometer::SetSpeedometerSettings(std::string par) {
    // The dashboard settles a frame after the level has placed the vehicle.
    co_await sl::next_frame();
    if (par == "sport") {
        topSpeed = 200.0f;
        stopAngle = 135.0f; // lower left
        // Must stay 405 and not the equivalent 45: needle() interpolates between the plain
        // numbers, and 135 to 45 would sweep backwards through the bottom.
        topSpeedAngle = 405.0f; // lower right, through the top
        topRPM = 10000.0f;
        stopRPMAngle = 135.0f;
        topRPMAngle = 405.0f;
    }
}

void Speedometer::onPhysicsStep() {
    // Both values belong to the class, not to one bike, so no reference to a particular vehicle is
    // needed here.
    speed = pro_bike5Bike::bikeSpeed;
    RPM = pro_bike5Bike::EngineRPM;
}

float Speedometer::speedNeedleAngle() const { return needle(stopAngle, topSpeedAngle, speed, topSpeed); }
float Speedometer::rpmNeedleAngle() const { return needle(stopRPMAngle, topRPMAngle, RPM, topRPM); }

const Speedometer::Picture& Speedometer::picture(Picture& slot, const std::string& path) {
    if (slot.path == path)
        return slot;
    // The path is stored before loading, so a picture that fails is logged once and not tried
    // again at every draw. A different path replaces the slot and loads anew; an empty one leaves
    // id 0, which onDraw skips.
    slot = Picture{path, 0, 0.0f, 0.0f};
    if (path.empty())
        return slot;
    auto id = sl::loadTexture(path);
    if (!id) {
        SL_LOG_ERROR("game", "Speedometer on '" << object().path() << "': " << id.error());
        return slot;
    }
    slot.id = *id;
    if (const sl::TextureData* t = sl::TextureStore::instance().get(*id)) {
        slot.width = static_cast<float>(t->width);
        slot.height = static_cast<float>(t->height);
    }
    return slot;
}

void Speedometer::onDraw() {
    const sl::Input& in = runtime().input();
    const float W = static_cast<float>(in.screenWidth());
    const float H = static_cast<float>(in.screenHeight());
    // Picture sizes follow the screen height: with a reference of 1080, a screen 540 pixels high
    // gives 0.5. A reference of 0 or less turns scaling off.
    const float ui = referenceHeight > 0.0f ? H / referenceHeight : 1.0f;
    const float lift = in.touchScreen() ? touchLift * H : 0.0f; // pixels up, clear of the on-screen stick
    sl::ImmediateLayer& layer = sl::ImmediateLayer::instance();
    const Picture& needlePic = picture(arrow_, dashboardArrow);
    const sl::TextureId arrow = needlePic.id;
    const float arrowW = needlePic.width * ui, arrowH = needlePic.height * ui;

    // A quad given by its top-left corner in top-down screen pixels, turned clockwise about `pivot`.
    auto draw = [&](sl::TextureId tex, glm::vec2 topLeft, glm::vec2 size, glm::vec2 pivot, float clockwise) {
        // The pivot becomes a fraction of the quad, measured from its bottom-left. For a corner at
        // (100, 50), size 200 by 100 and pivot (200, 75), that is (0.5, 0.75).
        sl::Quad q;
        q.texture = tex;
        q.size = size;
        // The layer's origin is bottom-left and its angles counter-clockwise.
        q.pivot = {(pivot.x - topLeft.x) / size.x, 1.0f - (pivot.y - topLeft.y) / size.y};
        // Places the pivot point, not the corner, so the quad turns around a fixed spot on the
        // screen.
        q.position = {pivot.x, H - pivot.y};
        q.angleDegrees = -clockwise;
        layer.drawQuad(q);
    };

    const Picture& dial = picture(face_, GUIDashboard);
    if (const sl::TextureId face = dial.id) {
        const float dw = dial.width, dh = dial.height;
        const glm::vec2 size{std::floor(dw * ui / 2.0f), std::floor(dh * ui / 2.0f)};
        const glm::vec2 at{0.85f * W, 0.8f * H - lift};
        draw(face, at, size, at + size * 0.5f, 0.0f);
        // The dial is drawn at half its picture size, so a quarter of the picture is its centre:
        // 400 pixels at scale 1 give a dial of 200 and an offset of 100.
        const glm::vec2 p = at + glm::vec2(std::floor(dw * ui / 4.0f), std::floor(dh * ui / 4.0f));
        const glm::vec2 needleSize{std::floor(arrowW / 2.0f), std::floor(arrowH / 2.0f)};
        // The needle's left edge sits on the pivot and a quarter of the arrow's height centres it
        // vertically, so at angle 0 it points right. A missing arrow picture still leaves the dial
        // drawn.
        if (arrow)
            draw(arrow, {p.x, p.y - std::floor(arrowH / 4.0f)}, needleSize, p, speedNeedleAngle());
    }
    const Picture& rpmDial = picture(chrono_, chronoTex);
    if (const sl::TextureId face = rpmDial.id) {
        const float cw = rpmDial.width, ch = rpmDial.height;
        // This dial is drawn at two thirds of its picture, so its centre and the needle's half
        // height are one third: 300 pixels give a dial of 200 and an offset of 100.
        const glm::vec2 size{cw * ui / 1.5f, ch * ui / 1.5f};
        const glm::vec2 at{0.7f * W, 0.7f * H - lift};
        draw(face, at, size, at + size * 0.5f, 0.0f);
        const glm::vec2 q = at + glm::vec2(std::floor(cw * ui / 3.0f), std::floor(ch * ui / 3.0f));
        if (arrow)
            draw(arrow, {q.x, q.y - std::floor(arrowH / 3.0f)}, {arrowW / 1.5f, arrowH / 1.5f}, q, rpmNeedleAngle());
    }
}

void registerSpeedometer(sl::TypeRegistry& r) {
    // The fields speed and RPM are registered as well, but onPhysicsStep overwrites whatever is
    // set there.
    r.component<Speedometer>("Speedometer")
        .field("GUIDashboard", &Speedometer::GUIDashboard, "picture path")
        .field("dashboardArrow", &Speedometer::dashboardArrow, "picture path")
        .field("topSpeed", &Speedometer::topSpeed, "km/h")
        .field("stopAngle", &Speedometer::stopAngle, "degrees")
        .field("topSpeedAngle", &Speedometer::topSpeedAngle, "degrees")
        .field("speed", &Speedometer::speed, "km/h")
        .field("chronoTex", &Speedometer::chronoTex, "picture path")
        .field("topRPM", &Speedometer::topRPM, "rpm")
        .field("stopRPMAngle", &Speedometer::stopRPMAngle, "degrees")
        .field("topRPMAngle", &Speedometer::topRPMAngle, "degrees")
        .field("RPM", &Speedometer::RPM, "rpm")
        .field("linkToBike", &Speedometer::linkToBike)
        .field("referenceHeight", &Speedometer::referenceHeight, "pixels")
        .field("touchLift", &Speedometer::touchLift, "fraction of the screen height");
}

} // namespace game
