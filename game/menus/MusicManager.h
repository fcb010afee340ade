#pragma once
// The music switch that takes effect: "music" 1 plays every sound at full volume, 0 silences the game (the global
// volume is set every frame, so every scene follows at once). Seeds "music" = 1 when absent.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class MusicManager : public sl::Component {
public:
    sl::Ref<sl::SceneObject> music_on;  // shown while music is on
    sl::Ref<sl::SceneObject> music_off; // the "off" marker; not touched by code

    void onCreate() override;
    void onFrame() override;
    void setMusic(int num); // bound to the two buttons with 1 and 0
};

// The settings screen's toggle: shows one half, stores "Music" (a key nothing reads).
class MusicSettingsScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> musicOn, musicOFF;

    void MusicClicked_ON();
    void MusicClicked_OFF();
};

// The background-music object: the first one survives every scene load; later copies remove themselves.
class musicScript : public sl::Component {
public:
    static sl::Ref<musicScript> instance;
    static musicScript* Instance() { return instance.get(); }

    void onCreate() override;
    void onDestroy() override;
};

// Shows or hides a scene object from a button (opening and closing panels that no Part's component drives).
class PanelSwitch : public sl::Component {
public:
    void Show(sl::SceneObject* panel);
    void Hide(sl::SceneObject* panel);
};

void registerMusicTypes(sl::TypeRegistry& registry);

} // namespace game
