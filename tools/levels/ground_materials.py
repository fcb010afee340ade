"""The surfaces the cars know (GroundMaterialManager): each names a physics material of the level's colliders
and gives the tyres' grip (factor on their friction), the rolling drag and whether the surface is hard
(tarmac, concrete, ramps: skids and scrapes) or soft (grass, dirt, sand, gravel: off-road rolling and dust).
A collider whose material is not listed drives as "default". Level scenes and TestGround place this object
once; layouts name their colliders' materials from MATERIALS."""

# name: (grip, drag, surface)
MATERIALS = {
    "default": (1.0, 0.1, "Hard"),
    "asphalt": (1.0, 0.1, "Hard"),
    "road": (1.0, 0.1, "Hard"),  # the layouts' track pieces
    "tarmac": (1.0, 0.1, "Hard"),
    "concrete": (0.95, 0.1, "Hard"),
    "ramp": (0.95, 0.12, "Hard"),
    "wood": (0.9, 0.15, "Hard"),
    "metal": (0.8, 0.1, "Hard"),
    "grass": (0.72, 1.2, "Soft"),
    "dirt": (0.8, 1.0, "Soft"),
    "gravel": (0.7, 1.6, "Soft"),
    "sand": (0.6, 2.5, "Soft"),
}


def ground_materials(name="GroundMaterials"):
    return {"name": name, "components": [{"type": "GroundMaterialManager", "fields": {"groundMaterials": [
        {"physicMaterial": m, "grip": g, "drag": d, "surfaceType": s} for m, (g, d, s) in MATERIALS.items()]}}]}


def material(name, friction=None):
    """A collider's physics material of that surface (friction for everything that is not a tyre)."""
    return {"name": name, "friction": friction if friction is not None else min(1.0, MATERIALS[name][0] * 0.9)}
