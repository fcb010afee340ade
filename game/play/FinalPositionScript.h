#pragma once
// On every vehicle: the finish zone. Three trigger volumes passed in order fill the bar "FillBar": dwelling
// in the first fills it to 0.3, the second raises it to 0.6, the third completes the level. Leaving the first
// or second point drains it. On completion the vehicle freezes, its finish view (child 2) replaces the main
// camera, the winner effect starts and 0.3 s later the level controller's completion sequence runs.
//
// Rates (per second of game time): fill 1 in the first point (capped at 0.3), 0.5 in the second and third;
// drain 0.7 while `isInParkingPos`. The fill amount is held within 0 ... 1.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
class Image;
} // namespace sl

namespace game {

class FinalPositionScript : public sl::Component {
public:
    sl::Ref<sl::Image> filledImage;     // the bar, found on "FillBar"
    bool isInParkingPos = false;        // the bar is draining
    sl::Ref<sl::SceneObject> firstGOB;  // the first finish point last stayed in
    sl::Ref<sl::SceneObject> secondGOB; // the second one
    sl::Ref<sl::SceneObject> MainCam;   // "MainCamera"
    sl::Ref<sl::SceneObject> Controls;  // "Controls"
    sl::Ref<sl::SceneObject> ad;        // "WinnerAudioEffect", deactivated at start
    bool gameEnd = false;               // the zone has completed the level

    void onStart() override;
    void onFrame() override;
    void onStayInTrigger(sl::Collider& other) override;
    void onLeaveTrigger(sl::Collider& other) override;

    void GameComplete(); // does nothing
    // Delayed step 0.3 s after completion: hides the controls and runs the completion sequence.
    void FinishGameComplete();

private:
    float fill() const;
    void setFill(float amount);
};

void registerFinalPositionScript(sl::TypeRegistry& registry);

} // namespace game
