#include "SoundCatalog.h"

#include "EffectSounds.h"
#include "EngineSounds.h"
#include "JingleSounds.h"
#include "MenuMusic.h"

namespace sl::synth {

const std::vector<CatalogEntry>& soundCatalog() {
    static const std::vector<CatalogEntry> entries = {
        {"engine_idle", true, engineIdleLoop},
        {"engine_high", true, engineHighLoop},
        {"engine_start", false, engineStart},
        {"gear_click", false, gearClick},
        {"tyre_skid", true, tyreSkid},
        {"checkpoint_chime", false, checkpointChime},
        {"win_jingle", false, winJingle},
        {"lose_sting", false, loseSting},
        {"button_click", false, buttonClick},
        {"menu_music", true, menuMusic},
    };
    return entries;
}

} // namespace sl::synth
