/*
 * Decides whether a request to change the game state first shows a reward pop-up, and runs that
 * pop-up until it closes. The surviving RewardController picks the canvas for its orientation on
 * start, and ChangeThePanelState either opens a named panel there or reports the state to Constant
 * directly. A panel that opens starts its own close button delay, and closing it reports the state
 * stored on the panel. Animations and delays are routines on real time, so a changed time scale
 * does not affect them.
 */
#include "game/publisher/RewardPanels.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/AnchoredRect.h"
#include "game/publisher/Constant.h"

namespace game {

sl::Ref<RewardController> RewardController::Instance;

void RewardController::onCreate() {
    // One controller for the app: the copy in a scene that is loaded again removes itself instead of piling up
    // beside the first.
    if (Instance && Instance.get() != this) {
        scene().destroy(object());
        return;
    }
    Instance = sl::Ref<RewardController>(this);
    runtime().scenes().keepAcrossLoads(object());
}

void RewardController::onDestroy() {
    // A duplicate that removed itself in onCreate is destroyed as well; without this test it would
    // clear the reference to the surviving controller.
    if (Instance.get() == this)
        Instance.reset();
}

void RewardController::onStart() {
    sl::SceneObject* portrait = object().findChild("RewardCanvas_Portrait");
    sl::SceneObject* landscape = object().findChild("RewardCanvas_Landscape");
    if (portrait && landscape) {
        portrait->setActive(isPortrait);
        landscape->setActive(!isPortrait);
        currentCanvas = sl::Ref<RewardCanvas>((isPortrait ? portrait : landscape)->findComponent<RewardCanvas>());
    } else {
        SL_LOG_WARN("publisher", "未找到指定 Canvas ");
    }
    Constant* c = Constant::instance.get();
    // Read once, so a later change in what Constant answers does not reach isReward. Without a
    // Constant it is false.
    isReward = c && c->getReward();
}

void RewardController::ChangeThePanelState(int state, const std::string& rewardPanel) {
    Constant* c = Constant::instance.get();
    // A pop-up needs isReward false and a panel name, and state 1 on the "vivo" channel is
    // excluded. There, state 1 with a name goes straight to changeState, while state 2 with the
    // same name opens the panel.
    if (!isReward && !rewardPanel.empty() && !(state == 1 && c && c->getChannel() == "vivo")) {
        if (RewardCanvas* canvas = currentCanvas.get())
            canvas->ShowThisRewardPanel(rewardPanel);
        if (c)
            c->openNativeIcon(); // a host call only on the device outside test mode
        // The requested state is not reported on this path; OnCloseBtnClick later reports the
        // panel's own panelState instead.
        return;
    }
    if (c)
        c->changeState(state);
}

void RewardCanvas::onStart() {
    // A backdrop that is already assigned wins; the child is looked up by name only when the field
    // is empty.
    if (!rewardPanel)
        rewardPanel = sl::Ref<sl::SceneObject>(object().findChild("RewardPanel"));
    if (sl::SceneObject* backdrop = rewardPanel.get())
        backdrop->setActive(false);
    else
        SL_LOG_WARN("publisher", "未找到指定对象，无法初始化");
    for (auto& p : rewardPanels)
        if (sl::SceneObject* o = p.get())
            o->setActive(false);
}

void RewardCanvas::ShowThisRewardPanel(std::string name) {
    if (rewardPanels.empty()) {
        SL_LOG_WARN("publisher", "未找到指定对象，请添加后再试");
        return;
    }
    // The loop runs on after a match so that the other listed panels are hidden too. A name that
    // matches none hides them all and leaves the backdrop as it was.
    for (auto& p : rewardPanels) {
        sl::SceneObject* o = p.get();
        if (!o)
            continue;
        if (o->name() != name) {
            o->setActive(false);
            continue;
        }
        if (sl::SceneObject* backdrop = rewardPanel.get())
            backdrop->setActive(true);
        o->setActive(true);
        RewardController* rc = RewardController::Instance.get();
        // Without a controller the pop-in plays, in line with the default of isShowAni.
        if (!rc || rc->isShowAni)
            startRoutine(popIn(*o, RewardPanel::kPopSeconds));
    }
}

void RewardCanvas::OnCloseBtnClick(sl::SceneObject* panel) {
    if (!panel)
        return;
    panel->setActive(false);
    if (sl::SceneObject* backdrop = rewardPanel.get())
        backdrop->setActive(false);
    RewardPanel* rp = panel->findComponent<RewardPanel>();
    Constant* c = Constant::instance.get();
    // Only a panel that carries a RewardPanel with isChangeState set reports a state; others just
    // close.
    if (rp && rp->isChangeState && c)
        c->changeState(rp->panelState);
    // Counterpart of the openNativeIcon call in ChangeThePanelState, made whether or not a state
    // was reported.
    if (c)
        c->closeNativeIcon();
}

// Closes first, so the panel's state is reported before the video is requested. A null panel skips
// the closing but still requests the video.
void RewardCanvas::OnGetRewardBtnClick(sl::SceneObject* panel) {
    OnCloseBtnClick(panel);
    if (Constant* c = Constant::instance.get())
        c->openVideo([] { SL_LOG_INFO("publisher", "领取奖励"); });
}

void RewardCanvas::OnDoubleRewardBtnClick(sl::SceneObject* panel) {
    OnCloseBtnClick(panel);
    if (Constant* c = Constant::instance.get())
        c->openVideo([] { SL_LOG_INFO("publisher", "领取双倍奖励"); });
}

sl::Routine popIn(sl::SceneObject& object, float seconds) {
    sl::AnchoredRect* rt = object.findComponent<sl::AnchoredRect>();
    if (!rt)
        co_return;
    // The element can be destroyed between two frames, so the routine keeps a Ref and reads it
    // again after each wait instead of holding the raw pointer.
    sl::Ref<sl::AnchoredRect> ref(rt);
    const double start = sl::Runtime::current().time().unscaledTime;
    for (;;) {
        sl::AnchoredRect* r = ref.get();
        if (!r)
            co_return;
        const float t = static_cast<float>((sl::Runtime::current().time().unscaledTime - start) / seconds);
        // Frames rarely land exactly on t = 1, so the end is written as a plain 1 and no remainder
        // of the curve stays in the scale.
        if (t >= 1.0f) {
            r->animationScale = glm::vec2(1.0f);
            co_return;
        }
        // An ease-out with overshoot: s(t) = 1 + 2.7 (t - 1)^3 + 1.7 (t - 1)^2, 0 at t = 0, 1 at t = 1.
        const float u = t - 1.0f;
        // Halfway, u = -0.5 gives 1 - 0.3375 + 0.425 = 1.0875, already above full size. The peak
        // is about 1.10 near t = 0.58, after which the scale settles back to 1.
        r->animationScale = glm::vec2(1.0f + 2.7f * u * u * u + 1.7f * u * u);
        co_await sl::next_frame();
    }
}

// Tied to enabling rather than to start, so the close button's delay begins again when the panel
// is shown another time.
void RewardPanel::onEnable() {
    if (!closeBtn)
        closeBtn = sl::Ref<sl::SceneObject>(object().findChild("CloseBtn"));
    if (!closeBtn) {
        SL_LOG_WARN("publisher", "未找到指定对象，请添加后再试");
        return;
    }
    startRoutine(revealClose());
}

sl::Routine RewardPanel::revealClose() {
    RewardController* rc = RewardController::Instance.get();
    // With no controller, or with isDelayShows off, the button is not hidden and goes straight to
    // its pop-in.
    if (rc && rc->isDelayShows) {
        if (sl::SceneObject* b = closeBtn.get())
            b->setActive(false);
        co_await sl::wait_for_real(delayTime);
    }
    // Looked up again because the button may have been destroyed during the wait.
    if (sl::SceneObject* b = closeBtn.get()) {
        b->setActive(true);
        startRoutine(popIn(*b, kPopSeconds));
    }
}

void registerRewardPanels(sl::TypeRegistry& r) {
    // A value supplied for isReward does not last, since onStart overwrites it.
    r.component<RewardController>("RewardController")
        .field("isPortrait", &RewardController::isPortrait)
        .field("isShowAni", &RewardController::isShowAni)
        .field("isDelayShows", &RewardController::isDelayShows)
        .field("isReward", &RewardController::isReward)
        .field("currentCanvas", &RewardController::currentCanvas);
    r.component<RewardCanvas>("RewardCanvas")
        .field("rewardPanels", &RewardCanvas::rewardPanels)
        .field("rewardPanel", &RewardCanvas::rewardPanel)
        .method("OnCloseBtnClick", &RewardCanvas::OnCloseBtnClick)
        .method("OnGetRewardBtnClick", &RewardCanvas::OnGetRewardBtnClick)
        .method("OnDoubleRewardBtnClick", &RewardCanvas::OnDoubleRewardBtnClick)
        .method("ShowThisRewardPanel", &RewardCanvas::ShowThisRewardPanel);
    r.component<RewardPanel>("RewardPanel")
        .field("panelState", &RewardPanel::panelState)
        .field("isChangeState", &RewardPanel::isChangeState)
        .field("closeBtn", &RewardPanel::closeBtn)
        .field("delayTime", &RewardPanel::delayTime, "s (real time)");
}

} // namespace game
