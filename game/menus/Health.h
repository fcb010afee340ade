#pragma once
// The startup notice ("health"): on the store channels that require it, a notice shown for 3 s before the main
// menu; on the others the main menu at once. Every launch also sets the language from the channel.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class Runtime;
class TypeRegistry;
} // namespace sl

namespace game {

class Health : public sl::Component {
public:
    sl::Ref<sl::SceneObject> health; // the notice panel

    // The launch hook: the game always starts at the notice, whatever scene was loaded first.
    static void Initialize(sl::Runtime& runtime);
    // The launch's language, wherever the game starts: the store channel sets "lang" (English on the overseas
    // channel, Chinese on every other) over what the player chose last time; the choice holds until the next
    // launch. The notice applies it with its bridge's channel; a start in another scene (the desktop's
    // --scene) calls this before the scene loads.
    static void SetLaunchLanguage(sl::Runtime& runtime);

    void onCreate() override;
    void DownHealth(); // leaves the notice for the main menu
};

void registerHealth(sl::TypeRegistry& registry);

} // namespace game
