/*
 * Carries requests from the game to the publisher's SDK through the engine's host bridge, with
 * hostReachable as the shared gate. A query returns a fixed answer in test mode; otherwise it asks
 * the host where it can, stores a successful answer in its field and returns that field, so a
 * failed call yields the last known value. Actions return nothing, and a video's reward comes back
 * through rewardEvent. The first instance to wake becomes the shared one, and callers must allow
 * for its absence.
 */
#include "game/publisher/Constant.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Runtime.h"

namespace game {

sl::Ref<Constant> Constant::instance;

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }
constexpr const char* kFullWidthColon = "\xEF\xBC\x9A"; // U+FF1A
} // namespace

void Constant::onCreate() {
    SL_LOG_INFO("publisher", "Constant Start");
    if (!instance) // a second bridge never replaces the first
        instance = sl::Ref<Constant>(this);
    // Off the device the host may stand for a store channel (the desktop picks one from the system language).
    if (!runtime().host().onDevice())
        if (auto channel = runtime().host().offDeviceChannel())
            sChannel = *channel;
}

void Constant::onDestroy() {
    // Only the shared instance clears the reference, so destroying a second bridge leaves the
    // first in use.
    if (instance.get() == this)
        instance.reset();
}

std::string Constant::launchChannel(sl::Runtime& runtime) {
    if (Constant* c = instance.get(); c && !c->isTest)
        return c->getChannel();
    sl::HostBridge& host = runtime.host();
    // On the device a failed call falls through to kDefaultChannel; the off-device choice is not
    // tried there.
    if (host.onDevice()) {
        if (auto v = host.callString("getChannel"))
            return *v;
    } else if (auto channel = host.offDeviceChannel()) {
        return *channel;
    }
    return kDefaultChannel;
}

bool Constant::hostReachable() const { return !isTest && runtime().host().onDevice(); }

void Constant::hostCall(const char* method) {
    if (hostReachable())
        runtime().host().call(method);
}

// The log line shows the stored value from before this call's refresh, not the answer returned;
// the other queries log in the same way.
int Constant::getStatus() {
    SL_LOG_INFO("publisher", "getStatus" << nStatus);
    if (isTest)
        return 0;
    if (hostReachable())
        if (auto v = runtime().host().callInt("getStatus"))
            nStatus = *v;
    return nStatus;
}

bool Constant::getAdProj() {
    SL_LOG_INFO("publisher", "getAdProj" << boolText(bAdProj));
    if (isTest)
        return false;
    if (hostReachable())
        if (auto v = runtime().host().callBool("getAdProj"))
            bAdProj = *v;
    return bAdProj;
}

bool Constant::getReward() {
    SL_LOG_INFO("publisher", "getReward" << kFullWidthColon << boolText(bReward));
    // Test mode reports no video, yet openVideo still pays out there, so a caller that skips this
    // query gets its reward.
    if (isTest)
        return false;
    if (hostReachable())
        if (auto v = runtime().host().callBool("getReward"))
            bReward = *v;
    return bReward;
}

std::string Constant::getChannel() {
    SL_LOG_INFO("publisher", "getChannel" << kFullWidthColon << sChannel);
    if (isTest)
        return "none";
    if (hostReachable())
        if (auto v = runtime().host().callString("getChannel"))
            sChannel = *v;
    return sChannel;
}

int Constant::getAge() {
    // A fresh bridge in test mode logs 8 here, the field's default, and returns 18.
    SL_LOG_INFO("publisher", "getAge" << kFullWidthColon << nAge);
    if (isTest)
        return 18;
    if (hostReachable())
        if (auto v = runtime().host().callInt("getAge"))
            nAge = *v;
    return nAge;
}

int Constant::getPlan() {
    SL_LOG_INFO("publisher", "getPlan" << nPlan);
    if (isTest)
        return 0;
    if (hostReachable())
        if (auto v = runtime().host().callInt("getPlan"))
            nPlan = *v;
    return nPlan;
}

void Constant::changeState(int num) {
    SL_LOG_INFO("publisher", "changeState" << num);
    // hostCall passes no arguments, so a call that needs one checks the gate itself.
    if (hostReachable())
        runtime().host().call("changeState", {num});
}

void Constant::openVideo(std::function<void()> call) {
    SL_LOG_INFO("publisher", "openVideo");
    // Earlier listeners go first, so a late reward runs only the newest request's callback. That
    // callback stays registered after it has run, until the next request replaces it.
    rewardEvent.removeAll();
    rewardEvent.add(std::move(call));
    if (!hostReachable()) {
        // The callback runs before openVideo returns, so the caller's state must be ready
        // beforehand.
        rewardEvent.invoke(); // granted without a video
        return;
    }
    // The host calls RewardNode.RewardSuccess when the video has been watched to the end.
    runtime().host().call("openVideo");
}

void Constant::showTip(std::string s) {
    if (isTest)
        return;
    SL_LOG_INFO("publisher", "showTip" << kFullWidthColon << s);
    if (hostReachable())
        runtime().host().call("showTip", {s});
}

void Constant::exit() {
    SL_LOG_INFO("publisher", "exit");
    // Test mode quits the game directly; outside it the decision is left to the host, and off the
    // device the call below has no effect.
    if (isTest) {
        runtime().requestQuit();
        return;
    }
    hostCall("exit");
}

void Constant::moreGame() {
    SL_LOG_INFO("publisher", "moreGame");
    hostCall("moreGame");
}

void Constant::clickYS() {
    if (isTest)
        return;
    SL_LOG_INFO("publisher", "clickYS");
    hostCall("clickYS");
}

void Constant::clickAge() {
    SL_LOG_INFO("publisher", "clickAge");
    hostCall("clickAge");
}

void Constant::wuchu() {
    if (isTest)
        return;
    SL_LOG_INFO("publisher", "wuchu");
    hostCall("wuchu");
}

void Constant::openNativeIcon() {
    if (isTest)
        return;
    SL_LOG_INFO("publisher", "openNativeIcon");
    hostCall("openNativeIcon");
}

void Constant::closeNativeIcon() {
    if (isTest)
        return;
    SL_LOG_INFO("publisher", "closeNativeIcon");
    hostCall("closeNativeIcon");
}

// The queries and openVideo, which takes a callback, are not registered, so they can be reached
// only from code.
void registerConstant(sl::TypeRegistry& r) {
    r.component<Constant>("Constant")
        .field("isTest", &Constant::isTest)
        .field("nStatus", &Constant::nStatus)
        .field("bAdProj", &Constant::bAdProj)
        .field("bReward", &Constant::bReward)
        .field("nPlan", &Constant::nPlan)
        .field("sChannel", &Constant::sChannel)
        .field("nAge", &Constant::nAge)
        .method("changeState", &Constant::changeState)
        .method("showTip", &Constant::showTip)
        .method("exit", &Constant::exit)
        .method("moreGame", &Constant::moreGame)
        .method("clickYS", &Constant::clickYS)
        .method("clickAge", &Constant::clickAge)
        .method("wuchu", &Constant::wuchu)
        .method("openNativeIcon", &Constant::openNativeIcon)
        .method("closeNativeIcon", &Constant::closeNativeIcon);
}

} // namespace game
