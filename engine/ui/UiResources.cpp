/*
 * Finds a UI animation by exact path in a fixed table, whose entries pair the path with a function
 * that attaches the component to an object.
 */
#include "engine/ui/UiResources.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ButtonScaleAnimation.h"

namespace sl {

namespace {

// Reuses a component the object already has, so attaching twice doesn't add a second one.
Component& attachButtonScale(SceneObject& object) {
    if (ButtonScaleAnimation* existing = object.findComponent<ButtonScaleAnimation>())
        return *existing;
    return object.addComponent<ButtonScaleAnimation>();
}

constexpr UiAnimationResource kAnimations[] = {
    {"My/Animations/Controller/ButtonScale", &attachButtonScale},
};

} // namespace

const UiAnimationResource* findUiAnimation(std::string_view path) {
    for (const UiAnimationResource& r : kAnimations)
        if (path == r.path)
            return &r;
    return nullptr;
}

} // namespace sl
