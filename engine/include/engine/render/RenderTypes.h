#pragma once
// Registers the renderer's components with the type registry: Camera, MeshDrawer, DirectionalLight,
// SceneEnvironment, DecalBatch, and the Material and environment records they hold.
namespace sl {
class TypeRegistry;
void registerRenderTypes(TypeRegistry& registry);
} // namespace sl
