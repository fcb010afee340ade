/*
 * Passes the configured number to the publisher bridge on each enable; with no bridge awake the
 * report is dropped, not kept for later.
 */
#include "game/publisher/ChangeState.h"

#include "engine/data/TypeRegistry.h"
#include "game/publisher/Constant.h"

namespace game {

void ChangeState::onEnable() {
    if (Constant* c = Constant::instance.get())
        c->changeState(Num);
}

void registerChangeState(sl::TypeRegistry& r) {
    r.component<ChangeState>("ChangeState").field("Num", &ChangeState::Num, "state number");
}

} // namespace game
