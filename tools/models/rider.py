"""The rider: a humanoid in helmet, jacket, gloves, riding trousers and boots, skinned to an armature whose bones
the game addresses by path ("root/Hips/Spine/Chest/...": the armature object is "root"), with the riding clips.

    blender -b --factory-startup -P tools/models/rider.py [-- /tmp/rider.png]

writes assets/models/rider.glb (and a Cycles preview of the riding pose when a PNG path follows "--").

The body is a stick figure grown into a smooth surface by the Skin modifier and one level of subdivision. Each
vertex is bound to its nearest bones with weights 1 / d^4 (d = distance to the bone's segment in the rest pose),
the four largest kept and normalised, so joints bend smoothly; the helmet and visor follow the head alone.
Poses are written as joint positions (two-bone IK for arms and legs, a bent spine for the torso) and turned into
bone rotations; each clip is one action on its own NLA track, exported under the action's name.
Blender axes: z up, the rider faces -y, +x is the rider's left. The rest pose has the hips 0.97 m above the
origin (the feet's soles), arms lowered 50 degrees from the horizontal.
"""
import math
import os
import sys

import bpy
from mathutils import Matrix, Quaternion, Vector

sys.path.insert(0, os.path.dirname(__file__))
import common as C  # noqa: E402

# Rest skeleton: bone -> (parent, head, tail), Blender coordinates.
ARM_DIR = Vector((math.cos(math.radians(50)), 0, -math.sin(math.radians(50))))


def _arm(side):
    s = 1 if side == "l" else -1
    d = Vector((ARM_DIR.x * s, 0, ARM_DIR.z))
    sh = Vector((0.18 * s, 0, 1.41))
    el = sh + d * 0.28
    wr = el + d * 0.26
    return {
        f"{side}Shoulder": ("Chest", Vector((0.04 * s, 0, 1.40)), sh),
        f"{side}Arm": (f"{side}Shoulder", sh, el),
        f"{side}Forearm": (f"{side}Arm", el, wr),
        f"{side}Hand": (f"{side}Forearm", wr, wr + d * 0.09),
    }


def _leg(side):
    s = 1 if side == "l" else -1
    return {
        f"{side}UpperLeg": ("Hips", Vector((0.09 * s, 0, 0.95)), Vector((0.10 * s, 0, 0.52))),
        f"{side}Leg": (f"{side}UpperLeg", Vector((0.10 * s, 0, 0.52)), Vector((0.11 * s, 0, 0.09))),
        f"{side}Foot": (f"{side}Leg", Vector((0.11 * s, 0, 0.09)), Vector((0.11 * s, -0.15, 0.02))),
    }


BONES = {
    "Hips": (None, Vector((0, 0, 0.97)), Vector((0, 0, 1.07))),
    "Spine": ("Hips", Vector((0, 0, 1.07)), Vector((0, 0, 1.22))),
    "Chest": ("Spine", Vector((0, 0, 1.22)), Vector((0, 0, 1.42))),
    "Neck": ("Chest", Vector((0, 0, 1.42)), Vector((0, 0, 1.52))),
    "Head": ("Neck", Vector((0, 0, 1.52)), Vector((0, 0, 1.75))),
}
for _s in ("l", "r"):
    BONES.update(_arm(_s))
    BONES.update(_leg(_s))
ORDER = ["Hips", "Spine", "Chest", "Neck", "Head", "lShoulder", "lArm", "lForearm", "lHand", "rShoulder", "rArm",
         "rForearm", "rHand", "lUpperLeg", "lLeg", "lFoot", "rUpperLeg", "rLeg", "rFoot"]


def length(b):
    return (BONES[b][2] - BONES[b][1]).length


# ---------------------------------------------------------------------------------------------- body and gear

def body_mesh():
    """The skin-modifier body: vertices with radii (x, y) joined by edges; returns the applied mesh object."""
    verts, radii, edges = [], [], []

    def v(p, r):
        verts.append(Vector(p))
        radii.append(r)
        return len(verts) - 1

    pelvis = v((0, 0, 0.93), (0.15, 0.11))
    waist = v((0, 0.0, 1.10), (0.135, 0.095))
    chest = v((0, -0.005, 1.27), (0.165, 0.11))
    top = v((0, 0, 1.39), (0.15, 0.095))
    neck = v((0, 0, 1.49), (0.055, 0.055))
    hb = v((0, -0.01, 1.56), (0.08, 0.09))
    hm = v((0, -0.01, 1.65), (0.095, 0.105))
    ht = v((0, 0, 1.74), (0.05, 0.06))
    edges += [(pelvis, waist), (waist, chest), (chest, top), (top, neck), (neck, hb), (hb, hm), (hm, ht)]
    for s, side in ((1, "l"), (-1, "r")):
        sh = v(BONES[f"{side}Arm"][1], (0.06, 0.06))
        el = v(BONES[f"{side}Forearm"][1], (0.045, 0.045))
        wr = v(BONES[f"{side}Hand"][1], (0.036, 0.03))
        hd = v(BONES[f"{side}Hand"][2], (0.042, 0.022))
        hip = v((0.09 * s, 0, 0.90), (0.085, 0.085))
        kn = v(BONES[f"{side}Leg"][1], (0.062, 0.062))
        an = v(BONES[f"{side}Foot"][1] + Vector((0, 0.01, 0)), (0.05, 0.05))
        heel = v((0.11 * s, 0.04, 0.05), (0.045, 0.045))
        toe = v((0.11 * s, -0.16, 0.04), (0.045, 0.04))
        edges += [(top, sh), (sh, el), (el, wr), (wr, hd), (pelvis, hip), (hip, kn), (kn, an), (an, heel),
                  (an, toe)]
    mesh = bpy.data.meshes.new("rider_body")
    mesh.from_pydata([tuple(p) for p in verts], edges, [])
    obj = bpy.data.objects.new("rider_body", mesh)
    bpy.context.scene.collection.objects.link(obj)
    skin = obj.modifiers.new("skin", "SKIN")
    skin.branch_smoothing = 0.6
    for i, r in enumerate(radii):
        sv = mesh.skin_vertices[0].data[i]
        sv.radius = r
        sv.use_root = i == pelvis
    sub = obj.modifiers.new("subsurf", "SUBSURF")
    sub.levels = 2
    C.apply_modifiers(obj)
    for p in obj.data.polygons:
        p.use_smooth = True
    return obj


def helmet():
    """A full-face helmet: shell, dark visor band, chin guard; returns the parts."""
    shell_mat = C.material("helmet", (0.9, 0.9, 0.92), metallic=0.1, roughness=0.25)
    stripe_mat = C.material("helmet_stripe", (0.85, 0.1, 0.08), roughness=0.3)
    visor_mat = C.material("visor", (0.02, 0.02, 0.03), metallic=0.6, roughness=0.08)
    centre = Vector((0, -0.005, 1.645))
    shell = C.sphere("helmet_shell", centre, 0.145, shell_mat, scale=(0.95, 1.08, 1.0), segments=32, rings=16)
    stripe = C.box("helmet_stripe", centre + Vector((0, 0.0, 0.13)), (0.05, 0.26, 0.05), stripe_mat,
                   rot=(0, 0, 0), bevel=0.015)
    visor = C.sphere("visor", centre + Vector((0, -0.01, 0.005)), 0.147, visor_mat, scale=(0.9, 1.08, 1.0),
                     segments=32, rings=16)
    # Keep only the visor band in front of the face.
    import bmesh
    bm = bmesh.new()
    bm.from_mesh(visor.data)
    gone = [v for v in bm.verts if not (v.co.y < -0.06 and -0.045 < v.co.z < 0.055)]  # local to the sphere
    bmesh.ops.delete(bm, geom=gone, context="VERTS")
    bm.to_mesh(visor.data)
    bm.free()
    solid = visor.modifiers.new("solid", "SOLIDIFY")
    solid.thickness = 0.006
    C.apply_modifiers(visor)
    chin = C.box("chin_guard", centre + Vector((0, -0.105, -0.09)), (0.15, 0.07, 0.06), shell_mat, bevel=0.025)
    return [shell, stripe, visor, chin]


def pads():
    """Knee pads and a back protector over the jacket."""
    pad_mat = C.material("pads", (0.1, 0.1, 0.11), roughness=0.5)
    out = []
    for s in (1, -1):
        out.append(C.box(f"knee_pad_{s}", (0.10 * s, -0.055, 0.53), (0.1, 0.05, 0.15), pad_mat, bevel=0.02))
        out.append(C.box(f"elbow_pad_{s}", tuple(BONES["lForearm" if s > 0 else "rForearm"][1] + Vector((0, 0.03, 0))),
                         (0.07, 0.05, 0.07), pad_mat, bevel=0.02))
    out.append(C.box("back_protector", (0, 0.085, 1.2), (0.2, 0.05, 0.3), pad_mat, bevel=0.03))
    return out


def seg_distance(p, a, b):
    ab = b - a
    t = max(0.0, min(1.0, (p - a).dot(ab) / ab.length_squared))
    return (p - (a + ab * t)).length


def bind(obj, rigid=None):
    """Vertex groups: nearest bones, weight 1/d^4, four kept; rigid = {material name: bone} forces one bone."""
    groups = {b: obj.vertex_groups.new(name=b) for b in ORDER}
    mats = [m.name for m in obj.data.materials]
    vert_mat = {}
    for poly in obj.data.polygons:
        for vi in poly.vertices:
            vert_mat[vi] = mats[poly.material_index] if mats else ""
    for v in obj.data.vertices:
        m = vert_mat.get(v.index, "")
        if rigid and m in rigid:
            groups[rigid[m]].add([v.index], 1.0, "REPLACE")
            continue
        ds = sorted((seg_distance(v.co, BONES[b][1], BONES[b][2]), b) for b in ORDER)
        ws = [(1.0 / (d ** 4 + 1e-7), b) for d, b in ds[:4]]
        total = sum(w for w, _ in ws)
        for w, b in ws:
            if w / total > 0.01:
                groups[b].add([v.index], w / total, "REPLACE")


def paint_gear(obj):
    """Materials on the skinned body by the bone each face belongs to most: jacket, trousers, gloves, boots."""
    jacket = C.material("jacket", (0.75, 0.06, 0.05), roughness=0.55)
    jacket_dark = C.material("jacket_dark", (0.08, 0.08, 0.09), roughness=0.6)
    trousers = C.material("trousers", (0.12, 0.13, 0.16), roughness=0.7)
    gloves = C.material("gloves", (0.05, 0.05, 0.05), roughness=0.5)
    boots = C.material("boots", (0.04, 0.04, 0.045), roughness=0.4)
    skin = C.material("skin", (0.8, 0.6, 0.48), roughness=0.7)
    table = [jacket, jacket_dark, trousers, gloves, boots, skin]
    obj.data.materials.clear()
    for m in table:
        obj.data.materials.append(m)
    for poly in obj.data.polygons:
        c = poly.center
        best = min(ORDER, key=lambda b: seg_distance(c, BONES[b][1], BONES[b][2]))
        if best.endswith("Hand"):
            idx = 3
        elif best.endswith("Foot") or (best.endswith("Leg") and not best.endswith("UpperLeg") and c.z < 0.3):
            idx = 4
        elif best.endswith("Leg"):
            idx = 2
        elif best == "Hips" and c.z < 1.0:
            idx = 2
        elif best in ("Neck", "Head"):
            idx = 5
        elif best in ("Spine", "Chest", "Hips") and abs(c.x) > 0.11:
            idx = 1  # dark side panels
        else:
            idx = 0
        poly.material_index = idx


# ---------------------------------------------------------------------------------------------- armature and poses

def armature():
    data = bpy.data.armatures.new("root")
    arm = bpy.data.objects.new("root", data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    for b in ORDER:
        parent, head, tail = BONES[b]
        eb = data.edit_bones.new(b)
        eb.head, eb.tail = head, tail
        eb.roll = 0
        if parent:
            eb.parent = data.edit_bones[parent]
            eb.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    return arm


def two_bone(a, t, l1, l2, hint):
    """Joint positions (mid, end) of a two-bone chain from a toward t, bending toward hint."""
    d_vec = t - a
    d = max(1e-4, min(d_vec.length, (l1 + l2) * 0.999))
    u = d_vec.normalized()
    cos_a = max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)))
    sin_a = math.sqrt(max(0.0, 1 - cos_a * cos_a))
    v = hint - u * hint.dot(u)
    v = v.normalized() if v.length > 1e-6 else Vector((0, -1, 0))
    mid = a + u * (l1 * cos_a) + v * (l1 * sin_a)
    end = mid + ((a + u * d) - mid).normalized() * l2
    return mid, end


class Pose:
    """A pose as the rider's intentions: hips place, torso lean, hands and ankles, head turn."""

    def __init__(self, **kw):
        self.hips = Vector(kw.get("hips", (0, 0, 0.97)))
        self.pitch = kw.get("pitch", 0.0)  # torso forward lean, degrees
        self.roll = kw.get("roll", 0.0)  # torso lean to the left, degrees
        self.twist = kw.get("twist", 0.0)  # torso turn to the left, degrees
        self.head_pitch = kw.get("head_pitch", 0.0)  # head nod down, degrees (relative to the chest)
        self.head_turn = kw.get("head_turn", 0.0)
        self.hands = {s: Vector(kw[f"hand_{s}"]) for s in "lr"} if "hand_l" in kw else None
        self.ankles = {s: Vector(kw[f"ankle_{s}"]) for s in "lr"} if "ankle_l" in kw else None
        self.elbow_hint = kw.get("elbow_hint", (0.6, 0.3, -0.5))  # x mirrored for the right arm
        self.knee_hint = kw.get("knee_hint", (0.2, -1.0, 0.0))
        self.toe = Vector(kw.get("toe", (0, -1, -0.25)))


def rot_about(axis, deg):
    return Quaternion(Vector(axis), math.radians(deg))


def solve(pose):
    """World (armature-space) rotation delta and head position of every bone for the pose."""
    q = {}
    head = {}

    def place(b, qb):
        parent = BONES[b][0]
        if parent is None:
            head[b] = pose.hips.copy()
        else:
            head[b] = head[parent] + q[parent] @ (BONES[b][1] - BONES[parent][1])
        q[b] = qb

    torso = rot_about((0, 0, 1), pose.twist) @ rot_about((0, 1, 0), pose.roll) @ rot_about((1, 0, 0), pose.pitch)
    part = lambda f: Quaternion().slerp(torso, f)
    place("Hips", part(0.35))
    place("Spine", part(0.7))
    place("Chest", torso)
    place("Neck", torso @ rot_about((1, 0, 0), -pose.pitch * 0.35))
    place("Head", rot_about((0, 0, 1), pose.head_turn) @ torso @ rot_about((1, 0, 0), -pose.pitch * 0.7 + pose.head_pitch))
    for s, sx in (("l", 1), ("r", -1)):
        place(f"{s}Shoulder", torso)
        base = torso
        if pose.hands:
            a = head[f"{s}Shoulder"] + torso @ (BONES[f"{s}Arm"][1] - BONES[f"{s}Shoulder"][1])
            hint = Vector(pose.elbow_hint)
            hint.x *= sx
            mid, end = two_bone(a, pose.hands[s], length(f"{s}Arm"), length(f"{s}Forearm"), hint)
            d0 = base @ (BONES[f"{s}Arm"][2] - BONES[f"{s}Arm"][1]).normalized()
            qa = d0.rotation_difference((mid - a).normalized()) @ base
            place(f"{s}Arm", qa)
            d0 = qa @ (BONES[f"{s}Forearm"][2] - BONES[f"{s}Forearm"][1]).normalized()
            qf = d0.rotation_difference((end - mid).normalized()) @ qa
            place(f"{s}Forearm", qf)
            place(f"{s}Hand", qf)
        else:
            for b in ("Arm", "Forearm", "Hand"):
                place(f"{s}{b}", base)
        hips_q = q["Hips"]
        if pose.ankles:
            a = head["Hips"] + hips_q @ (BONES[f"{s}UpperLeg"][1] - BONES["Hips"][1])
            hint = Vector(pose.knee_hint)
            hint.x *= sx
            mid, end = two_bone(a, pose.ankles[s], length(f"{s}UpperLeg"), length(f"{s}Leg"), hint)
            d0 = (BONES[f"{s}UpperLeg"][2] - BONES[f"{s}UpperLeg"][1]).normalized()
            qu = d0.rotation_difference((mid - a).normalized())
            place(f"{s}UpperLeg", qu)
            d0 = qu @ (BONES[f"{s}Leg"][2] - BONES[f"{s}Leg"][1]).normalized()
            ql = d0.rotation_difference((end - mid).normalized()) @ qu
            place(f"{s}Leg", ql)
            d0 = ql @ (BONES[f"{s}Foot"][2] - BONES[f"{s}Foot"][1]).normalized()
            place(f"{s}Foot", d0.rotation_difference(pose.toe.normalized()) @ ql)
        else:
            for b in ("UpperLeg", "Leg", "Foot"):
                place(f"{s}{b}", hips_q)
    return q, head


def apply_pose(arm, pose, frame):
    """Keys every bone at the frame: posed matrix = translation(head) x delta x rest rotation."""
    q, head = solve(pose)
    for b in ORDER:
        pb = arm.pose.bones[b]
        rest = arm.data.bones[b].matrix_local
        m = Matrix.Translation(head[b]) @ (q[b].to_matrix().to_4x4() @ rest.to_3x3().to_4x4())
        pb.matrix = m
        bpy.context.view_layer.update()
    for b in ORDER:
        pb = arm.pose.bones[b]
        pb.keyframe_insert("rotation_quaternion", frame=frame)
        pb.keyframe_insert("location", frame=frame)


def clip(arm, name, keys):
    """An action from (frame, Pose) pairs, pushed onto its own NLA track so the exporter writes it."""
    action = bpy.data.actions.new(name)
    arm.animation_data_create()
    arm.animation_data.action = action
    for pb in arm.pose.bones:
        pb.rotation_mode = "QUATERNION"
    for frame, pose in keys:
        apply_pose(arm, pose, frame)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = arm.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, int(keys[0][0]), action)
    strip.name = name
    arm.animation_data.action = None
    return action


# The seat pose shared by the clips, in the rider's frame: hips 0.97 m up, hands forward at the bars, feet on
# pegs or pedals below and a little ahead of the hips.
HANDS = {"hand_l": (0.27, -0.52, 1.13), "hand_r": (-0.27, -0.52, 1.13)}
FEET = {"ankle_l": (0.17, -0.08, 0.45), "ankle_r": (-0.17, -0.08, 0.45)}


def seat(**kw):
    base = dict(pitch=28, head_pitch=-8, **HANDS, **FEET)
    base.update(kw)
    return Pose(**base)


def crank(phase, centre=(0.0, -0.12, 0.36), radius=0.17):
    """Ankle positions on the pedal circle: the left pedal at the phase (0 = forward), the right opposite."""
    out = {}
    for s, sx, ph in (("l", 1, phase), ("r", -1, phase + math.pi)):
        out[f"ankle_{s}"] = (0.12 * sx, centre[1] - radius * math.cos(ph), centre[2] + 0.06 + radius * math.sin(ph))
    return out


def make_clips(arm):
    fps = 30
    clip(arm, "ride_center", [(0, seat()), (30, seat())])
    clip(arm, "ride_lean_left", [(0, seat(roll=22, hips=(0.05, 0, 0.96), head_pitch=-4)),
                                 (30, seat(roll=22, hips=(0.05, 0, 0.96), head_pitch=-4))])
    clip(arm, "ride_lean_right", [(0, seat(roll=-22, hips=(-0.05, 0, 0.96), head_pitch=-4)),
                                  (30, seat(roll=-22, hips=(-0.05, 0, 0.96), head_pitch=-4))])
    fwd = dict(pitch=48, hips=(0, -0.06, 0.95), head_pitch=-20, elbow_hint=(0.9, 0.0, -0.3))
    clip(arm, "ride_forward", [(0, seat(**fwd)), (30, seat(**fwd))])
    back = dict(pitch=6, hips=(0, 0.08, 0.97), head_pitch=4)
    clip(arm, "ride_back", [(0, seat(**back)), (30, seat(**back))])
    down = dict(FEET, ankle_r=(-0.34, -0.12, 0.1))
    clip(arm, "slow_foot_down", [(0, seat(pitch=18, roll=-5, **{k: v for k, v in down.items()})),
                                 (30, seat(pitch=18, roll=-5, **{k: v for k, v in down.items()}))])
    # Reverse: the feet push the ground forward in turn (the rider walks the bike backwards).
    paddle = []
    for i in range(0, 31, 3):
        t = i / 30 * 2 * math.pi
        lf = (0.3, -0.15 - 0.2 * math.cos(t), 0.1 + max(0.0, 0.12 * math.sin(t)))
        rf = (-0.3, -0.15 + 0.2 * math.cos(t), 0.1 + max(0.0, -0.12 * math.sin(t)))
        paddle.append((i, seat(pitch=14, head_pitch=10, head_turn=25, ankle_l=lf, ankle_r=rf)))
    clip(arm, "reverse_paddle", paddle)
    # Pedalling: one crank turn a second, feet on the pedal circle; the hips rock a little with the stroke.
    pedal = []
    for i in range(0, 31, 2):
        ph = i / 30 * 2 * math.pi
        pedal.append((i, seat(pitch=32, roll=2.5 * math.sin(ph), head_pitch=-12, knee_hint=(0.1, -1.0, 0.2),
                              **crank(ph))))
    clip(arm, "pedal", pedal)
    pedals_level = crank(0.0)
    pedals_level["ankle_l"] = (0.12, -0.29, 0.42)
    pedals_level["ankle_r"] = (-0.12, 0.05, 0.42)
    # Bunny hop: crouch, spring up pulling the bars, tuck the feet, land soft.
    clip(arm, "bunnyHop", [
        (0, seat(pitch=30, **pedals_level)),
        (6, seat(pitch=45, hips=(0, 0.02, 0.86), head_pitch=-15, **pedals_level)),
        (12, seat(pitch=15, hips=(0, 0.04, 1.07), hand_l=(0.27, -0.42, 1.28), hand_r=(-0.27, -0.42, 1.28),
                  ankle_l=(0.12, -0.25, 0.6), ankle_r=(-0.12, 0.02, 0.6))),
        (18, seat(pitch=38, hips=(0, 0.0, 1.0), ankle_l=(0.12, -0.3, 0.68), ankle_r=(-0.12, -0.02, 0.68))),
        (27, seat(pitch=40, hips=(0, 0.02, 0.9), **pedals_level)),
        (36, seat(pitch=30, **pedals_level))])
    # Manual: hips far back over the rear wheel, arms straight, front wheel held up by the rider's weight.
    man = dict(pitch=8, hips=(0, 0.16, 0.95), head_pitch=-14, hand_l=(0.27, -0.5, 1.08), hand_r=(-0.27, -0.5, 1.08),
               elbow_hint=(0.3, 0.0, -1.0), **pedals_level)
    clip(arm, "manual", [(0, seat(pitch=28, **pedals_level)), (8, seat(**man)), (30, seat(**man)),
                         (40, seat(pitch=28, **pedals_level))])
    # Back flip: lean back to throw the bike round, tuck tight through the turn, open out to land.
    tuck = dict(pitch=55, hips=(0, 0.02, 0.9), head_pitch=-30, ankle_l=(0.12, -0.2, 0.62), ankle_r=(-0.12, -0.1, 0.62))
    clip(arm, "backflip360", [
        (0, seat(pitch=28, **pedals_level)),
        (6, seat(pitch=-5, hips=(0, 0.12, 1.0), head_pitch=25, **pedals_level)),
        (14, seat(**tuck)), (30, seat(**tuck)),
        (38, seat(pitch=20, hips=(0, 0.06, 1.0), **pedals_level)),
        (45, seat(pitch=28, **pedals_level))])
    # Turn to the right: the shoulders lead, the head looks over the right shoulder, the hips follow.
    clip(arm, "rightflip180", [
        (0, seat(pitch=28, **pedals_level)),
        (6, seat(pitch=38, hips=(0, 0, 0.9), **pedals_level)),
        (14, seat(pitch=20, twist=-35, head_turn=-40, hips=(0, 0, 1.05), ankle_l=(0.12, -0.22, 0.6),
                  ankle_r=(-0.12, -0.02, 0.6))),
        (24, seat(pitch=25, twist=-20, head_turn=-20, hips=(0, 0, 1.0), **pedals_level)),
        (32, seat(pitch=28, **pedals_level))])
    return fps


def main():
    C.reset()
    arm = armature()
    body = body_mesh()
    paint_gear(body)
    gear = helmet() + pads()
    rider = C.join("rider_mesh", [body] + gear)
    bind(rider, rigid={"helmet": "Head", "helmet_stripe": "Head", "visor": "Head"})
    # Pads follow the bone they sit on: re-bind them to their nearest bone alone.
    pads_idx = [i for i, m in enumerate(rider.data.materials) if m.name == "pads"]
    if pads_idx:
        pad_verts = {vi for p in rider.data.polygons if p.material_index in pads_idx for vi in p.vertices}
        for vg in rider.vertex_groups:
            vg.remove(list(pad_verts))
        for vi in pad_verts:
            co = rider.data.vertices[vi].co
            b = min(ORDER, key=lambda n: seg_distance(co, BONES[n][1], BONES[n][2]))
            rider.vertex_groups[b].add([vi], 1.0, "REPLACE")
    rider.parent = arm
    mod = rider.modifiers.new("skin", "ARMATURE")
    mod.object = arm
    make_clips(arm)
    bpy.context.scene.frame_end = 45
    C.export("rider.glb", [arm, rider], animations=True, skins=True)
    png = C.preview_arg()
    if png:
        # One picture per clip at a telling frame, seen from the rider's left front.
        for t in arm.animation_data.nla_tracks:
            t.mute = True
        shots = [("ride_center", 0), ("ride_lean_left", 0), ("ride_forward", 0), ("slow_foot_down", 0),
                 ("pedal", 4), ("reverse_paddle", 9), ("bunnyHop", 12), ("manual", 15), ("backflip360", 20),
                 ("rightflip180", 14)]
        for name, frame in shots:
            arm.animation_data.action = bpy.data.actions[name]
            bpy.context.scene.frame_set(frame)
            C.render_preview(png.replace(".png", f"_{name}.png"), target=(0, -0.2, 0.85), distance=3.0, azimuth=70,
                             elevation=10, size=(320, 240), samples=8)
        arm.animation_data.action = None
        bpy.context.scene.frame_set(0)
        for pb in arm.pose.bones:
            pb.matrix_basis = Matrix()
        C.render_preview(png.replace(".png", "_rest.png"), target=(0, 0, 0.9), distance=3.2, azimuth=20,
                         elevation=8)


main()
