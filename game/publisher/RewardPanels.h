#pragma once
// The publisher's reward pop-ups: one controller for the app with a portrait and a landscape canvas, each with
// a backdrop ("RewardPanel") and named panels that pop in; a panel's close button appears only after a few
// seconds of real time.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class RewardCanvas;

class RewardController : public sl::Component {
public:
    bool isPortrait = true;
    bool isShowAni = true;    // panels pop in (else they just appear)
    bool isDelayShows = true; // close buttons wait for the panel's delay
    bool isReward = false;    // a rewarded video was available when the controller started
    sl::Ref<RewardCanvas> currentCanvas;

    static sl::Ref<RewardController> Instance;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void ChangeThePanelState(int state, const std::string& rewardPanel);
};

class RewardCanvas : public sl::Component {
public:
    std::vector<sl::Ref<sl::SceneObject>> rewardPanels;
    sl::Ref<sl::SceneObject> rewardPanel; // the backdrop, child "RewardPanel"

    void onStart() override;
    void ShowThisRewardPanel(std::string name);
    void OnCloseBtnClick(sl::SceneObject* panel);
    void OnGetRewardBtnClick(sl::SceneObject* panel);
    void OnDoubleRewardBtnClick(sl::SceneObject* panel);
};

class RewardPanel : public sl::Component {
public:
    int panelState = 1;         // state reported when the panel closes
    bool isChangeState = true;
    sl::Ref<sl::SceneObject> closeBtn; // child "CloseBtn" when unset
    float delayTime = 3.0f;     // s of real time before the close button shows

    static constexpr float kPopSeconds = 0.25f; // real time of a pop-in

    void onEnable() override;

private:
    sl::Routine revealClose();
};

// Grows an element from 0 to full size with a little overshoot over `seconds` of real time.
sl::Routine popIn(sl::SceneObject& object, float seconds);

void registerRewardPanels(sl::TypeRegistry& registry);

} // namespace game
