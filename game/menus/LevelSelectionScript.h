#pragma once
// Level selection: challenge mode (a grid of fifteen levels, unlocked up to "T_Levels") or free mode. The
// picked level goes to "C_Level" and the shop opens after the loading overlay; a rewarded video unlocks the
// next level.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class LevelSelectionScript : public sl::Component {
public:
    sl::Ref<sl::SceneObject> LevelsPanel, LocksParent, Loading;
    std::vector<sl::Ref<sl::SceneObject>> locks; // entry i: the lock marker over level i + 1
    int selectedLevel = 0;

    void onCreate() override;

    void ChallengeModeClicked();
    void FreeModeClicked();
    void SelectLevel(int level); // zero-based level index
    void UnLockLevel();
    void BackClicked();
    void SetLevel();
    void Fun();
};

void registerLevelSelectionScript(sl::TypeRegistry& registry);

} // namespace game
