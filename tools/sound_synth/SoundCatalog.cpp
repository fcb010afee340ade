/*
 * Ties each clip's resource name to the function that generates it and a flag saying whether it is
 * made to loop. The table holds plain function pointers, so building or reading it renders
 * nothing: the synthesis runs when a caller invokes an entry's make. The flag only describes the
 * clip and changes no samples, so it has to agree with how the generator ends its sound.
 */
#include "SoundCatalog.h"

#include "CarSounds.h"
#include "EffectSounds.h"
#include "EngineSounds.h"
#include "JingleSounds.h"
#include "MenuMusic.h"

namespace sl::synth {

const std::vector<CatalogEntry>& soundCatalog() {
    // Built once, on the first call, and kept until the program exits, so the returned reference
    // stays valid.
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
        {"car_engine_four", true, carEngineFourLoop},
        {"car_engine_six", true, carEngineSixLoop},
        {"car_engine_eight", true, carEngineEightLoop},
        {"car_engine_diesel", true, carEngineDieselLoop},
        {"car_turbo", true, carTurboLoop},
        {"car_transmission", true, carTransmissionLoop},
        {"car_offroad", true, carOffroadLoop},
        {"car_scrape_hard", true, carScrapeHardLoop},
        {"car_scrape_soft", true, carScrapeSoftLoop},
        {"car_wind", true, carWindLoop},
        {"car_impact_hard", false, carImpactHard},
        {"car_impact_soft", false, carImpactSoft},
        {"car_bump", false, carBump},
        {"car_scratch", false, carScratch},
    };
    return entries;
}

} // namespace sl::synth
