/*
 * Two of these components wait for the frame in which their key goes down, and the third turns its
 * object a little every frame. registerDemoTypes enters them in the type registry under their
 * names.
 */
#include "DemoComponents.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"

namespace app {

void KeySound::onFrame() {
    if (!runtime().input().keyDown(key))
        return;
    sl::AudioSource* source = object().findComponent<sl::AudioSource>();
    if (!source) {
        SL_LOG_WARN("app", "KeySound on '" << object().path() << "' has no AudioSource beside it");
        return;
    }
    auto c = sl::AudioSystem::get().clip(clip);
    if (c)
        source->playOnce(*c, volume);
}

// Scaling by the frame time keeps the speed independent of the frame rate: 30 degrees per second
// over 1/60 s is a turn of 0.5 degrees.
void DemoSpin::onFrame() { transform().rotateLocal({0.0f, degreesPerSecond * time().delta(), 0.0f}); }

void RideLauncher::onFrame() {
    if (runtime().input().keyDown(key))
        Ride();
}

void RideLauncher::Ride() {
    // Stored before the load is asked for, so the new scene can already read it.
    runtime().store().setInt("SelectedCar", vehicle);
    runtime().scenes().loadScene(scene);
}

void registerDemoTypes(sl::TypeRegistry& r) {
    // The three types are registered together, so finding one means a repeated call has nothing to
    // do.
    if (r.find("KeySound"))
        return;
    r.component<KeySound>("KeySound")
        .field("key", &KeySound::key, "engine key code")
        .field("clip", &KeySound::clip, "clip name")
        .field("volume", &KeySound::volume, "0 ... 1");
    r.component<DemoSpin>("DemoSpin").field("degreesPerSecond", &DemoSpin::degreesPerSecond, "degrees per second");
    r.component<RideLauncher>("RideLauncher")
        .field("key", &RideLauncher::key, "engine key code")
        .field("vehicle", &RideLauncher::vehicle, "vehicle number 1 ... 10")
        .field("scene", &RideLauncher::scene)
        .method("Ride", &RideLauncher::Ride);
}

} // namespace app
