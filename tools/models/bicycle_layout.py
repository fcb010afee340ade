"""Where the parts of the three bicycles sit, in the chassis frame of the game (x right, y up, z forward,
metres): shared by the model script (bicycles.py, run in Blender) and the template writer
(tools/levels/make_bicycles.py), so the models and the physics agree. Plain Python, no Blender.

Every bicycle has its rear axle, bottom bracket (BB), saddle top, head tube and front axle given here; the wheel
colliders hang at the axles, the crank object "bicycle_pedals" turns about the BB, the fork object turns about
a vertical axis through the head tube's top, and the rider's hips sit just above the saddle.
  8 road bike: tall and light, 700c wheels on thin tyres, drop bars, yellow.
  9 BMX: small and stiff, 20-inch wheels on fat tyres, tall braced bars, pegs, purple.
 10 mountain bike: knobbly 27.5-inch wheels, suspension fork and rear swingarm with a shock, flat bar, orange.
"""

AXLE_Y = -0.15  # axle height in the chassis frame at rest, m (the chassis origin sits above it)

BIKES = {
    8: dict(kind="road", radius=0.34, tyre=0.014, rear_z=-0.41, front_z=0.59, bb_y=-0.22, bb_z=0.0,
            saddle=(0.0, 0.47, -0.2), head_top=(0.0, 0.38, 0.47), head_bottom=(0.0, 0.2, 0.53), bar_rise=0.04,
            crank=0.17, colour=(0.95, 0.72, 0.05), accent=(0.05, 0.05, 0.05), mass=88, suspension=False),
    9: dict(kind="bmx", radius=0.255, tyre=0.028, rear_z=-0.36, front_z=0.55, bb_y=-0.12, bb_z=0.0,
            saddle=(0.0, 0.34, -0.2), head_top=(0.0, 0.27, 0.44), head_bottom=(0.0, 0.13, 0.49), bar_rise=0.2,
            crank=0.175, colour=(0.45, 0.08, 0.7), accent=(0.85, 0.85, 0.88), mass=82, suspension=False),
    10: dict(kind="mtb", radius=0.36, tyre=0.03, rear_z=-0.45, front_z=0.69, bb_y=-0.18, bb_z=0.0,
             saddle=(0.0, 0.46, -0.19), head_top=(0.0, 0.36, 0.5), head_bottom=(0.0, 0.2, 0.56), bar_rise=0.06,
             crank=0.17, colour=(0.95, 0.38, 0.04), accent=(0.1, 0.1, 0.11), mass=98, suspension=True),
}

# The MTB's swingarm pivots just above and behind the BB; its shock runs from the swingarm to the seat tube.
SWINGARM_PIVOT = (0.0, 0.0, -0.06)  # relative to the BB
FORK_LOWER = (0.0, -0.2, 0.04)  # the MTB's lower fork legs at rest, in the fork object's frame


def ground_y(n):
    b = BIKES[n]
    return AXLE_Y - b["radius"]


def bb(n):
    b = BIKES[n]
    return (0.0, b["bb_y"], b["bb_z"])


def rear_axle(n):
    return (0.0, AXLE_Y, BIKES[n]["rear_z"])


def front_axle(n):
    return (0.0, AXLE_Y, BIKES[n]["front_z"])


def fork_pivot(n):
    """The fork object's place: the top of the head tube (steering turns about the vertical through it)."""
    return BIKES[n]["head_top"]


def pedal_offsets(n):
    """The two pedals' places in the crank's frame at rest: right forward, left back (the crank arms
    horizontal), each out to its side."""
    r = BIKES[n]["crank"]
    return {"pedal_right": (0.11, 0.0, r), "pedal_left": (-0.11, 0.0, -r)}


def grips(n):
    """Where the hands hold the bar, in the chassis frame (left is x < 0)."""
    b = BIKES[n]
    top = b["head_top"]
    if b["kind"] == "road":  # on the brake hoods, ahead of the bar top
        return {"grip_left": (-0.2, top[1] + 0.03, top[2] + 0.12), "grip_right": (0.2, top[1] + 0.03, top[2] + 0.12)}
    if b["kind"] == "bmx":
        return {"grip_left": (-0.3, top[1] + b["bar_rise"], top[2] - 0.04),
                "grip_right": (0.3, top[1] + b["bar_rise"], top[2] - 0.04)}
    return {"grip_left": (-0.33, top[1] + b["bar_rise"], top[2] + 0.02),
            "grip_right": (0.33, top[1] + b["bar_rise"], top[2] + 0.02)}
