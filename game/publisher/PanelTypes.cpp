/*
 * Runs the five registration functions of the publisher's panel components on one registry, so a
 * caller needs this single entry point and no panel header.
 */
#include "game/publisher/PanelTypes.h"

#include "game/publisher/ButtonMgr.h"
#include "game/publisher/ButtonScaleEff.h"
#include "game/publisher/HostPanels.h"
#include "game/publisher/LevelSelectBtn.h"
#include "game/publisher/RewardPanels.h"

namespace game {

void registerPanelTypes(sl::TypeRegistry& registry) {
    registerButtonMgr(registry);
    registerHostPanels(registry);
    registerRewardPanels(registry);
    registerButtonScaleEff(registry);
    registerLevelSelectBtn(registry);
}

} // namespace game
