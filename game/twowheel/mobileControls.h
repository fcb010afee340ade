#pragma once
// Touch controls of the bicycles (see TouchControls.h): they write the bicycle hub.
#include "game/twowheel/TouchControls.h"
#include "game/twowheel/controlHub.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class mobileControls : public TouchControls<controlHub> {};

void registerMobileControls(sl::TypeRegistry& registry);

} // namespace game
