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
        {"bike_four_idle", true, bikeFourIdleLoop},
        {"bike_four_high", true, bikeFourHighLoop},
        {"bike_twin_idle", true, bikeTwinIdleLoop},
        {"bike_twin_high", true, bikeTwinHighLoop},
        {"bike_single_idle", true, bikeSingleIdleLoop},
        {"bike_single_high", true, bikeSingleHighLoop},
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
