#pragma once
// Scene files and template files (JSON).
//
// Scene file:
//   { "objects": [ <object>, ... ] }
// Object:
//   { "name": "gameScenario", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],   (all local)
//     "parent": "path/of/earlier/object" (optional; nesting under "children" is the usual way),
//     "components": [ { "type": "VehicleManager", "enabled": true, "fields": { "Cars": ["Cars/Car1"] } } ],
//     "children": [ <object>, ... ] }
// or a placed template:
//   { "template": "templates/bike5.json", "name": "...", "active": false, "position": ..., "rotation": ...,
//     "parent": ..., "overrides": { "child/path": { "ComponentType": { "field": value } } },
//     "components": [ ... ] (added to the copy's root after the template's own; references in their fields are
//     paths of the placing file) }
// or a placed model (a glTF binary; its node hierarchy becomes the object's children, see ModelPlacement.h):
//   { "model": "models/rider.glb", "name": "char_anim", ... the same keys as a placed template ... }
// Placed templates and models may also add components inside the placed tree:
//     "attach": { "child/path": [ <component>, ... ] } (paths in their fields name objects of the placed tree)
// References name objects by slash-separated path from the file's roots ("gameScenario/Controls"); inside a
// template, from the template's root children, with "." for the root itself.
// Paths of template and scene files are relative to the asset directory.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Result.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace sl {

// Builds the objects of a scene file into `scene` without running any hook (the scene manager awakens it).
// On error nothing usable is left: the message names the file, the object path and the field.
Result<void> loadSceneFile(Scene& scene, const std::string& assetPath);
Result<void> loadSceneJson(Scene& scene, const Json& document, const std::string& fileName);

// A reusable object tree.
class Template {
public:
    // Loaded once per path and kept.
    static Result<std::shared_ptr<const Template>> load(const std::string& assetPath);
    static Result<std::shared_ptr<const Template>> fromJson(const Json& document, const std::string& fileName);

    const std::string& fileName() const { return fileName_; }
    const Json& root() const { return root_; }

private:
    std::string fileName_;
    Json root_;
};

// Spawns a copy of a template into a running scene: named after the template's root with "(Clone)" appended,
// placed at the world pose under `parent` (or at the root); its hooks run at once (creation, enable) and its
// start hooks before its next frame. Null, with the error logged, when the template does not build.
SceneObject* spawn(const Template& source, Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                   Transform* parent = nullptr);
// Copies a live object tree (component fields through the registry; references into the tree point at the
// copy). The copy is named "<name>(Clone)" and comes to life as a spawned template does.
SceneObject* cloneObject(SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);

// Builds a placed model's objects (installed by the models module; without it "model" entries are errors).
using ModelPlacer = std::function<Result<SceneObject*>(Scene& scene, const std::string& assetPath, Transform* parent)>;
void setModelPlacer(ModelPlacer placer);

// Writes an object tree as a scene-file object (tools, round-trip tests).
Json saveObject(const SceneObject& root);

// Installs the registry into the runtime (method calls by name) and the file loader into the scene manager.
class Runtime;
void installDataServices(Runtime& runtime);

} // namespace sl
