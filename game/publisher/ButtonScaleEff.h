#pragma once
// A button that pulses to draw the eye: while the game runs at normal speed its scale climbs by 0.01 every
// `scaleCD` seconds up to `scaleEndValue`, then falls back to `scaleStartValue`, and so on. A pause (time scale
// 0) ends the pulse until the object is shown again.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class ButtonScaleEff : public sl::Component {
public:
    float scaleStartValue = 1.0f; // smallest uniform scale
    float scaleEndValue = 1.4f;   // largest uniform scale
    float scaleCD = 0.015f;       // s of game time between changes of 0.01
    sl::Ref<sl::Component> animator; // the animation put on the object from the resource
    bool isAdd = true;            // growing

    static constexpr const char* kControllerPath = "My/Animations/Controller/ButtonScale";
    static constexpr float kStep = 0.01f;

    void onEnable() override;
    void onPhysicsStep() override;
    float scale() const;

private:
    sl::Routine pulse();
};

void registerButtonScaleEff(sl::TypeRegistry& registry);

} // namespace game
