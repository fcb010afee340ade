/*
 * Picks the startup path from the store channel and writes the matching language to the store.
 * onCreate reads the channel from the Constant bridge, while SetLaunchLanguage gets it from the
 * runtime and so needs no bridge or scene component.
 */
#include "game/menus/Health.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameKeys.h"
#include "game/localization/LocalizationManager.h"
#include "game/menus/MenuUtil.h"
#include "game/publisher/Constant.h"

namespace game {

void Health::Initialize(sl::Runtime& runtime) {
    // Without this test a launch that already begins in the notice scene would load it a second
    // time.
    if (runtime.scenes().activeSceneName() != scenes::health)
        runtime.scenes().loadScene(scenes::health);
}

void Health::onCreate() {
    Constant* c = Constant::instance.get();
    // A missing bridge counts as channel "none", which skips the notice.
    const std::string channel = c ? c->getChannel() : std::string("none");
    if (channel != "none" && channel != "overseas" && channel != "hwedu") {
        setShown(health, true);
        invoke("DownHealth", 3.0f);
    } else {
        setShown(health, false);
        // The scene change waits for the end of the frame, so the language below is still stored
        // before the main menu loads.
        DownHealth();
    }
    // Every launch: the channel decides the language, over what the player chose last time.
    store().setString(keys::lang, LocalizationManager::languageForChannel(channel));
}

void Health::SetLaunchLanguage(sl::Runtime& runtime) {
    const std::string channel = Constant::launchChannel(runtime);
    const char* language = LocalizationManager::languageForChannel(channel);
    // The store is written first, so the language is kept even when no manager exists yet; one
    // created later is not forced into being here.
    runtime.store().setString(keys::lang, language);
    // A manager made before the launch (by a test, or an embedder) follows at once.
    if (LocalizationManager* m = LocalizationManager::existingInstance())
        m->setLang(language);
    SL_LOG_INFO("localization",
                "store channel \"" << channel << "\": the language is \"" << language << "\"");
}

void Health::DownHealth() { runtime().scenes().loadScene(scenes::MainMenu); }

void registerHealth(sl::TypeRegistry& r) {
    r.component<Health>("Health").field("health", &Health::health).method("DownHealth", &Health::DownHealth);
}

} // namespace game
