"""The cars' shared modelling: a body extruded from its side profile with rounded edges, a greenhouse of glass
under a painted roof with pillars, bumpers, lights (emissive), mirrors and wheels with rims, written as one
.glb per car (the body, its parts named so the game can dent them) and one per wheel.

Run a car's script with Blender headless from the repository root:
    blender -b --factory-startup -P tools/models/car_hatchback.py [-- /tmp/preview.png]
Game axes: x right, y up, z forward, metres, origin on the ground under the car's middle. The exporter writes
Blender (x, y, z) as glTF (x, z, -y) and the game reads glTF x as its left, so a game point (x, y, z) is
Blender (-x, -z, y).
"""
import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MODELS = os.path.join(ROOT, "assets", "models")


def E(x, y, z):
    return Vector((-x, -z, y))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.unit_settings.system = "METRIC"


def material(name, rgba, metallic=0.0, roughness=0.5, emission=None):
    m = bpy.data.materials.get(name) or bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emission is not None:
        bsdf.inputs["Emission"].default_value = emission
        bsdf.inputs["Emission Strength"].default_value = 1.0
    m.diffuse_color = rgba
    return m


def _object(name, mesh, mat):
    ob = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(ob)
    mesh.materials.append(mat)
    return ob


def _bevel(ob, width, segments=3):
    mod = ob.modifiers.new("bevel", "BEVEL")
    mod.width = width
    mod.segments = segments
    mod.limit_method = "ANGLE"
    mod.angle_limit = math.radians(35)
    bpy.context.view_layer.objects.active = ob
    ob.select_set(True)
    bpy.ops.object.modifier_apply(modifier="bevel")
    ob.select_set(False)
    for p in ob.data.polygons:
        p.use_smooth = True


def cut_arches(ob, centres, radius, half_width):
    """Cuts a wheel arch (a cylinder across the body) at each game point (x ignored)."""
    for i, (y, z) in enumerate(centres):
        cutter = cylinder_x(f"arch{i}", (0, y, z), radius, 2 * half_width + 0.4, ob.data.materials[0], 40)
        mod = ob.modifiers.new(f"arch{i}", "BOOLEAN")
        mod.operation = "DIFFERENCE"
        mod.object = cutter
        bpy.context.view_layer.objects.active = ob
        ob.select_set(True)
        bpy.ops.object.modifier_apply(modifier=mod.name)
        ob.select_set(False)
        bpy.data.objects.remove(cutter)


def profile_solid(name, profile, half_width, mat, bevel=0.05, taper=0.0, arches=None, arch_radius=0.0):
    """A solid from a side profile [(z, y), ...] (game metres, counter-clockwise seen from the right) extruded
    from x = -half_width to +half_width; `taper` narrows the top edge by that much on each side."""
    bm = bmesh.new()
    ys = [y for _, y in profile]
    lo, hi = min(ys), max(ys)
    left, right = [], []
    for z, y in profile:
        t = (y - lo) / (hi - lo) if hi > lo else 0.0
        w = half_width - taper * t
        left.append(bm.verts.new(E(-w, y, z)))
        right.append(bm.verts.new(E(w, y, z)))
    bm.faces.new(left)
    bm.faces.new(list(reversed(right)))
    n = len(profile)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new([left[i], left[j], right[j], right[i]])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    ob = _object(name, mesh, mat)
    if arches:
        cut_arches(ob, arches, arch_radius, half_width)
    if bevel > 0:
        _bevel(ob, bevel)
    return ob


def box(name, centre, size, mat, bevel=0.0):
    """A box at a game point, size along game x, y, z."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    for v in bm.verts:
        v.co = Vector((v.co.x * size[0], v.co.y * size[2], v.co.z * size[1])) + E(*centre)
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    ob = _object(name, mesh, mat)
    if bevel > 0:
        _bevel(ob, bevel, 2)
    return ob


def cylinder_x(name, centre, radius, width, mat, vertices=32):
    """A cylinder along game x (an axle) at a game point."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=vertices, radius1=radius, radius2=radius, depth=width)
    bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=Matrix.Rotation(math.radians(90), 3, "Y"))
    bmesh.ops.translate(bm, verts=bm.verts, vec=E(*centre))
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    ob = _object(name, mesh, mat)
    for p in ob.data.polygons:
        p.use_smooth = abs(p.normal.x) < 0.9
    return ob


def wheel(name, radius, width, rim_rgba, spokes=5):
    """A wheel centred on the origin rolling about x: tyre with rounded shoulders, a dished rim, spokes, hub."""
    tyre_m = material("tyre", (0.03, 0.03, 0.035, 1), roughness=0.9)
    rim_m = material(name + "_rim", rim_rgba, metallic=0.8, roughness=0.3)
    hub_m = material("hub", (0.2, 0.2, 0.22, 1), metallic=0.6, roughness=0.4)
    parts = [cylinder_x("Tyre", (0, 0, 0), radius, width, tyre_m, 40)]
    _bevel(parts[0], width * 0.22, 3)
    side = width / 2 + 0.004
    parts.append(cylinder_x("Rim", (side - 0.02, 0, 0), radius * 0.66, 0.04, rim_m, 32))
    parts.append(cylinder_x("Hub", (side, 0, 0), radius * 0.16, 0.05, hub_m, 16))
    for i in range(spokes):
        a = 2 * math.pi * i / spokes
        s = box(f"Spoke{i}", (side + 0.005, math.sin(a) * radius * 0.33, math.cos(a) * radius * 0.33),
                (0.03, 0.07, radius * 0.62), rim_m)
        s.data.transform(Matrix.Translation(-E(side + 0.005, 0, 0)))
        s.data.transform(Matrix.Rotation(-a, 4, "X"))
        s.data.transform(Matrix.Translation(E(side + 0.005, 0, 0)))
        parts.append(s)
    return parts


def export(path_rel, objects):
    path = os.path.join(MODELS, path_rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_yup=True,
                              export_apply=True, export_normals=True, export_materials="EXPORT",
                              export_cameras=False, export_lights=False, export_animations=False)
    print("wrote", path)


def preview(path, distance=8.0):
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.samples = 16
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = 800, 500
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.75, 0.8, 0.9, 1)
    scene.world = world
    target = Vector((0, 0, 0.7))
    loc = target + Vector((-0.55, -0.75, 0.32)).normalized() * distance
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    scene.collection.objects.link(cam)
    cam.location = loc
    cam.rotation_mode = "QUATERNION"
    cam.rotation_quaternion = (target - loc).to_track_quat("-Z", "Y")
    scene.camera = cam
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 3
    sun.rotation_euler = (math.radians(40), 0, math.radians(30))
    scene.collection.objects.link(sun)
    bpy.ops.mesh.primitive_plane_add(size=30)
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def preview_arg():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    return argv[0] if argv else None


def build_car(car):
    """The body of a car from its description (see the car_*.py scripts), exported as models/<file>.glb, and its wheel
    as models/<file>_wheel.glb. Returns the body's objects (for a preview)."""
    reset()
    paint = material(car["file"] + "_paint", car["colour"], metallic=0.3, roughness=0.35)
    glass = material("glass", (0.05, 0.08, 0.12, 1), metallic=0.2, roughness=0.1)
    dark = material("trim", (0.04, 0.04, 0.045, 1), roughness=0.7)
    chrome = material("chrome", (0.8, 0.8, 0.82, 1), metallic=1.0, roughness=0.2)
    head = material("headlight", (1, 0.97, 0.85, 1), emission=(1, 0.95, 0.8, 1))
    tail = material("taillight", (0.8, 0.03, 0.02, 1), emission=(0.6, 0.02, 0.01, 1))
    W, L = car["width"] / 2, car["length"] / 2
    hz = car["wheelbase"] / 2
    arches = [(car["radius"], hz), (car["radius"], -hz)]
    objs = [profile_solid("Lower", car["lower"], W, paint, bevel=car.get("bevel", 0.06), arches=arches,
                          arch_radius=car["radius"] + 0.05)]
    for i, (centre, size) in enumerate(car.get("cuts", [])):  # an open load bed
        cutter = box(f"cut{i}", centre, size, dark)
        mod = objs[0].modifiers.new(f"cut{i}", "BOOLEAN")
        mod.operation = "DIFFERENCE"
        mod.object = cutter
        bpy.context.view_layer.objects.active = objs[0]
        objs[0].select_set(True)
        bpy.ops.object.modifier_apply(modifier=mod.name)
        objs[0].select_set(False)
        bpy.data.objects.remove(cutter)
    # The inner wheel wells, dark, so the arches do not show the other side through the body.
    for z in (hz, -hz):
        objs.append(box(f"Well{'F' if z > 0 else 'R'}", (0, car["radius"] + 0.08, z),
                        (car["width"] - 0.5, 0.5, 2 * car["radius"] + 0.1), dark))
    g = car["glass"]
    objs.append(profile_solid("Glass", g, W - 0.06, glass, bevel=0.03, taper=car.get("tumble", 0.12)))
    roof = car.get("roof")
    if roof:
        objs.append(profile_solid("Roof", roof, W - 0.06 - car.get("tumble", 0.12) + 0.02, paint, bevel=0.03))
    for name, z in car.get("pillars", []):
        ys = [y for zz, y in g]
        lo, hi = min(ys), max(ys)
        objs.append(box(name + "L", (-(W - 0.05 - car.get("tumble", 0.12) * 0.5), (lo + hi) / 2, z), (0.05, hi - lo, 0.09), paint))
        objs.append(box(name + "R", ((W - 0.05 - car.get("tumble", 0.12) * 0.5), (lo + hi) / 2, z), (0.05, hi - lo, 0.09), paint))
    fy, ry = car["bumper_y"]
    objs.append(box("BumperF", (0, fy, L + 0.02), (car["width"] * 0.97, 0.2, 0.16), dark, bevel=0.04))
    objs.append(box("BumperR", (0, ry, -L - 0.02), (car["width"] * 0.97, 0.2, 0.16), dark, bevel=0.04))
    hy, hz = car["head"]
    ty, tz = car["tail"]
    for sx, side in ((-1, "L"), (1, "R")):
        objs.append(box("Head" + side, (sx * W * 0.68, hy, hz), (W * 0.42, 0.11, 0.06), head, bevel=0.02))
        objs.append(box("Tail" + side, (sx * W * 0.74, ty, tz), (W * 0.3, 0.12, 0.05), tail, bevel=0.015))
        my, mz = car["mirror"]
        objs.append(box("Mirror" + side, (sx * (W + 0.07), my, mz), (0.14, 0.1, 0.07), paint, bevel=0.02))
    objs.append(box("Grille", (0, car["grille_y"], L + 0.005), (car["width"] * 0.42, 0.14, 0.04), dark))
    objs.append(box("Plate", (0, ry + 0.16, -L - 0.01), (0.5, 0.11, 0.02), material("plate", (0.9, 0.9, 0.85, 1))))
    for extra in car.get("extras", []):
        name, centre, size, which = extra
        objs.append(box(name, centre, size, {"paint": paint, "dark": dark, "chrome": chrome, "glass": glass}[which], bevel=0.02))
    export(f"{car['file']}.glb", objs)
    for o in list(bpy.data.objects):
        o.hide_set(True)
    parts = wheel(car["file"] + "_wheel", car["radius"], car["tyre_width"], car["rim"])
    export(f"{car['file']}_wheel.glb", parts)
    # The wheel's parts by colour: the tyre, and the rim with its spokes and hub.
    tyre = [p for p in parts if p.name == "Tyre"]
    rim_parts = [p for p in parts if p.name != "Tyre"]
    bpy.ops.object.select_all(action="DESELECT")
    for p in rim_parts:
        p.hide_set(False)
        p.select_set(True)
    bpy.context.view_layer.objects.active = rim_parts[0]
    bpy.ops.object.join()
    rim = bpy.context.view_layer.objects.active
    rim.name = "Rim"
    parts = tyre + [rim]
    write_part_meshes(car["file"].replace("car_", ""), objs, parts)
    for o in objs:
        o.hide_set(False)
    # Four wheels in place for the preview.
    hx, hz = car["track"] / 2, car["wheelbase"] / 2
    for sx, sz in ((-1, 1), (1, 1), (-1, -1), (1, -1)):
        for p in parts:
            c = p.copy()
            c.data = p.data.copy()
            if sx < 0:
                c.data.transform(Matrix.Scale(-1, 4, (1, 0, 0)))
            c.data.transform(Matrix.Translation(E(sx * hx, car["radius"], sz * hz)))
            bpy.context.scene.collection.objects.link(c)
    for p in parts:
        p.hide_render = True
    return objs


# ---------------------------------------------------------------------------------- game mesh files
# Until the game places .glb models, it draws each part from a mesh file of its own (assets/meshes/cars/...):
# positions and normals in game axes relative to the part's centre, three indices per triangle. A manifest per
# car lists the parts with their centre and colour, for tools/levels/cars.py.

def _game(v):
    return (-v.x, v.z, -v.y)


def write_part_meshes(car, objects, wheel_parts):
    import json
    out_dir = os.path.join(ROOT, "assets", "meshes", "cars", car)
    os.makedirs(out_dir, exist_ok=True)
    deps = bpy.context.evaluated_depsgraph_get()

    def dump(ob, centre):
        ev = ob.evaluated_get(deps)
        mesh = ev.to_mesh()
        mesh.calc_loop_triangles()
        mesh.calc_normals_split()
        positions, normals, indices, seen = [], [], [], {}
        for tri in mesh.loop_triangles:
            for k in (0, 2, 1):  # the mirror into the game's axes turns the winding round
                li = tri.loops[k]
                v = mesh.vertices[mesh.loops[li].vertex_index].co
                n = mesh.loops[li].normal if tri.use_smooth else tri.normal
                p = _game(ob.matrix_world @ v)
                nn = _game(ob.matrix_world.to_3x3() @ n)
                key = (round(p[0] - centre[0], 4), round(p[1] - centre[1], 4), round(p[2] - centre[2], 4),
                       round(nn[0], 3), round(nn[1], 3), round(nn[2], 3))
                if key not in seen:  # vertices shared by triangles with the same normal are written once
                    seen[key] = len(seen)
                    positions.extend(key[:3])
                    normals.extend(key[3:])
                indices.append(seen[key])
        ev.to_mesh_clear()
        return {"positions": positions, "normals": normals, "indices": indices}

    def colour(ob):
        m = ob.data.materials[0]
        c = list(m.diffuse_color)
        return [round(x, 3) for x in c]

    parts = []
    for ob in objects:
        corners = [_game(ob.matrix_world @ Vector(c)) for c in ob.bound_box]
        centre = [round((min(c[i] for c in corners) + max(c[i] for c in corners)) / 2, 4) for i in range(3)]
        path = f"meshes/cars/{car}/{ob.name}.json"
        with open(os.path.join(ROOT, "assets", path), "w") as f:
            json.dump(dump(ob, centre), f, separators=(",", ":"))
        m = ob.data.materials[0]
        glow = m.name in ("headlight", "taillight")
        parts.append({"name": ob.name, "mesh": path, "centre": centre, "colour": colour(ob), "emissive": glow})
    wheel = []
    for ob in wheel_parts:
        path = f"meshes/cars/{car}/wheel_{ob.name}.json"
        with open(os.path.join(ROOT, "assets", path), "w") as f:
            json.dump(dump(ob, (0, 0, 0)), f, separators=(",", ":"))
        wheel.append({"name": ob.name, "mesh": path, "colour": colour(ob)})
    with open(os.path.join(out_dir, "parts.json"), "w") as f:
        json.dump({"parts": parts, "wheel": wheel}, f, indent=1)
    print("wrote", out_dir)
