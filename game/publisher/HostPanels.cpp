/*
 * Lets the host decide which panels stay on screen. Each enable sends a question with the object's
 * name and a callback name, and the host's call to that setter hides the panel on "-1". The policy
 * and more-games panels also gain a click that opens a host page, while the email panel shows the
 * answer as text.
 */
#include "game/publisher/HostPanels.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

namespace {
// These calls go to the host whether or not the bridge is in test mode.
void askHost(sl::Component& c, const char* call, const char* callback, const std::string& testValue) {
    // The callback travels as plain text and must equal a method name registered below, so a
    // rename has to change both places.
    sl::Runtime::current().host().call(call, {c.object().name(), std::string(callback), testValue});
}

// Any value but "-1" leaves the panel as it is; nothing here switches a hidden one back on.
void hideOnMinusOne(sl::Component& c, const std::string& value) {
    if (value == "-1") {
        SL_LOG_INFO("publisher", "隐藏" << c.object().name());
        c.object().setActive(false);
    }
}

// The first time the panel shows, its click opens the host's page.
void clickOpensHostPage(sl::Component& c, bool& firstEnable, const char* page) {
    // Without this flag a panel shown three times would hold three listeners, and one click would
    // call the host three times. A flag already true in the scene's data attaches none.
    if (firstEnable)
        return;
    firstEnable = true;
    // The lambda keeps the bare pointer, so page must outlive the button, as the string literals
    // passed here do.
    if (auto* b = c.object().findComponent<sl::Button>())
        b->addListener([page] { sl::Runtime::current().host().call(page); });
}
} // namespace

void PolicyManager::onEnable() {
    askHost(*this, "SetPolicy", "setPolicy", TestValue);
    clickOpensHostPage(*this, FirstEnable, "Policy");
}

void PolicyManager::setPolicy(std::string value) { hideOnMinusOne(*this, value); }

void MoreGameManager::onEnable() {
    askHost(*this, "SetMoreGame", "setMoreGame", TestValue);
    clickOpensHostPage(*this, FirstEnable, "MoreGame");
}

void MoreGameManager::setMoreGame(std::string value) { hideOnMinusOne(*this, value); }

void EmailManager::onEnable() {
    askHost(*this, "SetEmail", "setEmail", TestValue);
    if (auto* b = object().findComponent<sl::Button>())
        b->setEnabled(false); // a label, not a button
}

void EmailManager::setEmail(std::string value) {
    if (value == "-1") {
        hideOnMinusOne(*this, value);
        return;
    }
    // The host's answer is only the part before the domain; kMailDomain completes the address.
    if (sl::Text* t = EmailNum.get())
        t->text = "客服邮箱：" + value + kMailDomain;
}

void registerHostPanels(sl::TypeRegistry& r) {
    r.component<PolicyManager>("PolicyManager")
        .field("TestValue", &PolicyManager::TestValue)
        .field("FirstEnable", &PolicyManager::FirstEnable)
        .method("setPolicy", &PolicyManager::setPolicy);
    r.component<MoreGameManager>("MoreGameManager")
        .field("TestValue", &MoreGameManager::TestValue)
        .field("FirstEnable", &MoreGameManager::FirstEnable)
        .method("setMoreGame", &MoreGameManager::setMoreGame);
    r.component<EmailManager>("EmailManager")
        .field("EmailNum", &EmailManager::EmailNum)
        .field("TestValue", &EmailManager::TestValue)
        .method("setEmail", &EmailManager::setEmail);
}

} // namespace game
