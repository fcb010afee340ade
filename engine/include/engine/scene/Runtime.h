#pragma once
// The running game: clock, scenes, input, settings store and host bridge, and one frame in a fixed order:
//   1 input  2 physics steps (component hooks, world step, contacts)  3 delayed calls and routines
//   4 frame hooks  5 after-frame hooks  6 animation and IK  7 drawing  8 a requested scene load.
// One Runtime exists at a time; components reach it through Runtime::current().
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace sl {

class Input;
class SettingsStore;
class HostBridge;

// Draws a frame: 3D, then calls drawImmediate() for the immediate-mode layer, then the UI.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void present(Runtime& runtime) = 0;
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static Runtime* tryCurrent();

    Time& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }

    // The settings store; an in-memory one until a real one is set. The runtime does not own it.
    SettingsStore& store() { return *store_; }
    void setStore(SettingsStore* store);
    // The host bridge; the desktop host until another is set. The runtime does not own it.
    HostBridge& host() { return *host_; }
    void setHost(HostBridge* host);
    void setPresenter(Presenter* presenter) { presenter_ = presenter; }

    // One frame of `realSeconds` of real time.
    void frame(float realSeconds);
    // Immediate-mode hooks of every running scene (called by the presenter, or by frame() when headless).
    void drawImmediate();
    // Physics steps that a frame of this many scaled seconds would run (the fraction carries over).
    int stepsOwed(double scaledSeconds);

    // Called at the very end of every frame with its real duration (audio follows the cameras here).
    void addFrameEndHook(std::function<void(float realSeconds)> hook) { frameEndHooks_.push_back(std::move(hook)); }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Calls a component method by its registered name (installed by the data module's registry).
    using MethodCaller = std::function<bool(Component&, std::string_view, const MethodArg&)>;
    void setMethodCaller(MethodCaller caller) { methodCaller_ = std::move(caller); }
    bool callMethod(Component& component, std::string_view method, const MethodArg& arg = {});
    // Calls the method on every component of the active object with that name that has it (host callbacks
    // arrive this way). False, logged, when no component took it.
    bool sendMessage(std::string_view objectName, std::string_view method, const MethodArg& arg = {});

private:
    Time time_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SettingsStore> memoryStore_;
    std::unique_ptr<HostBridge> desktopHost_;
    SettingsStore* store_ = nullptr;
    HostBridge* host_ = nullptr;
    Presenter* presenter_ = nullptr;
    MethodCaller methodCaller_;
    std::vector<std::function<void(float)>> frameEndHooks_;
    double physicsDebt_ = 0.0; // scaled seconds not yet covered by a physics step
    bool quit_ = false;
};

} // namespace sl
