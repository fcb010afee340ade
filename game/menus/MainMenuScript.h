#pragma once
// The main menu: play (to level selection after the loading overlay), rate, more games, privacy, free cash and
// exit with its dialog. Opening it marks "g", paces the rate prompt ("RateCont") and reports state 1.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class MainMenuScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> ExitDialouge, RateDialouge, Loading, MainmenuButtons, PrivacyDial;

    // The rate counter's next value: r = "AlreadyRated", c = "RateCont".
    static int nextRateCount(int alreadyRated, int rateCount);

    void onCreate() override;

    void PlayClicked();
    void LoadLevelFun();
    void LikeClicked();
    void MoreApps_Clicked();
    void privacyLink();
    void MoreCashClicked();
    void ShowRewardedAd_ForCash();
    void ShowExitdialouge();
    void CancleExit();
    void ConfirmExit();
};

void registerMainMenuScript(sl::TypeRegistry& registry);

} // namespace game
