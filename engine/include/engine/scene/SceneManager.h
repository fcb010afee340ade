#pragma once
// The build list, the active scene, scene loads at the end of the frame, and objects that survive loads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/Scene.h"

namespace sl {

struct SceneEntry {
    std::string name;
    std::string file;                         // scene file, for the data loader
    std::function<Result<void>(Scene&)> build; // or code that builds it (fixtures, tools)
};

class SceneManager {
public:
    using Loader = std::function<Result<void>(Scene&, const SceneEntry&)>;
    using LoadListener = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    // The build list: a scene's build index is its position here.
    void addScene(SceneEntry entry);
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    int buildIndexOf(std::string_view name) const; // -1 when absent
    // Fills a scene from its file entry (installed by the data module).
    void setLoader(Loader loader) { loader_ = std::move(loader); }

    // Asks for a load; it happens at the end of the current frame. Unknown names are logged and ignored.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    bool loadPending() const { return pending_ >= 0; }
    // Loads at once (start-up, tests). A scene that fails to build is not started; the old one stays.
    // Asked for during a frame, the load waits for the end of the frame instead (the running scene's hooks
    // may still be on the stack), as loadScene() does.
    Result<void> loadSceneNow(std::string_view name);
    Result<void> loadSceneNow(int buildIndex);
    // Makes a fresh running scene from code (tests, tools); it is not on the build list.
    Scene& startEmptyScene(std::string name);

    Scene* activeScene() const { return active_.get(); }
    std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }
    int activeSceneIndex() const { return active_ ? active_->buildIndex() : -1; }
    // Holds objects kept across loads; it runs every frame beside the active scene.
    Scene& persistentScene() { return *persistent_; }
    // Marks an object's root to survive scene loads; it moves to the persistent scene at the next load.
    void keepAcrossLoads(SceneObject& object);

    // Runs after every successful load (the settings store folds its journal here).
    void addLoadListener(LoadListener listener) { listeners_.push_back(std::move(listener)); }

    // Active objects of the persistent and the active scene.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findComponent() const {
        if (active_)
            if (T* t = active_->findComponent<T>())
                return t;
        return persistent_->findComponent<T>();
    }

    // Called by the runtime: every running scene, persistent first.
    template <class F> void forEachScene(F&& f) {
        f(*persistent_);
        if (active_)
            f(*active_);
    }
    void applyPendingLoad();
    // Set by the runtime while a frame runs.
    void setInFrame(bool inFrame) { inFrame_ = inFrame; }
    void unloadAll();

private:
    Result<void> loadIndex(int index);

    std::vector<SceneEntry> buildList_;
    Loader loader_;
    std::vector<LoadListener> listeners_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    int pending_ = -1;
    bool inFrame_ = false;
    bool switching_ = false; // unloading the old scene or awakening the new one
};

} // namespace sl
