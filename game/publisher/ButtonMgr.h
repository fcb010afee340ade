#pragma once
// A publisher element (reward, more games, privacy, customer service, exit, age notice, language switch, age
// badge, data reset) shown only on the store channels that call for it, with its click handler.
#include <string>

#include "engine/scene/Component.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class ButtonMgr : public sl::Component {
public:
    enum class BTN { REWARD = 0, MOREGAME = 2, YINSI = 3, KEFU = 4, EXIT = 5, AGE = 6, LANG = 7, AgeBt = 8, Clean = 9 };
    BTN name = BTN::REWARD;

    // Whether element `name` shows on `channel` with a rewarded video available or not and the given age.
    static bool visibleFor(BTN name, const std::string& channel, bool reward, int age);

    void onCreate() override;

    void clickReward();
    void more();
    void clickYS();
    void exit();
    void ClickAge();
    void changeLang();
    void Clean();

private:
    void onClick();
};

void registerButtonMgr(sl::TypeRegistry& registry);

} // namespace game
