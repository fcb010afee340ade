/*
 * Adds to the shared rider what the bicycle needs: feet on the pedals and stunts. legWeights sets
 * how firmly each foot holds its pedal, extraGoals passes those weights and the pedal targets on
 * as IK goals, and PlayA turns a stunt name into an animation trigger.
 */
#include "game/rider/biker_logic_mecanim.h"

#include "engine/data/TypeRegistry.h"

namespace game {

void biker_logic_mecanim::PlayA(std::string stunt) {
    sl::AnimationController* a = myAnimator.get();
    if (!a)
        return;
    // Each name is tested on its own, in this order.
    if (stunt == "bannyhope")
        a->setTrigger("bunnyHop");
    if (stunt == "manual")
        a->setTrigger("manual");
    if (stunt == "backflip360")
        a->setTrigger("backflip360");
    if (stunt == "rightflip180")
        a->setTrigger("rightflip180");
}

void biker_logic_mecanim::extraGoals(sl::AnimationController& a) {
    goal(a, sl::IkGoal::RightFoot, IK_rightLegTarget.get(), IK_rightLegWeight);
    goal(a, sl::IkGoal::LeftFoot, IK_leftLegTarget.get(), static_cast<float>(IK_leftLegWeight));
}

// Case 1 away from upright, and any case other than 1 to 3, leaves both weights as they were. A
// lifted foot therefore stays off its pedal until case 3 puts both back.
void biker_logic_mecanim::legWeights(int speedCase, bool upright) {
    if (speedCase == 1 && upright) {
        IK_rightLegWeight = 0.0f; // the right foot goes down at a standstill
    } else if (speedCase == 2) {
        IK_rightLegWeight = 0.0f; // both feet paddle backwards
        IK_leftLegWeight = 0;
    } else if (speedCase == 3) {
        IK_rightLegWeight = 1.0f;
        IK_leftLegWeight = 1;
    }
}

void registerBikerLogicMecanim(sl::TypeRegistry& r) {
    auto b = r.component<biker_logic_mecanim>("biker_logic_mecanim");
    using Core = RiderCore<controlHub, bicycle_code, BicycleRiderTraits>;
    // The shared groups alternate with this class's own fields, giving the order lead, weights,
    // middle, pedal targets, tail.
    Core::registerLead(b);
    b.field("IK_rightLegWeight", &biker_logic_mecanim::IK_rightLegWeight, "0 … 1")
        .field("IK_leftLegWeight", &biker_logic_mecanim::IK_leftLegWeight, "0 … 1");
    Core::registerMiddle(b);
    b.field("IK_rightLegTarget", &biker_logic_mecanim::IK_rightLegTarget)
        .field("IK_leftLegTarget", &biker_logic_mecanim::IK_leftLegTarget);
    Core::registerTail(b);
    b.method("PlayA", &biker_logic_mecanim::PlayA);
}

} // namespace game
