/*
 * Applies the stored music setting to the global volume, handles the settings buttons, and keeps a
 * single music object alive between scenes. MusicManager polls the store every frame, so whoever
 * writes keys::music needs no reference to it.
 */
#include "game/menus/MusicManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/GameKeys.h"
#include "game/menus/MenuUtil.h"

namespace game {

void MusicManager::onCreate() {
    // The default is written only when the key is missing, so a stored 0 survives the next start.
    if (!store().hasKey(keys::music))
        store().setInt(keys::music, 1);
}

void MusicManager::onFrame() {
    const int m = store().getInt(keys::music);
    // Values other than 0 and 1 leave both volume and marker as they were.
    if (m == 1) {
        sl::AudioSystem::get().setGlobalVolume(1.0f);
        setShown(music_on, true);
    } else if (m == 0) {
        sl::AudioSystem::get().setGlobalVolume(0.0f);
        setShown(music_on, false);
    }
}

// Stores the number only; the volume follows when onFrame next reads it.
void MusicManager::setMusic(int num) { store().setInt(keys::music, num); }

void MusicSettingsScript::MusicClicked_ON() {
    setShown(musicOFF, true);
    setShown(musicOn, false);
    store().setInt(keys::Music, 1);
}

void MusicSettingsScript::MusicClicked_OFF() {
    setShown(musicOn, true);
    setShown(musicOFF, false);
    store().setInt(keys::Music, 0);
}

sl::Ref<musicScript> musicScript::instance;

void musicScript::onCreate() {
    // A scene loaded again brings its own copy, which removes itself here before it can replace
    // the surviving instance.
    if (instance && instance.get() != this) {
        scene().destroy(object());
        return;
    }
    instance = sl::Ref<musicScript>(this);
    runtime().scenes().keepAcrossLoads(object());
}

void musicScript::onDestroy() {
    // A duplicate being destroyed must not clear the reference to the survivor.
    if (instance.get() == this)
        instance.reset();
}

// A binding without a panel does nothing.
void PanelSwitch::Show(sl::SceneObject* panel) {
    if (panel)
        panel->setActive(true);
}

void PanelSwitch::Hide(sl::SceneObject* panel) {
    if (panel)
        panel->setActive(false);
}

void registerMusicTypes(sl::TypeRegistry& r) {
    r.component<MusicManager>("MusicManager")
        .field("music_on", &MusicManager::music_on)
        .field("music_off", &MusicManager::music_off)
        .method("setMusic", &MusicManager::setMusic);
    r.component<MusicSettingsScript>("MusicSettingsScript")
        .field("musicOn", &MusicSettingsScript::musicOn)
        .field("musicOFF", &MusicSettingsScript::musicOFF)
        .method("MusicClicked_ON", &MusicSettingsScript::MusicClicked_ON)
        .method("MusicClicked_OFF", &MusicSettingsScript::MusicClicked_OFF);
    r.component<musicScript>("musicScript");
    r.component<PanelSwitch>("PanelSwitch").method("Show", &PanelSwitch::Show).method("Hide", &PanelSwitch::Hide);
}

} // namespace game
