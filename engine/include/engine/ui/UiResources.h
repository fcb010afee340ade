#pragma once
// UI resources found by path, as the game's components name them.
#include <string_view>

namespace sl {

class Component;
class SceneObject;

// An animation controller for UI elements.
struct UiAnimationResource {
    const char* path;
    // Puts the animation on the object (or returns the one already there).
    Component& (*attach)(SceneObject& object);
};

// "My/Animations/Controller/ButtonScale": a ButtonScaleAnimation. Null for an unknown path.
const UiAnimationResource* findUiAnimation(std::string_view path);

} // namespace sl
