#pragma once
// The challenge levels' layout: when it starts it creates the layout of level "C_Level" from its list of
// layout templates, puts the selected vehicle on that level's start point, publishes the reset point and sets
// every object named `nameToAdd` spinning.
//
// Start order matters: the layout's countdown (LayoutCountdown on its root) reaches the level controller when
// the layout is created here, so this component's object comes before the controller's in the scene file.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class LevelsHandlerScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> CarsPositions;       // child i: the start point of level i + 1
    std::vector<std::string> Levels;              // entry i: the layout template of level i + 1 (asset path)
    sl::Ref<sl::SceneObject> levelObj;            // the layout created for the current level
    int currentLevel = 0;                         // the level being played
    std::vector<sl::Ref<sl::SceneObject>> goList; // the spinning objects found at start
    std::string nameToAdd = "Cylinder002";        // objects of this name get a spinner

    static int point;                                     // index of the next layout point to switch on
    static sl::Ref<sl::Transform> lastCheckPointPosition; // the reset point (car reset)

    void onStart() override;
    void EnableNextPoint();
};

// Shared by both layout components: puts the selected vehicle on `start` (position, then rotation) and makes
// it the reset point; gives every active object named `name` a spinner and lists it in `found`.
void placeSelectedVehicle(sl::Transform& start);
void addSpinners(sl::Scene& scene, const std::string& name, std::vector<sl::Ref<sl::SceneObject>>& found);
// Activates child `point` of `layout`; from the second point on the one before it becomes the reset point.
void enableLayoutPoint(sl::SceneObject* layout, int point);

void registerLevelsHandlerScript(sl::TypeRegistry& registry);

} // namespace game
