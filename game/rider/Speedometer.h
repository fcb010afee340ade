#pragma once
// The motorbike's dashboard, drawn in the immediate-mode layer over the 3D view: a speed dial and an RPM dial,
// each with the needle picture turned about the dial's centre by
//     angle = lerp(stopAngle, topAngle, clamp(value / topValue, 0, 1))   degrees, clockwise on screen
// The needle picture points right; the middle of its left edge sits on the pivot.
//
// Layout, in screen pixels from the top-left corner (W, H the screen size; sizes from the pictures' pixel
// sizes s = picture size × uiScale, halves, quarters and thirds in whole pixels):
//     speed dial  at (0.85 W, 0.80 H), size s / 2;   pivot = corner + dial size / 2 (s / 4)
//     RPM dial    at (0.70 W, 0.70 H), size s / 1.5; pivot = corner + dial size / 2 (s / 3)
// uiScale = H / referenceHeight, so the dials keep their share of the screen from a 720-line window to a
// 1440-line phone (the pictures are made for a 720-line screen). On a touch screen both dials move up by
// touchLift × H, clear of the right stick.
#include <string>

#include "engine/core/TextureStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class pro_bike5Bike;

class Speedometer : public sl::Component {
public:
    // Fields, in declaration order.
    std::string GUIDashboard;    // picture of the speed dial face
    std::string dashboardArrow;  // the needle, for both dials
    float topSpeed = 0.0f;       // km/h at full deflection
    float stopAngle = 0.0f;      // degrees at 0 km/h
    float topSpeedAngle = 0.0f;  // degrees at topSpeed
    float speed = 0.0f;          // km/h, copied from the chassis every physics step
    std::string chronoTex;       // picture of the RPM dial face
    float topRPM = 0.0f;         // rpm at full deflection
    float stopRPMAngle = 0.0f;   // degrees at 0 rpm
    float topRPMAngle = 0.0f;    // degrees at topRPM
    float RPM = 0.0f;            // rpm, copied from the chassis every physics step
    sl::Ref<pro_bike5Bike> linkToBike;

    float referenceHeight = 720.0f; // pixels: the screen height the pictures are drawn for
    // Fraction of the screen height the dials move up by while the on-screen controls show, so they sit
    // above the right thumb's stick instead of under it.
    float touchLift = 0.45f;

    void onStart() override;
    void onPhysicsStep() override;
    void onDraw() override;

    void findCurrentBike();
    // Sets the dial ranges for a kind of dashboard ("sport": 0 ... 200 km/h and 0 ... 10,000 rpm over 270°).
    sl::Routine SetSpeedometerSettings(std::string par);

    // Needle angles, degrees clockwise on screen from pointing right.
    float speedNeedleAngle() const;
    float rpmNeedleAngle() const;

private:
    struct Picture {
        std::string path; // what `id` was loaded from
        sl::TextureId id = 0;
        float width = 0.0f, height = 0.0f; // pixels
    };
    // The picture at `path`, loaded once per path (a bad path is logged once and draws nothing).
    const Picture& picture(Picture& slot, const std::string& path);
    Picture face_, arrow_, chrono_;
};

void registerSpeedometer(sl::TypeRegistry& registry);

} // namespace game
