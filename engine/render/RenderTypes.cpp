/*
 * Describes the render components, and the record and enumeration types they come with, to the
 * type registry. Each call chain ties a registered name to a member pointer, in places with a note
 * on the unit or range. Material, Decal and ClearMode are registered ahead of the components. Both
 * functions look for an earlier registration first, so calling them again changes nothing.
 */
#include "engine/render/RenderTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalBatch.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/SceneEnvironment.h"
#include "engine/render/SkinnedMeshDrawer.h"

namespace sl {

// Separate from registerRenderTypes() so that the material record can be registered by itself
// beforehand; the check then turns the later call into a no-op.
void registerMaterialRecord(TypeRegistry& r) {
    if (r.findRecord(typeid(Material)))
        return;
    // The compiler checks the member pointers but not the strings. Renaming a member leaves its
    // registered name as it was, and changing a string changes the name that users of the registry
    // look up.
    r.record<Material>("Material")
        .field("color", &Material::color, "RGBA 0 … 1")
        .field("texture", &Material::texture, "resource path")
        .field("textureOffset", &Material::textureOffset, "texture units")
        .field("textureScale", &Material::textureScale, "repeats")
        .field("emissive", &Material::emissive, "RGB 0 … 1")
        .field("transparent", &Material::transparent)
        .field("unlit", &Material::unlit);
}

void registerRenderTypes(TypeRegistry& r) {
    // "Camera" stands for the whole set: once a type of that name exists, nothing below is
    // registered. A type added to this function therefore belongs after this check, next to the
    // others.
    if (r.find("Camera"))
        return;
    registerMaterialRecord(r);
    r.record<Decal>("Decal")
        .field("position", &Decal::position, "m")
        .field("normal", &Decal::normal)
        .field("forward", &Decal::forward)
        .field("size", &Decal::size, "m: width, length")
        .field("color", &Decal::color, "RGBA 0 … 1");
    // The numbers are written out by hand, so a change to the values of ClearMode has to be
    // repeated here.
    r.enumeration<ClearMode>("ClearMode", {{"Sky", 0}, {"Color", 1}, {"DepthOnly", 2}, {"Nothing", 3}});
    r.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView, "degrees, vertical")
        .field("nearPlane", &Camera::nearPlane, "m")
        .field("farPlane", &Camera::farPlane, "m")
        .field("order", &Camera::order)
        .field("clearMode", &Camera::clearMode)
        .field("clearColor", &Camera::clearColor, "RGBA 0 … 1")
        .field("viewport", &Camera::viewport, "x, y, width, height as screen fractions")
        .field("orthographic", &Camera::orthographic)
        .field("orthographicHalfHeight", &Camera::orthographicHalfHeight, "m");
    r.component<MeshDrawer>("MeshDrawer")
        .field("mesh", &MeshDrawer::mesh, "shape name or mesh file")
        .field("material", &MeshDrawer::material)
        .field("castShadows", &MeshDrawer::castShadows)
        .field("receiveShadows", &MeshDrawer::receiveShadows);
    r.component<SkinnedMeshDrawer>("SkinnedMeshDrawer")
        .field("mesh", &SkinnedMeshDrawer::mesh, "skinned mesh of the mesh library (\"models/NAME.glb#mesh\")")
        .field("bones", &SkinnedMeshDrawer::bones, "object paths, one per bone of the mesh's skin")
        .field("material", &SkinnedMeshDrawer::material)
        .field("castShadows", &SkinnedMeshDrawer::castShadows)
        .field("receiveShadows", &SkinnedMeshDrawer::receiveShadows);
    r.component<DirectionalLight>("DirectionalLight")
        .field("color", &DirectionalLight::color, "RGB 0 … 1")
        .field("intensity", &DirectionalLight::intensity)
        .field("shadows", &DirectionalLight::shadows)
        .field("shadowDistance", &DirectionalLight::shadowDistance, "m")
        .field("shadowStrength", &DirectionalLight::shadowStrength, "0 … 1")
        .field("shadowResolution", &DirectionalLight::shadowResolution, "texels");
    r.component<SceneEnvironment>("SceneEnvironment")
        .field("ambientSky", &SceneEnvironment::ambientSky, "RGB 0 … 1")
        .field("ambientGround", &SceneEnvironment::ambientGround, "RGB 0 … 1")
        .field("skyTop", &SceneEnvironment::skyTop, "RGB 0 … 1")
        .field("skyHorizon", &SceneEnvironment::skyHorizon, "RGB 0 … 1")
        .field("skyGround", &SceneEnvironment::skyGround, "RGB 0 … 1")
        .field("fog", &SceneEnvironment::fog)
        .field("fogColor", &SceneEnvironment::fogColor, "RGB 0 … 1")
        .field("fogStart", &SceneEnvironment::fogStart, "m")
        .field("fogEnd", &SceneEnvironment::fogEnd, "m");
    // The only type here with a callable method besides its fields. Its `decals` list comes after
    // the Decal record has been registered above.
    r.component<DecalBatch>("DecalBatch")
        .field("texture", &DecalBatch::texture, "resource path")
        .field("textureOffset", &DecalBatch::textureOffset, "texture units")
        .field("textureScale", &DecalBatch::textureScale, "repeats")
        .field("capacity", &DecalBatch::capacity, "decals")
        .field("fadePerSecond", &DecalBatch::fadePerSecond, "alpha per second")
        .field("decals", &DecalBatch::decals)
        .method("Clear", &DecalBatch::clear);
}

} // namespace sl
