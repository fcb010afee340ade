#pragma once
// Placing a model in a scene: one object for the model (named after the file, "rider" for "models/rider.glb")
// whose children are the model's node hierarchy, each node an object with the node's name and local pose.
// A node's mesh gets a MeshDrawer per primitive (its mesh shared through the mesh library as
// "models/NAME.glb#node/path"), a skinned one a SkinnedMeshDrawer whose bones are the skin's joint objects.
// Scene and template files place models with { "model": "models/NAME.glb", ... } (see SceneFile.h).
#include <string>

#include "engine/core/Result.h"

namespace sl {

class Scene;
class SceneObject;
class Transform;
class ModelAsset;

// Builds the model's objects under `parent` (or at the scene's root) without running hooks (inside a build
// scope the scene brings them to life with the rest).
Result<SceneObject*> placeModel(Scene& scene, const std::string& assetPath, Transform* parent);
SceneObject& placeModel(Scene& scene, const ModelAsset& model, const std::string& rootName, Transform* parent);

// Lets scene and template files place models, and animation controllers find clips in model files.
void installModelServices();

} // namespace sl
