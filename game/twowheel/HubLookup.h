#pragma once
// How the two-wheeler input components find their hub: the level object "gameScenario" carries both hubs
// (the vehicle router enables the one that fits the vehicle), and each input keeps the hub of its kind.
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace game {

inline constexpr std::string_view kHubObjectName = "gameScenario";

// Looks the hub object up by name and takes its hub of type Hub. A level without either is logged once;
// the input then writes nothing.
template <class Hub>
void findHub(sl::Runtime& runtime, const sl::Component& self, sl::Ref<sl::SceneObject>& ctrlHub,
             sl::Ref<Hub>& outsideControls, std::string_view hubName) {
    sl::SceneObject* object = runtime.scenes().find(kHubObjectName);
    ctrlHub = object;
    outsideControls = object ? object->findComponent<Hub>() : nullptr;
    if (!object)
        SL_LOG_WARN("game", self.object().path() << ": no object \"" << kHubObjectName
                                                 << "\" in the scene; these controls write nothing");
    else if (!outsideControls)
        SL_LOG_WARN("game", self.object().path() << ": \"" << kHubObjectName << "\" has no " << hubName
                                                 << "; these controls write nothing");
}

} // namespace game
