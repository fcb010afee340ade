"""Shared helpers for the model scripts: an empty scene, materials, primitives placed between points, joining,
and the glTF export. Run the scripts with Blender headless from the repository root, for example
    blender -b --factory-startup -P tools/models/rider.py
Blender's axes: z up, the model's front faces -y (the exporter turns this into glTF's y up, +z front); x is the
model's left side. Units are metres.
"""
import math
import os
import sys

import bpy
import bmesh
from mathutils import Matrix, Vector

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MODELS = os.path.join(ROOT, "assets", "models")


def reset():
    """An empty scene with metric units and frame 0 as the start."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()
    scene = bpy.context.scene
    scene.unit_settings.system = "METRIC"
    scene.frame_start = 0
    scene.frame_end = 0
    scene.render.fps = 30
    return scene


_materials = {}


def material(name, colour, metallic=0.0, roughness=0.6):
    """A principled material with a base colour (linear RGB or RGBA), metallic and roughness."""
    key = name
    if key in _materials and _materials[key].name in bpy.data.materials:
        return _materials[key]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    rgba = list(colour) + [1.0] * (4 - len(colour))
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    m.diffuse_color = rgba
    _materials[key] = m
    return m


def _finish(obj, name, mat, smooth):
    obj.name = name
    if obj.data:
        obj.data.name = name
    if mat is not None:
        obj.data.materials.clear()
        obj.data.materials.append(mat)
    if smooth and obj.type == "MESH":
        for p in obj.data.polygons:
            p.use_smooth = True
    return obj


def box(name, centre, size, mat=None, rot=(0, 0, 0), bevel=0.0):
    """A box of the given full size (x, y, z), turned by rot (degrees, XYZ) about its centre."""
    bpy.ops.mesh.primitive_cube_add(size=1, location=centre, rotation=[math.radians(a) for a in rot])
    obj = bpy.context.active_object
    obj.scale = size
    apply_transform(obj)
    if bevel > 0:
        mod = obj.modifiers.new("bevel", "BEVEL")
        mod.width = bevel
        mod.segments = 2
        apply_modifiers(obj)
    return _finish(obj, name, mat, bevel > 0)


def cylinder_between(name, a, b, radius, mat=None, vertices=16, radius_b=None):
    """A cylinder (or a cone frustum with radius_b) from point a to point b."""
    a, b = Vector(a), Vector(b)
    d = b - a
    length = d.length
    bpy.ops.mesh.primitive_cone_add(vertices=vertices, radius1=radius, radius2=radius if radius_b is None else radius_b,
                                    depth=length, location=(a + b) / 2)
    obj = bpy.context.active_object
    obj.rotation_mode = "QUATERNION"
    obj.rotation_quaternion = Vector((0, 0, 1)).rotation_difference(d.normalized())
    apply_transform(obj)
    return _finish(obj, name, mat, True)


def cylinder_x(name, centre, radius, width, mat=None, vertices=24):
    """A cylinder whose axis runs along x (a wheel's axle direction)."""
    c = Vector(centre)
    return cylinder_between(name, c - Vector((width / 2, 0, 0)), c + Vector((width / 2, 0, 0)), radius, mat, vertices)


def torus_x(name, centre, major, minor, mat=None, major_segments=40, minor_segments=12):
    """A torus around the x axis: a tyre."""
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor, major_segments=major_segments,
                                     minor_segments=minor_segments, location=centre, rotation=(0, math.radians(90), 0))
    obj = bpy.context.active_object
    apply_transform(obj)
    return _finish(obj, name, mat, True)


def sphere(name, centre, radius, mat=None, scale=(1, 1, 1), segments=24, rings=12):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=radius, location=centre)
    obj = bpy.context.active_object
    obj.scale = scale
    apply_transform(obj)
    return _finish(obj, name, mat, True)


def tube_path(name, points, radius, mat=None, vertices=12):
    """A bent tube through the points: one cylinder per segment with a ball at each inner joint."""
    parts = []
    for i in range(len(points) - 1):
        parts.append(cylinder_between(f"{name}_{i}", points[i], points[i + 1], radius, mat, vertices))
    for i in range(1, len(points) - 1):
        parts.append(sphere(f"{name}_j{i}", points[i], radius, mat, segments=vertices, rings=6))
    return join(name, parts)


def apply_transform(obj):
    bpy.ops.object.select_all(action="DESELECT")
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=True)


def apply_modifiers(obj):
    bpy.context.view_layer.objects.active = obj
    for m in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=m.name)


def join(name, objs):
    """Joins mesh objects into the first one (materials kept per face)."""
    objs = [o for o in objs if o is not None]
    bpy.ops.object.select_all(action="DESELECT")
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objs[0]
    if len(objs) > 1:
        bpy.ops.object.join()
    obj = bpy.context.active_object
    obj.name = name
    obj.data.name = name
    return obj


def empty(name, location, parent=None):
    """An empty node (a grip target, a pivot) the game finds by name."""
    obj = bpy.data.objects.new(name, None)
    obj.location = location
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
    return obj


def set_origin(obj, point):
    """Moves the object's origin to point (world) without moving its geometry."""
    p = Vector(point)
    obj.data.transform(Matrix.Translation(-(p - obj.location)))
    obj.location = p


def export(path_rel, objects=None, animations=False, skins=False):
    """Writes assets/models/<path_rel> as binary glTF."""
    path = os.path.join(MODELS, path_rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    if objects is not None:
        for o in objects:
            o.select_set(True)
    kwargs = dict(filepath=path, export_format="GLB", use_selection=objects is not None, export_yup=True,
                  export_apply=True, export_texcoords=True, export_normals=True, export_colors=True,
                  export_materials="EXPORT", export_cameras=False, export_lights=False, export_extras=False,
                  export_skins=skins, export_animations=animations, export_morph=False)
    if animations:
        kwargs.update(export_force_sampling=True, export_nla_strips=True, export_def_bones=False,
                      export_optimize_animation_size=False, export_frame_range=False, export_current_frame=False)
    bpy.ops.export_scene.gltf(**kwargs)
    print("wrote", path)
    return path


def render_preview(path, target=(0, 0, 0.6), distance=3.5, azimuth=35, elevation=15, size=(640, 480), samples=16):
    """A Cycles picture of the scene for checking the model by eye (not committed)."""
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.film_transparent = False
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.75, 0.8, 0.9, 1)
    world.node_tree.nodes["Background"].inputs[1].default_value = 0.8
    scene.world = world
    t = Vector(target)
    az, el = math.radians(azimuth), math.radians(elevation)
    loc = t + Vector((math.sin(az) * math.cos(el), -math.cos(az) * math.cos(el), math.sin(el))) * distance
    cam_data = bpy.data.cameras.new("preview")
    cam = bpy.data.objects.new("preview", cam_data)
    scene.collection.objects.link(cam)
    cam.location = loc
    cam.rotation_mode = "QUATERNION"
    cam.rotation_quaternion = (t - loc).to_track_quat("-Z", "Y")
    scene.camera = cam
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 3
    sun.rotation_euler = (math.radians(40), 0, math.radians(30))
    scene.collection.objects.link(sun)
    bpy.ops.mesh.primitive_plane_add(size=20, location=(0, 0, 0))
    floor = bpy.context.active_object
    floor.data.materials.append(material("floor", (0.5, 0.5, 0.5)))
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    for o in (cam, sun, floor):
        bpy.data.objects.remove(o)
    print("rendered", path)


def preview_arg():
    """The preview path given after '--' on Blender's command line, or None."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    return argv[0] if argv else None


# ---------------------------------------------------------------------------------------------- game axes
# The game's axes are x right, y up, z forward; the exporter writes Blender (x, y, z) as glTF (x, z, -y), and
# the game reads glTF x as its left (glTF is right-handed). So a game point (x, y, z) is Blender (-x, -z, y).

def E(x, y=None, z=None):
    """A game-frame point or direction as a Blender vector."""
    if y is None:
        x, y, z = x
    return Vector((-x, -z, y))


def ebox(name, centre, size, mat, pitch=0.0, yaw=0.0, roll=0.0, bevel=0.0):
    """A box in game coordinates: size (x, y, z) in metres; pitch > 0 lowers its front (degrees)."""
    b = box(name, (0, 0, 0), (size[0], size[2], size[1]), mat, bevel=bevel)
    # The game's Euler order (yaw, then pitch, then roll) in Blender's axes: game x is Blender -x, game z is -y.
    rot = (Matrix.Rotation(math.radians(-yaw), 4, "Z") @ Matrix.Rotation(math.radians(pitch), 4, "X") @
           Matrix.Rotation(math.radians(roll), 4, "Y"))
    b.data.transform(rot)
    b.data.transform(Matrix.Translation(E(centre)))
    return b


def etube(name, a, b, radius, mat, vertices=12, radius_b=None):
    return cylinder_between(name, E(a), E(b), radius, mat, vertices, radius_b)


def epath(name, points, radius, mat, vertices=10):
    return tube_path(name, [E(p) for p in points], radius, mat, vertices)


def eball(name, centre, radius, mat, scale=(1, 1, 1), segments=24, rings=12):
    """A sphere in game coordinates, scale given along game x, y, z."""
    return sphere(name, E(centre), radius, mat, scale=(scale[0], scale[2], scale[1]), segments=segments, rings=rings)


def arc_strip(name, centre, radius, start_deg, end_deg, width, thickness, mat, pieces=8):
    """A curved strip around a wheel axle at centre (game coordinates): a mudguard. Angles from +z (front)
    towards +y (up), degrees."""
    parts = []
    for i in range(pieces):
        a0 = math.radians(start_deg + (end_deg - start_deg) * i / pieces)
        a1 = math.radians(start_deg + (end_deg - start_deg) * (i + 1) / pieces)
        am = (a0 + a1) / 2
        c = (centre[0], centre[1] + math.sin(am) * radius, centre[2] + math.cos(am) * radius)
        seg = 2 * radius * math.sin(abs(a1 - a0) / 2) * 1.08
        parts.append(ebox(f"{name}_{i}", c, (width, thickness, seg), mat, pitch=90 - math.degrees(am)))
    return join(name, parts)


def move_to_origin(objs, origin_game):
    """Shifts the geometry so the game point origin_game becomes (0, 0, 0): a part is modelled where it sits on
    the vehicle and exported in its own frame."""
    o = E(origin_game)
    for ob in objs:
        if ob.type == "MESH":
            ob.data.transform(Matrix.Translation(-o))
        else:
            ob.location = ob.location - o


def export_part(path_rel, objs):
    """Exports the objects (meshes and empties) as one glTF file in their current frame."""
    return export(path_rel, objs)


def clear_scene_objects():
    for o in list(bpy.data.objects):
        bpy.data.objects.remove(o)
