#pragma once
// The host bridge on Android: every call goes through JNI to a static `call(String, Object[])` of a Java class
// of the app (com/stuntlane/game/PublisherBridge), which calls the method of that name; results come back as
// Integer, Boolean or String. Callbacks from Java (the class's native `sendToGame(object, method, argument)`)
// are queued from any thread and delivered on the game's thread by deliver(), once per frame.
// Built only for Android (it needs SDL's JNI environment).
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace sl {

class AndroidHost final : public HostBridge {
public:
    AndroidHost();
    bool onDevice() const override { return true; }
    void call(std::string_view method, const std::vector<HostArg>& args) override;
    std::optional<int> callInt(std::string_view method) override;
    std::optional<bool> callBool(std::string_view method) override;
    std::optional<std::string> callString(std::string_view method) override;

    // Hands the queued callbacks to `to` (the app passes Runtime::sendMessage) in the order they came; called
    // at the end of every frame on the game's thread.
    using Receiver = std::function<void(const std::string& objectName, const std::string& method,
                                        const std::string& argument)>;
    void deliver(const Receiver& to);
    // Queues a callback (any thread).
    static void post(std::string objectName, std::string method, std::string argument);

private:
    struct Message {
        std::string objectName, method, argument;
    };
    static std::mutex& queueMutex();
    static std::vector<Message>& queue();
};

} // namespace sl
