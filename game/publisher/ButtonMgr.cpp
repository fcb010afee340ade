/*
 * Decides at creation whether a publisher element appears, then sends its clicks to the matching
 * action. The object is switched off first and comes back only if the publisher bridge exists and
 * visibleFor accepts what it reports, so the bridge must be awake before these elements are
 * created. Reward, page and exit actions go to that bridge, while the language switch and data
 * reset work on the settings store and LocalizationManager.
 */
#include "game/publisher/ButtonMgr.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameKeys.h"
#include "game/localization/LocalizationManager.h"
#include "game/publisher/Constant.h"

namespace game {

// Works only from its arguments, so the caller gathers the answers first. In test mode the bridge
// reports channel "none", no reward and age 18, which leaves just EXIT and AGE visible: AGE rules
// out only "overseas", while YINSI rules out "none" as well.
bool ButtonMgr::visibleFor(BTN name, const std::string& ch, bool reward, int age) {
    switch (name) {
    case BTN::REWARD: return reward;
    case BTN::MOREGAME: return ch == "oppo";
    case BTN::YINSI: return ch != "none" && ch != "overseas";
    case BTN::KEFU: return ch == "oppo" || ch == "vivo" || ch == "hwedu";
    case BTN::EXIT: return true;
    case BTN::AGE: return ch != "overseas";
    case BTN::LANG: return ch == "hw";
    case BTN::AgeBt: return (ch == "hwiaa" || ch == "hw") && age != 18;
    case BTN::Clean: return ch == "hwiaa" || ch == "hw";
    }
    // Reached only by a number outside the enumerators, such as 1, which the enum skips; such an
    // element stays hidden.
    return false;
}

void ButtonMgr::onCreate() {
    object().setActive(false);
    Constant* c = Constant::instance.get();
    if (!c)
        return;
    // Only the answers a rule needs are asked for, as each query is a host call.
    const std::string channel = name == BTN::REWARD || name == BTN::EXIT ? std::string() : c->getChannel();
    const bool reward = name == BTN::REWARD && c->getReward();
    // 18 stands in where the age is not asked for. It is also the value that hides AgeBt, so a
    // skipped query cannot show the badge.
    const int age = name == BTN::AgeBt && (channel == "hwiaa" || channel == "hw") ? c->getAge() : 18;
    if (!visibleFor(name, channel, reward, age))
        return;
    object().setActive(true);
    if (name == BTN::AGE) {
        sl::SceneObject* img = object().findChild("img");
        sl::SceneObject* text = object().findChild("Text");
        const int a = c->getAge();
        // One of the two children is switched off: an age of 18 or more leaves the text, while 8,
        // for example, leaves the picture "My/Textrues/8".
        if (a > 17) {
            if (img)
                img->setActive(false);
        } else {
            if (text)
                text->setActive(false);
            if (img)
                if (auto* image = img->findComponent<sl::Image>())
                    image->setPicture("My/Textrues/" + std::to_string(a));
        }
    } else if (name == BTN::AgeBt) {
        if (auto* image = object().findComponent<sl::Image>())
            image->setPicture("My/Textrues/" + std::to_string(age));
    }
    if (auto* button = object().findComponent<sl::Button>()) {
        // The listener holds a Ref instead of a bare pointer, so a click after the component is
        // gone does nothing.
        sl::Ref<ButtonMgr> self(this);
        button->addListener([self] {
            if (ButtonMgr* m = self.get())
                m->onClick();
        });
    }
}

void ButtonMgr::onClick() {
    switch (name) {
    case BTN::REWARD: clickReward(); break;
    case BTN::MOREGAME: more(); break;
    case BTN::YINSI: clickYS(); break;
    case BTN::EXIT: exit(); break;
    case BTN::AGE:
    case BTN::AgeBt: ClickAge(); break;
    case BTN::LANG: changeLang(); break;
    case BTN::Clean: Clean(); break;
    case BTN::KEFU: break;
    }
}

void ButtonMgr::clickReward() {
    if (Constant* c = Constant::instance.get())
        c->openVideo([] { SL_LOG_INFO("publisher", "激励回调成功"); });
}

void ButtonMgr::more() {
    if (Constant* c = Constant::instance.get())
        c->moreGame();
}

void ButtonMgr::clickYS() {
    if (Constant* c = Constant::instance.get())
        c->clickYS();
}

void ButtonMgr::exit() {
    if (Constant* c = Constant::instance.get())
        c->exit();
}

void ButtonMgr::ClickAge() {
    if (Constant* c = Constant::instance.get())
        c->clickAge();
}

void ButtonMgr::changeLang() {
    sl::SettingsStore& s = runtime().store();
    // Only a stored zh switches to en; any other stored value goes to zh.
    const std::string next = s.getString(keys::lang) == lang::zh ? std::string(lang::en) : std::string(lang::zh);
    s.setString(keys::lang, next);
    LocalizationManager::GetInstance().setLang(next);
}

void ButtonMgr::Clean() {
    sl::SettingsStore& s = runtime().store();
    // Wipes the whole store, the unlocked level included, so the language has to be written back
    // afterwards; it becomes zh whatever was chosen before.
    s.deleteAll();
    s.setString(keys::lang, lang::zh);
    LocalizationManager::GetInstance().setLang(std::string(lang::zh));
}

void registerButtonMgr(sl::TypeRegistry& r) {
    // The numbers repeat the enum's values, gap at 1 included, and must change together with it.
    r.enumeration<ButtonMgr::BTN>("ButtonMgr.BTN", {{"REWARD", 0},
                                                    {"MOREGAME", 2},
                                                    {"YINSI", 3},
                                                    {"KEFU", 4},
                                                    {"EXIT", 5},
                                                    {"AGE", 6},
                                                    {"LANG", 7},
                                                    {"AgeBt", 8},
                                                    {"Clean", 9}});
    r.component<ButtonMgr>("ButtonMgr")
        .field("name", &ButtonMgr::name)
        .method("clickReward", &ButtonMgr::clickReward)
        .method("more", &ButtonMgr::more)
        .method("clickYS", &ButtonMgr::clickYS)
        .method("exit", &ButtonMgr::exit)
        .method("ClickAge", &ButtonMgr::ClickAge)
        .method("changeLang", &ButtonMgr::changeLang)
        .method("Clean", &ButtonMgr::Clean);
}

} // namespace game
