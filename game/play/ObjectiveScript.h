#pragma once
// The objective dialog that holds the level at its start: the game waits (time scale 0) until its OK button.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class ObjectiveScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> ObjDialouge; // the objective dialog
    sl::Ref<sl::SceneObject> controls;    // the on-screen controls, shown once the dialog closes

    void onStart() override;
    void OKClicked();
};

void registerObjectiveScript(sl::TypeRegistry& registry);

} // namespace game
