/*
 * Moves a progress bar by where the vehicle is: stay events at the tagged points raise it, and
 * onFrame lowers it while isInParkingPos is set. The bar image's fillAmount is itself the stored
 * progress, read and written through fill and setFill, so there is no second counter to keep in
 * step. Reaching the threshold in the third point freezes the vehicle, clears the shared GameStart
 * flag and queues FinishGameComplete, which hands over to GamePlayScript.
 */
#include "game/play/FinalPositionScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Image.h"
#include "game/play/GamePlayScript.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

namespace {
constexpr float kFirstFillRate = 1.0f; // 1/s in the first point
constexpr float kFirstCap = 0.3f;      // the first point fills the bar up to here
constexpr float kLaterFillRate = 0.5f; // 1/s in the second and third points
constexpr float kSecondLevel = 0.6f;   // the second point jumps the bar to here (from 0.3 or more)
constexpr float kDrainRate = 0.7f;     // 1/s while draining
constexpr float kCompleteDelay = 0.3f; // s of game time from completion to the completion sequence

void enableBox(const sl::Ref<sl::SceneObject>& point, bool on) {
    if (point)
        if (auto* box = point->findComponent<sl::BoxCollider>())
            box->setEnabled(on);
}
} // namespace

// Without a bar this reads 0 and setFill drops its writes, so the thresholds below are not
// reached.
float FinalPositionScript::fill() const {
    return filledImage ? filledImage->fillAmount : 0.0f;
}

void FinalPositionScript::setFill(float amount) {
    if (filledImage)
        filledImage->fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void FinalPositionScript::onStart() {
    gameEnd = false;
    sl::SceneManager& scenes = runtime().scenes();
    sl::SceneObject* bar = scenes.find("FillBar");
    filledImage = sl::Ref<sl::Image>(bar ? bar->findComponent<sl::Image>() : nullptr);
    MainCam = sl::Ref<sl::SceneObject>(scenes.find("MainCamera"));
    Controls = sl::Ref<sl::SceneObject>(scenes.find("Controls"));
    ad = sl::Ref<sl::SceneObject>(scenes.find("WinnerAudioEffect"));
    if (ad)
        ad->setActive(false);
    isInParkingPos = false;
}

void FinalPositionScript::onFrame() {
    if (isInParkingPos)
        setFill(fill() - kDrainRate * time().delta());
}

void FinalPositionScript::onStayInTrigger(sl::Collider& other) {
    sl::SceneObject& point = other.object();
    const float step = time().delta();
    if (point.compareTag("FinalPosFirstPoint")) {
        // Of the three points, this one alone stops the drain. From an empty bar the cap is
        // reached after 0.3 s of staying.
        isInParkingPos = false;
        setFill(fill() + kFirstFillRate * step);
        if (fill() >= kFirstCap)
            setFill(kFirstCap);
        firstGOB = point.ref();
    }
    if (point.compareTag("FinalPos2Point")) {
        setFill(fill() + kLaterFillRate * step);
        // With the bar at 0.3 the first step here passes the test and lifts it to 0.6; further
        // steps set it back to 0.6, so it does not creep past. From 0.1, with no drain, it first
        // takes 0.4 s of filling.
        if (fill() >= kFirstCap)
            setFill(kSecondLevel);
        // If the two volumes overlap, a stay step in the first would cut the bar back to 0.3, so
        // its box is switched off. firstGOB may be null here, which enableBox accepts.
        enableBox(firstGOB, false);
        secondGOB = point.ref();
    }
    // Stay events repeat while the vehicle is inside, so gameEnd limits completion to one run.
    if (point.compareTag("FinalPos3Point") && !gameEnd) {
        enableBox(secondGOB, false);
        setFill(fill() + kLaterFillRate * step);
        if (fill() >= kSecondLevel) {
            setFill(1.0f);
            if (sl::SceneObject* vehicle = VehicleManager::SelectedCar.get()) {
                if (auto* body = vehicle->findComponent<sl::RigidBody>())
                    body->setKinematic(true);
                for (int i : {2, 4})
                    if (sl::SceneObject* c = vehicle->child(i))
                        c->setActive(true);
            }
            if (MainCam)
                MainCam->setActive(false); // the finish view in child 2 takes over
            if (ad)
                ad->setActive(true);
            gameEnd = true;
            // Stops the countdown, so currentTime keeps the time left for the completion log.
            GamePlayScript::GameStart = false;
            SL_LOG_INFO("game", "finish zone completed");
            invoke("FinishGameComplete", kCompleteDelay);
        }
    }
}

void FinalPositionScript::onLeaveTrigger(sl::Collider& other) {
    sl::SceneObject& point = other.object();
    if (point.compareTag("FinalPosFirstPoint")) {
        enableBox(firstGOB, true);
        isInParkingPos = true;
    } else if (point.compareTag("FinalPos2Point")) {
        enableBox(secondGOB, true);
        isInParkingPos = true;
    }
}

void FinalPositionScript::GameComplete() {}

// ShowGameComplete waits 1 s more, so the dialog opens about 1.3 s after completion.
void FinalPositionScript::FinishGameComplete() {
    if (Controls)
        Controls->setActive(false);
    if (GamePlayScript* controller = GamePlayScript::find())
        controller->ShowGameComplete();
}

void registerFinalPositionScript(sl::TypeRegistry& r) {
    r.component<FinalPositionScript>("FinalPositionScript")
        .field("filledImage", &FinalPositionScript::filledImage)
        .field("isInParkingPos", &FinalPositionScript::isInParkingPos)
        .field("firstGOB", &FinalPositionScript::firstGOB)
        .field("secondGOB", &FinalPositionScript::secondGOB)
        .field("MainCam", &FinalPositionScript::MainCam)
        .field("Controls", &FinalPositionScript::Controls)
        .field("ad", &FinalPositionScript::ad)
        .field("gameEnd", &FinalPositionScript::gameEnd)
        .method("GameComplete", &FinalPositionScript::GameComplete)
        .method("FinishGameComplete", &FinalPositionScript::FinishGameComplete);
}

} // namespace game
