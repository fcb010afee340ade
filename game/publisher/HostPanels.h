#pragma once
// Panels whose visibility (and text) the host decides at run time: each time the object becomes active it asks
// the host by name ("SetPolicy", "SetMoreGame", "SetEmail") with its object name, the method to call back and
// `TestValue`; the host answers by calling that method on the object of that name. "-1" hides the panel.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace sl {
class TypeRegistry;
}

namespace game {

class PolicyManager : public sl::Component {
public:
    std::string TestValue = "-1";
    bool FirstEnable = false;

    void onEnable() override;
    void setPolicy(std::string value);
};

class MoreGameManager : public sl::Component {
public:
    std::string TestValue = "-1";
    bool FirstEnable = false;

    void onEnable() override;
    void setMoreGame(std::string value);
};

class EmailManager : public sl::Component {
public:
    sl::Ref<sl::Text> EmailNum;
    std::string TestValue = "-1";

    static constexpr const char* kMailDomain = "@stuntlane.example"; // appended to the support number

    void onEnable() override;
    void setEmail(std::string value);
};

void registerHostPanels(sl::TypeRegistry& registry);

} // namespace game
