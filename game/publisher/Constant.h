#pragma once
// The one way to the publisher's SDK in the host: rewarded videos, the store channel, the age bracket, state
// reports and the publisher's pages. Host calls are made only on the device and outside test mode; otherwise
// every query answers with a fixed value, and rewarded videos pay out at once.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sl {
class Runtime;
class TypeRegistry;
} // namespace sl

namespace game {

class Constant : public sl::Component {
public:
    static constexpr const char* kDefaultChannel = "xiaomi"; // getChannel's answer until something sets one

    bool isTest = true;              // test mode: no host calls, fixed answers
    int nStatus = 0;                 // last answer of getStatus
    bool bAdProj = true;             // last answer of getAdProj
    bool bReward = true;             // last answer of getReward (a rewarded video is available)
    int nPlan = 0;                   // last answer of getPlan
    std::string sChannel = kDefaultChannel; // last answer of getChannel (store channel)
    int nAge = 8;                    // last answer of getAge (age bracket)
    sl::Event rewardEvent;           // runs when a rewarded video pays out; one listener after any openVideo

    // The instance that woke first; every caller uses it.
    static sl::Ref<Constant> instance;

    // The store channel the game stands for, as the launch reads it, with or without a bridge in the scene:
    // the bridge's answer where one is awake and not in test mode; otherwise what a bridge outside test mode
    // would answer: the device's own channel, or off the device the channel the host stands for (the desktop:
    // the system language or --channel), or the bridge's default. A level's bridge runs in test mode and
    // answers "none", which is not the channel the game was started for.
    static std::string launchChannel(sl::Runtime& runtime);

    void onCreate() override;
    void onDestroy() override;

    int getStatus();
    bool getAdProj();
    bool getReward();
    std::string getChannel();
    int getAge();
    int getPlan();
    void changeState(int num);
    // Only the most recent request can pay out.
    void openVideo(std::function<void()> call);
    void showTip(std::string s);
    void exit();
    void moreGame();
    void clickYS();
    void clickAge();
    void wuchu();
    void openNativeIcon();
    void closeNativeIcon();

private:
    bool hostReachable() const; // not in test mode, and on the device
    void hostCall(const char* method);
};

void registerConstant(sl::TypeRegistry& registry);

} // namespace game
