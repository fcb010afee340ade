/*
 * Turns a vehicle's trigger and collision events into feedback and, on a hurdle, into the end of
 * the run. Scene objects are looked up once at start and held in references that are tested before
 * use, so a missing one is skipped. A hurdle clears the shared GameStart flag, which stops the
 * countdown in GamePlayScript::onFrame, and a delayed step then passes the game over to that
 * controller.
 */
#include "game/play/CheckPointsScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Runtime.h"
#include "game/play/GamePlayScript.h"
#include "game/play/LevelObjects.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

namespace {
constexpr float kHurdleGameOverDelay = 1.0f; // s of game time from the hurdle to the game-over sequence
} // namespace

void CheckPointsScript::onStart() {
    gameEnd = false;
    Controls = sl::Ref<sl::SceneObject>(runtime().scenes().find("Controls"));
    ad = sl::Ref<sl::AudioSource>(audioSourceOn("LoseAudioEffect"));
    ad1 = sl::Ref<sl::AudioSource>(audioSourceOn("checkPointSoundEffect"));
}

void CheckPointsScript::onEnterTrigger(sl::Collider& other) {
    if (!other.object().compareTag("checkpointlight"))
        return;
    other.object().setActive(false); // collected once
    if (ad1)
        ad1->play();
}

void CheckPointsScript::onCollisionBegin(const sl::Collision& collision) {
    // The tag may sit on the struck object or on the object that owns the collider, so both are
    // tested. gameEnd makes later contacts with hurdles do nothing.
    const bool hurdle = (collision.object && collision.object->compareTag("Hurdle")) ||
                        (collision.collider && collision.collider->object().compareTag("Hurdle"));
    if (!hurdle || gameEnd)
        return;
    if (sl::SceneObject* vehicle = VehicleManager::SelectedCar.get()) {
        if (sl::SceneObject* hit = vehicle->child(3))
            hit->setActive(true);
        if (auto* body = vehicle->findComponent<sl::RigidBody>())
            body->setKinematic(true); // it stops where it is
    }
    if (ad)
        ad->play();
    if (Controls)
        Controls->setActive(false);
    gameEnd = true;
    GamePlayScript::GameStart = false;
    SL_LOG_INFO("game", "hurdle hit: \"" << (collision.object ? collision.object->name() : "?") << "\"");
    // The controller waits another 2 s before its dialog, so the fail dialog opens about 3 s after
    // the hit.
    invoke("HurdleGameOver", kHurdleGameOverDelay);
}

void CheckPointsScript::HurdleGameOver() {
    SL_LOG_INFO("game", "Failllll");
    if (GamePlayScript* controller = GamePlayScript::find())
        controller->ShowGameOver();
}

void registerCheckPointsScript(sl::TypeRegistry& r) {
    r.component<CheckPointsScript>("CheckPointsScript")
        .field("Controls", &CheckPointsScript::Controls)
        .field("ad", &CheckPointsScript::ad)
        .field("ad1", &CheckPointsScript::ad1)
        .field("gameEnd", &CheckPointsScript::gameEnd)
        .method("HurdleGameOver", &CheckPointsScript::HurdleGameOver);
}

} // namespace game
