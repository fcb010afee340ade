#pragma once
// The free-mode levels' layout: its children are the layouts (child i for level i + 1), all in the scene.
// When it starts it shows only the layout of "Current_FreeMode", puts the selected vehicle on that level's
// start point and publishes the reset point; below 1 (or past the last layout) every layout stays hidden and
// the vehicle keeps its place. Spinners as for the challenge levels.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class LevelsHandlerScript1 : public sl::Component {
public:
    sl::Ref<sl::SceneObject> CarsPositions; // child i: the start point of free-mode level i + 1
    int currentLevel = 0;                   // the free-mode level being played
    std::vector<sl::Ref<sl::SceneObject>> goList;
    std::string nameToAdd = "Cylinder002";

    static int point; // index of the next layout point to switch on (its own, apart from the challenge one)

    void onStart() override;
    void EnableNextPoint();
};

void registerLevelsHandlerScript1(sl::TypeRegistry& registry);

} // namespace game
