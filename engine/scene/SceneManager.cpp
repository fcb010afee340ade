/*
 * Keeps the build list and decides which scene is active, beside a persistent scene that stays
 * through scene changes. Requests are either recorded for the end of the frame or carried out at
 * once, and both ways end in loadIndex(). There the new scene is built completely before the old
 * one is touched, so a failed build leaves the game where it was. Lookups cover both scenes.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"

namespace sl {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("Persistent", -1)) { persistent_->awaken(); }

SceneManager::~SceneManager() { unloadAll(); }

// The position in the list becomes the build index. Names must be unique because buildIndexOf()
// stops at the first match.
void SceneManager::addScene(SceneEntry entry) {
    SL_ASSERT(buildIndexOf(entry.name) < 0, "a scene name appears once in the build list");
    buildList_.push_back(std::move(entry));
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Only records the request; applyPendingLoad() carries it out. A later valid request replaces an
// earlier one, while an unknown name leaves it standing.
void SceneManager::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        SL_LOG_ERROR("scene", "cannot load scene \"" << name << "\": it is not in the build list");
        return;
    }
    pending_ = index;
}

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        SL_LOG_ERROR("scene", "cannot load scene with build index " << buildIndex << ": the build list has "
                                                                    << buildList_.size() << " scenes");
        return;
    }
    pending_ = buildIndex;
}

// During a frame or a scene change the load is put off and success is returned, so success does
// not prove that the new scene is already active.
Result<void> SceneManager::loadSceneNow(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0)
        return makeError("scene \"" + std::string(name) + "\" is not in the build list");
    return loadIndex(index);
}

Result<void> SceneManager::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
        return makeError("no scene with build index " + std::to_string(buildIndex));
    return loadIndex(buildIndex);
}

Result<void> SceneManager::loadIndex(int index) {
    if (inFrame_ || switching_) {
        SL_LOG_WARN("scene", "scene \"" << buildList_[static_cast<size_t>(index)].name
                                         << "\" asked to load at once during a frame or a scene change: it loads at the frame's end");
        pending_ = index;
        return {};
    }
    const SceneEntry& entry = buildList_[static_cast<size_t>(index)];
    auto next = std::make_unique<Scene>(entry.name, index);
    // The lambda ends the BuildScope before the result is checked, and so before awaken(). An
    // entry's own build function goes before the installed loader.
    Result<void> built = [&]() -> Result<void> {
        Scene::BuildScope scope(*next);
        if (entry.build)
            return entry.build(*next);
        if (!loader_)
            return makeError("scene \"" + entry.name + "\" has a file but no loader is installed");
        return loader_(*next, entry);
    }();
    if (!built) {
        SL_LOG_ERROR("scene", "scene \"" << entry.name << "\" failed to load and was not started: " << built.error());
        return built;
    }
    // Hooks that run while scenes change (unload, awaken) may ask for loads too: those wait as well.
    switching_ = true;
    // Clears switching_ on whichever way the function is left, including an exception; a flag left
    // set would put off each later load for good.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{switching_};
    if (active_) {
        // Objects marked to survive move to the persistent scene before the old scene goes.
        for (SceneObject* root : active_->roots())
            if (root->keepAcrossLoads_)
                active_->moveRootTo(*root, *persistent_);
        active_->unload();
    }
    active_ = std::move(next);
    // Listeners get the new scene after it is built but before awaken() runs its creation hooks.
    for (auto& listener : listeners_)
        listener(*active_);
    SL_LOG_INFO("scene", "scene changed to \"" << active_->name() << "\" (build index " << index << ")");
    active_->awaken();
    return {};
}

Scene& SceneManager::startEmptyScene(std::string name) {
    // Drops an earlier request, which would otherwise replace the empty scene at the end of the
    // next frame.
    pending_ = -1;
    if (active_) {
        for (SceneObject* root : active_->roots())
            if (root->keepAcrossLoads_)
                active_->moveRootTo(*root, *persistent_);
        active_->unload();
    }
    active_ = std::make_unique<Scene>(std::move(name), -1);
    SL_LOG_INFO("scene", "scene changed to \"" << active_->name() << "\" (not in the build list)");
    active_->awaken();
    return *active_;
}

// The mark goes on the root, since only roots can move between scenes; the whole tree around the
// object survives with it.
void SceneManager::keepAcrossLoads(SceneObject& object) {
    // Marked now, moved when the next scene load replaces this one (never while a scene iterates its hooks).
    object.transform().root().object().keepAcrossLoads_ = true;
}

void SceneManager::applyPendingLoad() {
    if (pending_ < 0)
        return;
    const int index = pending_;
    // Cleared before loading, so a request made by a hook during the change is kept. If scene 2
    // asks for scene 3 while awakening, pending_ holds 3 until the next frame's end.
    pending_ = -1;
    (void)loadIndex(index); // a failure is logged and the current scene keeps running
}

// May run twice, as the Runtime calls it before the destructor does: by then active_ is null and
// the persistent scene's unload() returns early.
void SceneManager::unloadAll() {
    if (active_) {
        active_->unload();
        active_.reset();
    }
    if (persistent_)
        persistent_->unload();
}

SceneObject* SceneManager::find(std::string_view nameOrPath) const {
    if (active_)
        if (SceneObject* o = active_->find(nameOrPath))
            return o;
    return persistent_->find(nameOrPath);
}

SceneObject* SceneManager::findWithTag(std::string_view tag) const {
    if (active_)
        if (SceneObject* o = active_->findWithTag(tag))
            return o;
    return persistent_->findWithTag(tag);
}

// Persistent objects come first here, whereas find() and findWithTag() ask the active scene first.
std::vector<SceneObject*> SceneManager::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    persistent_->findAllWithTag(tag, out);
    if (active_)
        active_->findAllWithTag(tag, out);
    return out;
}

} // namespace sl
