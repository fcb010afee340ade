/*
 * Ends a run from trigger contacts, choosing win or loss by the tag of the object entered.
 * Enabling looks up the two sounds and opens the scheme; the first matching contact plays its
 * sound, tells the level controller and closes the scheme.
 */
#include "game/play/pointScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/play/GamePlayScript.h"
#include "game/play/LevelObjects.h"
#include "game/vehicles/VehicleManager.h"

namespace game {

bool pointScript::over = false;

void pointScript::onEnable() {
    ad2 = sl::Ref<sl::AudioSource>(audioSourceOn("winerSoundEffect"));
    ad3 = sl::Ref<sl::AudioSource>(audioSourceOn("LoseAudioEffect"));
    // The flag is static, so enabling any copy reopens the scheme for all of them.
    over = false;
}

void pointScript::onEnterTrigger(sl::Collider& other) {
    const sl::SceneObject& o = other.object();
    if (o.compareTag("finalPos") && !over) {
        if (ad2)
            ad2->play();
        // A kinematic body no longer answers to forces, so physics stops moving the vehicle. With
        // no selected vehicle only this step is skipped.
        if (sl::SceneObject* vehicle = VehicleManager::SelectedCar.get())
            if (auto* body = vehicle->findComponent<sl::RigidBody>())
                body->setKinematic(true);
        if (GamePlayScript* controller = GamePlayScript::find())
            controller->ShowGameComplete();
        over = true;
    }
    if (o.compareTag("hurdle") && !over) {
        if (ad3)
            ad3->play();
        GamePlayScript::GameComplete = true;
        if (GamePlayScript* controller = GamePlayScript::find())
            controller->ShowGameOver();
        over = true;
    }
}

void registerpointScript(sl::TypeRegistry& r) {
    r.component<pointScript>("pointScript").field("ad2", &pointScript::ad2).field("ad3", &pointScript::ad3);
}

} // namespace game
