#!/usr/bin/env python3
"""Writes the stick figures, their animators and clips, and the figure viewer scene.

    tools/figuregen/figuregen.py [ASSETS_DIR]      (default: the repository's assets/)

Both figures share one skeleton. Every pose below is a set of local Euler angles (degrees, applied
z, then x, then y, as the engine does) per bone; a limb hangs along its bone's -Y at rest, so
a negative x swings it forward and a positive z swings it toward +X (the figure's right).
The shields and the gun are placed by forward kinematics so that they face forward in the poses
that show them. Run it after changing anything here and commit what it writes.
"""

import json
import math
import os
import sys

# ---------------------------------------------------------------------------------------------
# Rotations, with the engine's conventions (Y up, +Z forward, +X right, left-handed).


def q_axis(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def q_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def q_inv(q):
    return (q[0], -q[1], -q[2], -q[3])


def q_euler(e):
    return q_mul(q_axis((0, 1, 0), e[1]), q_mul(q_axis((1, 0, 0), e[0]), q_axis((0, 0, 1), e[2])))


def q_rotate(q, v):
    p = q_mul(q_mul(q, (0, v[0], v[1], v[2])), q_inv(q))
    return (p[1], p[2], p[3])


def euler_of(q):
    w, x, y, z = q
    # Rows of the rotation matrix, read back as the engine's EulerFromQuat does.
    m12 = 2 * (y * z - w * x)
    m02 = 2 * (x * z + w * y)
    m22 = 1 - 2 * (x * x + y * y)
    m10 = 2 * (x * y + w * z)
    m11 = 1 - 2 * (x * x + z * z)
    ex = math.degrees(math.asin(max(-1.0, min(1.0, -m12))))
    ey = math.degrees(math.atan2(m02, m22))
    ez = math.degrees(math.atan2(m10, m11))
    return [round(ex, 2), round(ey, 2), round(ez, 2)]


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


# ---------------------------------------------------------------------------------------------
# The skeleton: (bone, parent, local position at rest). About 1.65 units tall, big round head.

SKELETON = [
    ("Skelet.c", None, (0, 0, 0)),
    ("root", "Skelet.c", (0, 0, 0)),
    ("pelvis", "root", (0, 0.80, 0)),
    ("spine_01", "pelvis", (0, 0.10, 0)),
    ("spine_02", "spine_01", (0, 0.12, 0)),
    ("spine_03", "spine_02", (0, 0.12, 0)),
    ("neck", "spine_03", (0, 0.14, 0)),
    ("head", "neck", (0, 0.07, 0)),
    ("clavicle_l", "spine_03", (-0.04, 0.08, 0)),
    ("upperarm_l", "clavicle_l", (-0.15, 0, 0)),
    ("lowerarm_l", "upperarm_l", (0, -0.25, 0)),
    ("hand_l", "lowerarm_l", (0, -0.23, 0)),
    ("clavicle_r", "spine_03", (0.04, 0.08, 0)),
    ("upperarm_r", "clavicle_r", (0.15, 0, 0)),
    ("lowerarm_r", "upperarm_r", (0, -0.25, 0)),
    ("hand_r", "lowerarm_r", (0, -0.23, 0)),
    ("thigh_l", "pelvis", (-0.10, -0.03, 0)),
    ("calf_l", "thigh_l", (0, -0.36, 0)),
    ("foot_l", "calf_l", (0, -0.36, 0)),
    ("thigh_r", "pelvis", (0.10, -0.03, 0)),
    ("calf_r", "thigh_r", (0, -0.36, 0)),
    ("foot_r", "calf_r", (0, -0.36, 0)),
]
PARENT = {b: p for b, p, _ in SKELETON}
REST = {b: pos for b, _, pos in SKELETON}


def bone_path(bone):
    parts = []
    while bone:
        parts.append(bone)
        bone = PARENT[bone]
    return "/".join(reversed(parts))


def world_pose(bone, pose):
    """World position and rotation of a bone under a pose {bone: euler} (and "pelvis_pos")."""
    if bone is None:
        return (0, 0, 0), (1, 0, 0, 0)
    ppos, prot = world_pose(PARENT[bone], pose)
    local = REST[bone]
    if bone == "pelvis" and "pelvis_pos" in pose:
        local = pose["pelvis_pos"]
    rot = q_mul(prot, q_euler(pose.get(bone, (0, 0, 0))))
    return add(ppos, q_rotate(prot, local)), rot


def attach(bone, pose, world_pos, world_euler):
    """Local position and Euler angles under `bone` that put a child at a world pose."""
    bpos, brot = world_pose(bone, pose)
    inv = q_inv(brot)
    local_pos = q_rotate(inv, sub(world_pos, bpos))
    local_rot = q_mul(inv, q_euler(world_euler))
    return [round(v, 3) for v in local_pos], euler_of(local_rot)


# ---------------------------------------------------------------------------------------------
# Looks.

HERO = {"body": "#2F6FDE", "head": "#4C86F0", "ends": "#1C3F8C", "eyes": "#10131A"}
ENEMY = {"body": "#D63A3A", "head": "#E2514A", "ends": "#7E1C1C", "eyes": "#FFFFFF"}
SHIELD, SHIELD_RIM, SHIELD_BOSS = "#F5C518", "#B7860B", "#FFF0A6"
GUN, GUN_SLIDE, MASK = "#262626", "#4D4D4D", "#15151A"


def drawer(name, mesh, color, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), shadows=True):
    return {"name": name,
            "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
            "components": [{"type": "MeshDrawer", "mesh": mesh, "color": color,
                            "castShadows": shadows}]}


def limb(color, length, width, down=True):
    """A capsule along the bone, from its origin to its child, a little longer to close joints."""
    sign = -1 if down else 1
    return drawer("geo", "capsule", color, (0, sign * length / 2, 0), (0, 0, 0),
                  (width, length / 2 + width / 4, width))


def bone_visuals(bone, look):
    b, h, e = look["body"], look["head"], look["ends"]
    if bone == "pelvis":
        return [drawer("geo", "capsule", b, (0, -0.01, 0), (0, 0, 90), (0.2, 0.15, 0.18))]
    if bone == "spine_01":
        return [drawer("geo", "capsule", b, (0, 0.06, 0), (0, 0, 0), (0.2, 0.1, 0.17))]
    if bone == "spine_02":
        return [drawer("geo", "capsule", b, (0, 0.06, 0), (0, 0, 0), (0.23, 0.11, 0.18))]
    if bone == "spine_03":
        return [drawer("geo", "capsule", b, (0, 0.04, 0), (0, 0, 0), (0.26, 0.1, 0.19)),
                drawer("shoulders", "capsule", b, (0, 0.08, 0), (0, 0, 90), (0.12, 0.2, 0.12))]
    if bone == "neck":
        return [limb(b, 0.08, 0.08, down=False)]
    if bone == "head":
        return [drawer("geo", "sphere", h, (0, 0.13, 0), (0, 0, 0), (0.34, 0.34, 0.34))]
    if bone.startswith("upperarm"):
        return [limb(b, 0.25, 0.11)]
    if bone.startswith("lowerarm"):
        return [limb(b, 0.23, 0.1)]
    if bone.startswith("hand"):
        return [drawer("geo", "sphere", e, (0, -0.04, 0), (0, 0, 0), (0.12, 0.12, 0.12))]
    if bone.startswith("thigh"):
        return [limb(b, 0.36, 0.13)]
    if bone.startswith("calf"):
        return [limb(b, 0.36, 0.11)]
    if bone.startswith("foot"):
        return [drawer("geo", "capsule", e, (0, -0.01, 0.05), (90, 0, 0), (0.1, 0.09, 0.1))]
    return []


def face(look, masked):
    """Eyes (and the criminal's mask) on the front of the head, so facing reads at a glance."""
    parts = []
    if masked:
        parts.append(drawer("mask", "cylinder", MASK, (0, 0.15, 0), (0, 0, 0), (0.35, 0.035, 0.35)))
    for side, x in (("eye_l", -0.065), ("eye_r", 0.065)):
        parts.append(drawer(side, "sphere", look["eyes"], (x, 0.15, 0.155), (0, 0, 0),
                            (0.06, 0.07, 0.04), shadows=False))
    return parts


# ---------------------------------------------------------------------------------------------
# Poses and clips. A key lists the bones it turns; bones it leaves out are at rest.

STANCE = {"thigh_l": (0, 0, -4), "thigh_r": (0, 0, 4), "foot_l": (0, 0, 4), "foot_r": (0, 0, -4)}

# The hero holds the shield on its left forearm, which lies across the body in front.
HERO_IDLE_ARM_L = {"clavicle_l": (0, 0, 0), "upperarm_l": (-28, 35, -14),
                   "lowerarm_l": (-80, 0, 0), "hand_l": (0, 0, 0)}
HERO_DEFEND_ARM_L = {"clavicle_l": (0, 0, 8), "upperarm_l": (-70, 45, -10),
                     "lowerarm_l": (-82, 0, 0), "hand_l": (0, 0, 0)}
HERO_RUN_ARM_L = {"clavicle_l": (0, 0, 6), "upperarm_l": (-65, 45, -5),
                  "lowerarm_l": (-70, 0, 0), "hand_l": (0, 0, 0)}


def merge(*dicts):
    out = {}
    for d in dicts:
        out.update(d)
    return out


def clip(length, keys, easing="smooth", positions=None):
    """keys: [(time, {bone: euler})]; positions: {bone: [(time, xyz)]}."""
    tracks = {}
    bones = []
    for _, pose in keys:
        for bone in pose:
            if bone not in bones:
                bones.append(bone)
    for bone in bones:
        rot = []
        for t, pose in keys:
            e = pose.get(bone, (0, 0, 0))
            rot.append([t] + [float(v) for v in e])
        if all(k[1:] == rot[0][1:] for k in rot):
            rot = [[0.0] + rot[0][1:]]  # a bone held still needs one key
        tracks[bone_path(bone)] = {"rotation": rot}
    for bone, keys_ in (positions or {}).items():
        entry = tracks.setdefault(bone_path(bone), {})
        entry["position"] = [[t] + [float(v) for v in p] for t, p in keys_]
    return {"kind": "clip", "length": length, "easing": easing, "tracks": tracks}


def pelvis_bob(times_heights):
    return {"pelvis": [(t, (0, h, 0)) for t, h in times_heights]}


def hero_clips():
    idle_a = merge(STANCE, HERO_IDLE_ARM_L, {
        "spine_02": (1, 0, 0), "spine_03": (0, 0, 0), "neck": (0, 0, 0), "head": (-2, 0, 0),
        "upperarm_r": (0, 0, 10), "lowerarm_r": (-12, 0, 0), "clavicle_r": (0, 0, 0)})
    idle_b = merge(STANCE, HERO_IDLE_ARM_L, {
        "spine_02": (-2, 0, 0), "spine_03": (-2, 0, 0), "neck": (0, 4, 0), "head": (-5, 4, 0),
        "upperarm_r": (-4, 0, 13), "lowerarm_r": (-18, 0, 0), "clavicle_r": (0, 0, 3),
        "clavicle_l": (0, 0, -2), "upperarm_l": (-30, 35, -14)})
    idle = clip(2.4, [(0, idle_a), (1.2, idle_b)],
                positions=pelvis_bob([(0, 0.80), (1.2, 0.81)]))

    # Run: a 0.5 s stride; the shield arm stays forward while legs and right arm swing.
    lean = {"spine_01": (12, 0, 0), "spine_02": (6, 0, 0), "neck": (-10, 0, 0), "head": (-8, 0, 0)}
    def stride(l_thigh, l_calf, r_thigh, r_calf, r_arm, r_fore, twist):
        return merge(lean, HERO_RUN_ARM_L, {
            "pelvis": (0, twist, 0), "spine_03": (0, -twist * 1.5, 0),
            "thigh_l": (l_thigh, 0, -2), "calf_l": (l_calf, 0, 0), "foot_l": (-l_calf * 0.3, 0, 0),
            "thigh_r": (r_thigh, 0, 2), "calf_r": (r_calf, 0, 0), "foot_r": (-r_calf * 0.3, 0, 0),
            "upperarm_r": (r_arm, 0, 12), "lowerarm_r": (r_fore, 0, 0)})
    run = clip(0.5, [
        (0.0, stride(-48, 18, 32, 70, -45, -80, -9)),
        (0.125, stride(-5, 25, -62, 105, -5, -60, 0)),
        (0.25, stride(32, 70, -48, 18, 35, -35, 9)),
        (0.375, stride(-62, 105, -5, 25, -5, -60, 0)),
    ], positions=pelvis_bob([(0, 0.69), (0.125, 0.78), (0.25, 0.69), (0.375, 0.78)]))

    # Defend: braced, low, shield up in front of the chest, a slight sway while held.
    brace = {"thigh_l": (-28, 0, -10), "calf_l": (38, 0, 0), "foot_l": (-10, 0, 8),
             "thigh_r": (12, 0, 12), "calf_r": (28, 0, 0), "foot_r": (-30, 0, -10),
             "spine_01": (10, -8, 0), "spine_02": (4, -4, 0), "head": (-10, 0, 0),
             "upperarm_r": (18, 0, 30), "lowerarm_r": (-35, 0, 0)}
    defend = clip(1.6, [
        (0.0, merge(brace, HERO_DEFEND_ARM_L)),
        (0.8, merge(brace, HERO_DEFEND_ARM_L, {"spine_02": (6, -6, 0), "head": (-12, 3, 0)})),
    ], positions=pelvis_bob([(0, 0.71), (0.8, 0.70)]))

    # Three shield strikes: a straight bash, a sweep from left to right, an overhead slam.
    bash = clip(0.5, [
        (0.0, merge(STANCE, HERO_DEFEND_ARM_L, {"spine_02": (0, 25, 0), "upperarm_l": (-40, 30, -25),
                                               "lowerarm_l": (-110, 0, 0), "upperarm_r": (10, 0, 25)})),
        (0.12, merge(STANCE, HERO_DEFEND_ARM_L, {"spine_01": (18, -20, 0), "spine_02": (8, -15, 0),
                                                "upperarm_l": (-88, 10, -12), "lowerarm_l": (-30, 0, 0),
                                                "thigh_l": (-40, 0, -6), "calf_l": (30, 0, 0),
                                                "thigh_r": (25, 0, 6), "upperarm_r": (30, 0, 35)})),
        (0.28, merge(STANCE, HERO_DEFEND_ARM_L, {"spine_01": (15, -18, 0), "upperarm_l": (-86, 10, -12),
                                                "lowerarm_l": (-35, 0, 0), "thigh_l": (-38, 0, -6),
                                                "calf_l": (30, 0, 0), "thigh_r": (22, 0, 6),
                                                "upperarm_r": (28, 0, 32)})),
        (0.5, merge(STANCE, HERO_IDLE_ARM_L)),
    ], positions={"pelvis": [(0, (0, 0.80, -0.05)), (0.12, (0, 0.74, 0.15)),
                             (0.28, (0, 0.75, 0.12)), (0.5, (0, 0.80, 0))]})
    sweep = clip(0.55, [
        (0.0, merge(STANCE, {"spine_01": (5, -35, 0), "spine_02": (0, -20, 0),
                             "upperarm_l": (-40, 0, -75), "lowerarm_l": (-40, 0, 0),
                             "upperarm_r": (0, 0, 30)})),
        (0.16, merge(STANCE, {"spine_01": (8, 35, 0), "spine_02": (4, 25, 0),
                              "upperarm_l": (-85, 60, -20), "lowerarm_l": (-20, 0, 0),
                              "upperarm_r": (25, 0, 40), "thigh_l": (-25, 0, -8),
                              "calf_l": (25, 0, 0)})),
        (0.32, merge(STANCE, {"spine_01": (6, 40, 0), "spine_02": (4, 25, 0),
                              "upperarm_l": (-80, 70, -20), "lowerarm_l": (-25, 0, 0),
                              "upperarm_r": (22, 0, 38), "thigh_l": (-22, 0, -8),
                              "calf_l": (22, 0, 0)})),
        (0.55, merge(STANCE, HERO_IDLE_ARM_L)),
    ], positions=pelvis_bob([(0, 0.79), (0.16, 0.76), (0.32, 0.76), (0.55, 0.80)]))
    slam = clip(0.65, [
        (0.0, merge(STANCE, {"spine_01": (-12, 0, 0), "spine_02": (-6, 0, 0), "head": (-15, 0, 0),
                             "upperarm_l": (-165, 0, -10), "lowerarm_l": (-30, 0, 0),
                             "upperarm_r": (-150, 0, 20), "lowerarm_r": (-30, 0, 0)})),
        (0.14, merge(STANCE, {"spine_01": (-16, 0, 0), "spine_02": (-8, 0, 0), "head": (-18, 0, 0),
                              "upperarm_l": (-175, 0, -8), "lowerarm_l": (-20, 0, 0),
                              "upperarm_r": (-160, 0, 20), "lowerarm_r": (-20, 0, 0)})),
        (0.26, merge(STANCE, {"spine_01": (32, 0, 0), "spine_02": (12, 0, 0), "head": (-20, 0, 0),
                              "upperarm_l": (-70, 0, -10), "lowerarm_l": (-15, 0, 0),
                              "upperarm_r": (-40, 0, 25), "thigh_l": (-45, 0, -10),
                              "calf_l": (60, 0, 0), "thigh_r": (-45, 0, 10), "calf_r": (60, 0, 0),
                              "foot_l": (-15, 0, 0), "foot_r": (-15, 0, 0)})),
        (0.42, merge(STANCE, {"spine_01": (30, 0, 0), "spine_02": (10, 0, 0), "head": (-18, 0, 0),
                              "upperarm_l": (-68, 0, -10), "lowerarm_l": (-15, 0, 0),
                              "upperarm_r": (-38, 0, 25), "thigh_l": (-42, 0, -10),
                              "calf_l": (56, 0, 0), "thigh_r": (-42, 0, 10), "calf_r": (56, 0, 0),
                              "foot_l": (-14, 0, 0), "foot_r": (-14, 0, 0)})),
        (0.65, merge(STANCE, HERO_IDLE_ARM_L)),
    ], positions=pelvis_bob([(0, 0.82), (0.14, 0.84), (0.26, 0.64), (0.42, 0.65), (0.65, 0.80)]))

    # Dead: struck, staggers back and falls flat on its back, arms flung out.
    hit = merge(STANCE, HERO_IDLE_ARM_L, {"spine_01": (-15, 0, 0), "spine_02": (-10, 0, 0),
                                          "head": (-25, 0, 0), "upperarm_r": (-30, 0, 40),
                                          "thigh_l": (-20, 0, -4), "calf_l": (25, 0, 0)})
    falling = {"pelvis": (-55, 0, 0), "spine_01": (-10, 0, 0), "head": (20, 0, 0),
               "thigh_l": (-40, 0, -10), "calf_l": (40, 0, 0), "thigh_r": (-20, 0, 8),
               "calf_r": (20, 0, 0), "upperarm_l": (-60, 0, -60), "upperarm_r": (-70, 0, 70),
               "lowerarm_r": (-30, 0, 0)}
    lying = {"pelvis": (-88, 0, 0), "spine_01": (-2, 0, 0), "head": (12, 15, 0),
             "thigh_l": (-25, 0, -12), "calf_l": (35, 0, 0), "foot_l": (40, 0, 0),
             "thigh_r": (-8, 0, 10), "calf_r": (10, 0, 0), "foot_r": (50, 0, 0),
             "upperarm_l": (-10, 0, -80), "lowerarm_l": (-30, 0, 0),
             "upperarm_r": (-20, 0, 85), "lowerarm_r": (-20, 0, 0)}
    bounce = merge(lying, {"pelvis": (-84, 0, 0), "head": (4, 15, 0)})
    tipping = merge(hit, {"pelvis": (-28, 0, 0), "thigh_l": (-30, 0, -6), "calf_l": (30, 0, 0),
                          "thigh_r": (-22, 0, 6), "calf_r": (10, 0, 0),
                          "upperarm_l": (-40, 0, -40), "upperarm_r": (-50, 0, 55)})
    dead = clip(1.1, [(0, hit), (0.18, hit), (0.36, tipping), (0.55, falling), (0.8, lying),
                      (0.92, bounce), (1.1, lying)],
                positions={"pelvis": [(0, (0, 0.80, 0)), (0.18, (0, 0.78, -0.12)),
                                      (0.36, (0, 0.72, -0.28)),
                                      (0.55, (0, 0.45, -0.45)), (0.8, (0, 0.12, -0.75)),
                                      (0.92, (0, 0.17, -0.77)), (1.1, (0, 0.12, -0.78))]})

    # Victory: both fists pumped overhead with little hops (the shields are put away).
    up = {"upperarm_l": (-10, 0, -155), "lowerarm_l": (-20, 0, 0), "upperarm_r": (-10, 0, 155),
          "lowerarm_r": (-20, 0, 0), "head": (-15, 0, 0), "spine_02": (-6, 0, 0)}
    high = merge(STANCE, up, {"upperarm_l": (-10, 0, -170), "upperarm_r": (-10, 0, 170),
                              "lowerarm_l": (-5, 0, 0), "lowerarm_r": (-5, 0, 0),
                              "foot_l": (25, 0, 4), "foot_r": (25, 0, -4)})
    crouch = merge(STANCE, up, {"thigh_l": (-30, 0, -6), "calf_l": (50, 0, 0),
                                "foot_l": (-20, 0, 4), "thigh_r": (-30, 0, 6),
                                "calf_r": (50, 0, 0), "foot_r": (-20, 0, -4),
                                "upperarm_l": (-30, 0, -120), "lowerarm_l": (-70, 0, 0),
                                "upperarm_r": (-30, 0, 120), "lowerarm_r": (-70, 0, 0)})
    victory = clip(0.8, [(0, crouch), (0.3, high), (0.55, high)],
                   positions=pelvis_bob([(0, 0.68), (0.3, 0.95), (0.55, 0.9)]))

    return {"Idle": idle, "Run": run, "Defend": defend, "Attack_1": bash, "Attack_2": sweep,
            "Attack_3": slam, "Dead": dead, "Victory": victory}, {
                "defend": merge(HERO_DEFEND_ARM_L, brace, {"pelvis_pos": (0, 0.71, 0)}),
                "run": stride(-48, 18, 32, 70, -45, -80, 0)}


# The criminal: gun in the right hand, held low at rest and raised two-handed to aim.
def enemy_clips():
    relaxed = merge(STANCE, {"upperarm_r": (-8, 0, 12), "lowerarm_r": (-35, 0, 0),
                             "hand_r": (0, 0, 0), "upperarm_l": (5, 0, -10),
                             "lowerarm_l": (-15, 0, 0)})
    idle = clip(3.2, [
        (0.0, merge(relaxed, {"neck": (0, 0, 0), "head": (0, 0, 0), "spine_02": (0, 0, 0)})),
        (0.8, merge(relaxed, {"neck": (0, -14, 0), "head": (-4, -10, 0), "spine_02": (-2, -4, 0)})),
        (1.6, merge(relaxed, {"neck": (0, 0, 0), "head": (0, 0, 0), "spine_02": (0, 0, 0)})),
        (2.4, merge(relaxed, {"neck": (0, 14, 0), "head": (-4, 10, 0), "spine_02": (-2, 4, 0)})),
    ], positions=pelvis_bob([(0, 0.80), (0.8, 0.81), (1.6, 0.80), (2.4, 0.81)]))

    chest = {"upperarm_r": (-30, -10, 10), "lowerarm_r": (-110, 0, 0), "hand_r": (0, 0, 0)}
    reload = clip(0.9, [
        (0.0, relaxed),
        (0.22, merge(STANCE, chest, {"upperarm_l": (-20, 0, -10), "lowerarm_l": (-60, 0, 0),
                                     "head": (15, 0, 0)})),
        (0.42, merge(STANCE, chest, {"upperarm_l": (-45, 30, -5), "lowerarm_l": (-110, 0, 0),
                                     "head": (20, -5, 0), "spine_02": (5, 0, 0)})),
        (0.55, merge(STANCE, chest, {"upperarm_l": (-10, 0, -12), "lowerarm_l": (-30, 0, 0),
                                     "head": (15, 0, 0)})),
        (0.7, merge(STANCE, chest, {"upperarm_r": (-40, -10, 10), "lowerarm_r": (-125, 0, 0),
                                    "head": (10, 0, 0)})),
        (0.9, relaxed),
    ], positions=pelvis_bob([(0, 0.80), (0.42, 0.78), (0.9, 0.80)]))

    # Aim: body turned a little to the left, right arm straight out, left hand on the grip.
    aim_pose = {"spine_01": (0, -12, 0), "spine_02": (0, -6, 0), "head": (4, 14, 0),
                "neck": (0, 4, 0), "clavicle_r": (0, 0, 0),
                "upperarm_r": (-86, 18, 0), "lowerarm_r": (-4, 0, 0), "hand_r": (0, 0, 0),
                "upperarm_l": (-84, 62, 0), "lowerarm_l": (-8, 0, 0),
                "thigh_l": (-12, 0, -8), "calf_l": (10, 0, 0), "foot_l": (0, 0, 8),
                "thigh_r": (10, 0, 8), "calf_r": (8, 0, 0), "foot_r": (-12, 0, -8)}
    aim = clip(1.6, [
        (0.0, aim_pose),
        (0.8, merge(aim_pose, {"upperarm_r": (-88, 19, 0), "upperarm_l": (-86, 63, 0),
                               "spine_02": (1, -7, 0)})),
    ], positions=pelvis_bob([(0, 0.78), (0.8, 0.775)]))
    kick = merge(aim_pose, {"upperarm_r": (-112, 18, 0), "lowerarm_r": (-14, 0, 0),
                            "hand_r": (-20, 0, 0), "upperarm_l": (-106, 62, 0),
                            "spine_02": (-8, -6, 0), "head": (-6, 14, 0)})
    recoil = clip(0.24, [(0, aim_pose), (0.05, kick), (0.24, aim_pose)],
                  positions={"pelvis": [(0, (0, 0.78, 0)), (0.05, (0, 0.78, -0.04)),
                                        (0.24, (0, 0.78, 0))]})
    return {"AtkIdle": idle, "Reload": reload, "Aim": aim, "Attack": recoil}, {"aim": aim_pose}


# ---------------------------------------------------------------------------------------------
# The figures.

# Ragdoll bodies of the criminal: bone -> (mass, capsule center, radius, height, direction,
# the body it hangs from, swing and twist limits in degrees).
RAGDOLL = {
    "pelvis": (2.5, (0, -0.01, 0), 0.11, 0.34, 0, None, 0, 0),
    "spine_02": (3.0, (0, 0.11, 0), 0.13, 0.40, 1, "pelvis", 30, 20),
    "head": (1.0, (0, 0.13, 0), 0.16, 0.32, 1, "spine_02", 40, 35),
    "upperarm_l": (0.6, (0, -0.125, 0), 0.055, 0.30, 1, "spine_02", 80, 45),
    "lowerarm_l": (0.5, (0, -0.15, 0), 0.05, 0.34, 1, "upperarm_l", 75, 15),
    "upperarm_r": (0.6, (0, -0.125, 0), 0.055, 0.30, 1, "spine_02", 80, 45),
    "lowerarm_r": (0.5, (0, -0.15, 0), 0.05, 0.34, 1, "upperarm_r", 75, 15),
    "thigh_l": (1.2, (0, -0.18, 0), 0.065, 0.40, 1, "pelvis", 60, 20),
    "calf_l": (0.9, (0, -0.19, 0), 0.055, 0.42, 1, "thigh_l", 75, 10),
    "thigh_r": (1.2, (0, -0.18, 0), 0.065, 0.40, 1, "pelvis", 60, 20),
    "calf_r": (0.9, (0, -0.19, 0), 0.055, 0.42, 1, "thigh_r", 75, 10),
}


def ragdoll_components(bone):
    if bone not in RAGDOLL:
        return []
    mass, center, radius, height, direction, parent, swing, twist = RAGDOLL[bone]
    comps = [
        {"type": "RigidBody", "mass": mass, "useGravity": True, "isKinematic": True,
         "drag": 0.05, "angularDrag": 0.5},
        {"type": "CapsuleCollider", "center": list(center), "radius": radius, "height": height,
         "direction": direction, "isTrigger": True},
    ]
    if parent:
        comps.append({"type": "RagdollJoint",
                      "connectedBody": {"ref": bone_path(parent)},
                      "anchor": [0, 0, 0], "swingLimit": swing, "twistLimit": twist})
    return comps


def build_bones(look, masked, extras, ragdoll):
    """The bone tree as template objects; extras[bone] lists more children of that bone."""
    nodes = {}
    for bone, parent, pos in SKELETON:
        node = {"name": bone}
        if pos != (0, 0, 0):
            node["transform"] = {"position": list(pos)}
        comps = ragdoll_components(bone) if ragdoll else []
        if comps:
            node["layer"] = "Ragdoll"
            node["components"] = comps
        children = bone_visuals(bone, look)
        if bone == "head":
            children += face(look, masked)
        children += extras.get(bone, [])
        node["children"] = children
        nodes[bone] = node
        if parent:
            nodes[parent]["children"].insert(
                sum(1 for c in nodes[parent]["children"] if c["name"] in PARENT), node)
    return nodes["Skelet.c"]


# What the shield guards, in the hero's frame while it is held up: the body seen from the front
# (the body's capsule is 0.7 wide and stands 1.85 high), from the knees up, with a bullet's
# radius to spare on each side; a slab from just inside the chest to in front of the shield.
GUARD_LOW, GUARD_HIGH = (-0.55, 0.3, 0.3), (0.55, 1.85, 0.56)


def shield(name, bone_local_pos, bone_local_rot, active, guard_center):
    """A round shield whose own +Z is its outward face. Its trigger is the guarded slab, so that
    a bullet from the front meets the shield before it can reach any part of the body."""
    size = [round(h - l, 3) for l, h in zip(GUARD_LOW, GUARD_HIGH)]
    return {
        "name": name, "tag": "Shield", "active": active,
        "transform": {"position": bone_local_pos, "rotation": bone_local_rot},
        # A trigger: bullets and crates learn of a strike by the tag, and the shield never
        # pushes the hero's own body.
        "components": [{"type": "BoxCollider", "center": guard_center, "size": size,
                        "isTrigger": True},
                       {"type": "Shield"}],
        "children": [
            drawer("rim", "cylinder", SHIELD_RIM, (0, 0, -0.005), (90, 0, 0), (0.74, 0.03, 0.74)),
            drawer("face", "cylinder", SHIELD, (0, 0, 0.02), (90, 0, 0), (0.64, 0.03, 0.64)),
            drawer("boss", "sphere", SHIELD_BOSS, (0, 0, 0.05), (0, 0, 0), (0.16, 0.16, 0.08)),
        ],
    }


def particles(**fields):
    return dict({"type": "ParticleSystem"}, **fields)


def rush_effect():
    """Speed streaks and a spray of dust trailing the runner (shown only while it runs)."""
    # The effect faces backward: its +Z trails behind the runner.
    streaks = []
    for i, (x, y, z, length) in enumerate(((0.35, 0.35, 0.7, 0.5), (-0.3, 0.9, 0.8, 0.4),
                                          (0.2, 1.25, 0.75, 0.35), (-0.4, 0.25, 0.9, 0.55))):
        streaks.append(drawer("streak_%d" % i, "capsule", "#FFFFFF", (x, y, z), (90, 0, 0),
                              (0.04, length / 2, 0.04), shadows=False))
    dust = particles(duration=0.5, looping=True, startLifetime=0.35, startSpeed=2.5,
                     startSize=0.14, startColors=["#FFFFFF", "#DCE6F5"], emissionRate=40,
                     shape="cone", shapeAngle=25, shapeRadius=0.2, playOnEnable=True)
    return {"name": "fx_rush", "active": False,
            "transform": {"position": [0, 0.1, -0.2], "rotation": [0, 180, 0]},
            "components": [dust], "children": streaks}


def hero_figure(poses):
    hand = "hand_l"
    # The raised shield: upright in front of the chest in the Defend pose.
    hand_pos, _ = world_pose(hand, poses["defend"])
    shield_pos = (hand_pos[0], hand_pos[1] - 0.08, hand_pos[2] + 0.08)
    spos, srot = attach(hand, poses["defend"], shield_pos, (0, 0, 0))
    # The shield stands square to the body in the Defend pose: the guard's centre is an offset.
    guard = [round((l + h) / 2 - p, 3) for l, h, p in zip(GUARD_LOW, GUARD_HIGH, shield_pos)]
    # The running shield: leaned forward like a ram in the Run pose.
    run_hand, _ = world_pose(hand, poses["run"])
    rpos, rrot = attach(hand, poses["run"], (run_hand[0], run_hand[1] - 0.1,
                                             run_hand[2] + 0.1), (12, 0, 0))
    extras = {hand: [shield("sheild", spos, srot, True, guard),
                     shield("sheild_run", rpos, rrot, False, guard)]}
    return {
        "kind": "template",
        "name": "player",
        "components": [{"type": "AnimationController", "controller": "Anim/Hero"}],
        "children": [build_bones(HERO, False, extras, ragdoll=False), rush_effect()],
    }


def gun(poses):
    thumb = {"name": "thumb_01_r", "transform": {"position": [0.0, -0.04, 0.03]}}
    # The barrel lies along the arm (bone -Y) and the sights face the back of the hand (+Z).
    body = {
        "name": "Gun", "transform": {"position": [0, 0, 0], "rotation": [90, 0, 0]},
        "children": [
            drawer("grip", "box", GUN, (0, -0.05, -0.01), (15, 0, 0), (0.05, 0.12, 0.06)),
            drawer("slide", "box", GUN_SLIDE, (0, 0.03, 0.07), (0, 0, 0), (0.06, 0.07, 0.24)),
            drawer("barrel", "cylinder", GUN, (0, 0.035, 0.2), (90, 0, 0), (0.035, 0.03, 0.035)),
            {"name": "fx_BulletMuzzleFlash", "transform": {"position": [0, 0.035, 0.24]},
             "components": [particles(duration=0.1, looping=False, startLifetime=0.08,
                                      startSpeed=2.5, startSize=0.12,
                                      startColors=["#FFE27A", "#FFB03A"], emissionRate=0,
                                      bursts=[{"time": 0, "count": 12}], shape="cone",
                                      shapeAngle=25, shapeRadius=0.01)]},
        ],
    }
    thumb["children"] = [body]
    return thumb


def enemy_figure(poses):
    extras = {"hand_r": [gun(poses)]}
    alive = {"name": "Active", "children": [
        drawer("ring", "cylinder", "#F0857C", (0, 0.005, 0), (0, 0, 0), (0.9, 0.005, 0.9),
               shadows=False)]}
    dead = {"name": "Dead", "active": False, "children": [
        drawer("stain", "cylinder", "#5A2323", (0, 0.005, 0), (0, 0, 0), (1.3, 0.005, 1.3),
               shadows=False)]}
    return {
        "kind": "template",
        "name": "Stickman_sphere_Criminal_01",
        "components": [{"type": "AnimationController", "controller": "Anim/Enemy"}],
        "children": [build_bones(ENEMY, True, extras, ragdoll=True), alive, dead],
    }


def animator(default, fade, states, triggers):
    return {"kind": "animator", "default": default, "fade": fade, "states": states,
            "triggers": triggers}


def hero_animator():
    states = {
        "Idle": {"clip": "Anim/Hero_Idle", "loop": True},
        "Run": {"clip": "Anim/Hero_Run", "loop": True},
        "Defend": {"clip": "Anim/Hero_Defend", "loop": True},
        "Attack_1": {"clip": "Anim/Hero_Attack_1", "next": "Idle"},
        "Attack_2": {"clip": "Anim/Hero_Attack_2", "next": "Idle"},
        "Attack_3": {"clip": "Anim/Hero_Attack_3", "next": "Idle"},
        "Dead": {"clip": "Anim/Hero_Dead"},
        "Victory": {"clip": "Anim/Hero_Victory", "loop": True},
    }
    triggers = {name: name for name in states}
    for strike in ("Attack_1", "Attack_2", "Attack_3"):
        triggers[strike] = {"state": strike, "fade": 0.06}
    triggers["Defend"] = {"state": "Defend", "fade": 0.1}
    return animator("Idle", 0.15, states, triggers)


def enemy_animator():
    states = {
        "AtkIdle": {"clip": "Anim/Enemy_AtkIdle", "loop": True},
        "Reload": {"clip": "Anim/Enemy_Reload", "next": "AtkIdle"},
        "Aim": {"clip": "Anim/Enemy_Aim", "loop": True},
        "Attack": {"clip": "Anim/Enemy_Attack", "next": "Aim"},
    }
    triggers = {name: name for name in states}
    triggers["Attack"] = {"state": "Attack", "fade": 0.03}
    return animator("AtkIdle", 0.15, states, triggers)


# ---------------------------------------------------------------------------------------------
# The viewer scene: both figures side by side on a light floor, each cycling through its states.

HERO_CYCLE = ["Idle", "Defend", "Run", "Attack_1", "Attack_2", "Attack_3", "Dead", "Victory"]
ENEMY_CYCLE = ["AtkIdle", "Reload", "Aim", "Attack", "Attack", "Attack", "Reload", "AtkIdle"]
HOLD = 2.5
SHIELD_PATH = bone_path("hand_l")


def figures_scene():
    hero_props = [{"ref": "Hero/player/" + SHIELD_PATH + "/sheild"},
                  {"ref": "Hero/player/" + SHIELD_PATH + "/sheild_run"},
                  {"ref": "Hero/player/fx_rush"}]
    standing = " ".join(t for t in HERO_CYCLE if t not in ("Run", "Victory"))
    return {
        "kind": "scene",
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera",
             "transform": {"position": [0, 2.4, -7.8], "rotation": [11, 0, 0]},
             "components": [{"type": "Camera", "fieldOfView": 36, "isMain": True}]},
            {"name": "Sun", "transform": {"rotation": [50, -35, 0]},
             "components": [{"type": "DirectionalLight", "intensity": 1.0}]},
            {"name": "Floor", "layer": "Ground", "transform": {"scale": [12, 1, 12]},
             "components": [{"type": "MeshDrawer", "mesh": "plane", "color": "#E9E4DA",
                             "castShadows": False}]},
            {"name": "Hero", "transform": {"position": [-0.62, 0, 0], "rotation": [0, 205, 0]},
             "components": [{"type": "TriggerCycle", "animator": {"ref": "Hero/player"},
                             "triggers": HERO_CYCLE, "hold": HOLD, "label": "hero",
                             "props": hero_props,
                             "propTriggers": [standing, "Run", "Run"]}],
             "children": [{"template": "Prefab/PlayerFigure"}]},
            {"name": "Enemy", "transform": {"position": [0.62, 0, 0], "rotation": [0, 155, 0]},
             "components": [{"type": "TriggerCycle",
                             "animator": {"ref": "Enemy/Stickman_sphere_Criminal_01"},
                             "triggers": ENEMY_CYCLE, "hold": HOLD, "label": "enemy"}],
             "children": [{"template": "Prefab/EnemyFigure"}]},
        ],
    }


# ---------------------------------------------------------------------------------------------
# Output: readable JSON with short number lists kept on one line.

def dump(value, indent=0):
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = ['%s  %s: %s' % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        if all(isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v)
               for v in value):
            return "[" + ", ".join(dump(v) for v in value) + "]"
        items = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def write(root, path, value):
    full = os.path.join(root, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(dump(value) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    hero, hero_poses = hero_clips()
    enemy, enemy_poses = enemy_clips()
    for name, c in hero.items():
        write(root, "Anim/Hero_" + name, c)
    for name, c in enemy.items():
        write(root, "Anim/Enemy_" + name, c)
    write(root, "Anim/Hero", hero_animator())
    write(root, "Anim/Enemy", enemy_animator())
    write(root, "Prefab/PlayerFigure", hero_figure(hero_poses))
    write(root, "Prefab/EnemyFigure", enemy_figure(enemy_poses))
    write(root, "scenes/Figures", figures_scene())


if __name__ == "__main__":
    main()
