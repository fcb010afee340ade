#pragma once
// The host the game runs in, called by method name: on Android the host activity (through JNI), on the
// desktop a stand-in that has no such methods. The publisher components use it; nothing else should.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sl {

using HostArg = std::variant<int, bool, std::string>;

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // True where the host methods exist (the device). Off the device every call below answers "nothing".
    virtual bool onDevice() const = 0;
    virtual void call(std::string_view method, const std::vector<HostArg>& args = {}) = 0;
    virtual std::optional<int> callInt(std::string_view method) = 0;
    virtual std::optional<bool> callBool(std::string_view method) = 0;
    virtual std::optional<std::string> callString(std::string_view method) = 0;
};

// The desktop build's host: not a device, so no call reaches anything; calls are logged at debug level.
class DesktopHost final : public HostBridge {
public:
    bool onDevice() const override { return false; }
    void call(std::string_view method, const std::vector<HostArg>& args) override;
    std::optional<int> callInt(std::string_view method) override;
    std::optional<bool> callBool(std::string_view method) override;
    std::optional<std::string> callString(std::string_view method) override;
};

} // namespace sl
