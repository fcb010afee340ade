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
    // Off the device: the store channel this build stands for, if the host knows one. The bridge starts from
    // it instead of its scene-set value (a device answers "getChannel" itself).
    virtual std::optional<std::string> offDeviceChannel() const { return std::nullopt; }
};

// The desktop build's host: not a device, so no call reaches anything; calls are logged at debug level.
// It stands for a store channel chosen from the system's language: a Chinese system gets a Chinese store channel
// ("xiaomi", with the startup notice), any other the overseas one ("overseas": English, no notice).
class DesktopHost final : public HostBridge {
public:
    // Picks the channel from the system's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: the first that names
    // one). A host made without it stands for no channel, and the scene's value holds.
    void chooseChannelFromSystemLanguage();
    // Sets the channel directly ("" forgets it).
    void setChannel(std::string channel) { channel_ = std::move(channel); }
    std::optional<std::string> offDeviceChannel() const override;
    // The channel for a system language such as "zh_CN.UTF-8" or "en_GB" (the LANGUAGE, LC_ALL,
    // LC_MESSAGES or LANG value): "xiaomi" for Chinese, "overseas" for anything else (the C locale too),
    // "" for an empty value.
    static std::string channelForLocale(std::string_view locale);

    bool onDevice() const override { return false; }
    void call(std::string_view method, const std::vector<HostArg>& args) override;
    std::optional<int> callInt(std::string_view method) override;
    std::optional<bool> callBool(std::string_view method) override;
    std::optional<std::string> callString(std::string_view method) override;

private:
    std::string channel_;
};

} // namespace sl
