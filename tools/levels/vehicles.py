"""The ten vehicles every level scene places under "Vehicles" (vehicle n is entry n - 1), and what hangs on them.

Each vehicle is its own template file under assets/templates/ (car1-4, motorbike5-7, bicycle8-10), so a vehicle's
look and tuning live in one place and every scene that places it (Level1, FreeMode) gets the same vehicle.
"""

BIKE_COLOURS = {5: [0.85, 0.16, 0.14, 1], 6: [0.15, 0.35, 0.85, 1], 7: [0.2, 0.7, 0.3, 1]}


def renderer(mesh, colour, **extra):
    fields = {"mesh": mesh, "material": {"color": colour}}
    fields.update(extra)
    return {"type": "MeshDrawer", "fields": fields}


def car_entries():
    """Vehicles 1-4."""
    return [{"template": f"templates/car{n}.json", "name": f"Car{n}", "active": False, "position": [0, 0.6, 0]}
            for n in range(1, 5)]


def motorbike_entries():
    """Vehicles 5-7. The camera looks at a point height x ratio above the target: a low ratio keeps the road in
    view."""
    return [{"template": f"templates/motorbike{n}.json", "name": f"Bike{n}", "active": False, "position": [0, 0.6, 0],
             "overrides": {".": {"VehicleViewConfig": {"viewHeight_Ratio": 0.35}}}} for n in range(5, 8)]


def bicycle_entries():
    """Vehicles 8-10. Each bicycle's chassis is named "rigid_bike" (the rider's crash handshake looks for that
    name), so each sits in a holder of its own, "Cycle8" ... "Cycle10", that keeps the paths apart."""
    return [{"name": f"Cycle{n}", "children": [
        {"template": f"templates/bicycle{n}.json", "name": "rigid_bike", "active": False, "position": [0, 0.6, 0]}]}
        for n in range(8, 11)]


def vehicle_paths(root="Vehicles"):
    """The path of each vehicle object (the one with the rigid body), vehicle n at index n - 1."""
    return [f"{root}/{v['name']}" + (f"/{v['children'][0]['name']}" if "children" in v else "")
            for v in vehicle_entries()]


def vehicle_entries():
    return car_entries() + motorbike_entries() + bicycle_entries()


# The motorbikes wear their glTF models (tools/models/motorbikes.py); False falls back to simple shapes.
USE_MODELS = True


def motorbike_models(n, root="Vehicles"):
    """The model parts hung under the motorbike template's parts (the template itself stays physics only):
    the body on the chassis, the fork and its lower legs on the steered fork, the swingarm, the wheels on the
    wheel meshes the chassis spins. The grips are "fork/ForkModel/grip_left" and ".../grip_right"."""
    base = f"{root}/Bike{n}"
    parts = [("BodyModel", "", "body"), ("ForkModel", "/fork", "fork"), ("ForkLowerModel", "/fork/fork_lower", "fork_lower"),
             ("SwingarmModel", "/swingarm", "swingarm"),
             ("FrontWheelModel", "/coll_front_wheel/front_wheel_mesh", "wheel_front"),
             ("RearWheelModel", "/coll_rear_wheel/rear_wheel_mesh", "wheel_rear")]
    return [{"name": name, "parent": base + where, "model": f"models/bike{n}_{part}.glb"} for name, where, part in parts]


def motorbike_visuals(n, root="Vehicles"):
    """Meshes hung under the motorbike template's parts, so the template itself stays physics only."""
    if USE_MODELS:
        return motorbike_models(n, root)
    base = f"{root}/Bike{n}"
    colour = BIKE_COLOURS[n]
    dark = [0.12, 0.12, 0.13, 1]
    wheel = lambda: [renderer("cylinder", dark)]
    return [
        {"name": "BodyMesh", "parent": base, "position": [0, 0.32, 0.05], "scale": [0.32, 0.36, 1.25],
         "components": [renderer("box", colour)]},
        {"name": "Tank", "parent": base, "position": [0, 0.55, 0.25], "scale": [0.36, 0.2, 0.5],
         "components": [renderer("box", colour)]},
        {"name": "Rider", "parent": base, "position": [0, 0.95, -0.1], "rotation": [20, 0, 0], "scale": [0.4, 0.45, 0.4],
         "components": [renderer("capsule", [0.95, 0.85, 0.2, 1])]},
        {"name": "Helmet", "parent": base, "position": [0, 1.45, 0.05], "scale": [0.3, 0.3, 0.3],
         "components": [renderer("sphere", [0.1, 0.1, 0.1, 1])]},
        {"name": "FrontRim", "parent": f"{base}/coll_front_wheel/front_wheel_mesh", "rotation": [0, 0, 90],
         "scale": [0.64, 0.14, 0.64], "components": wheel()},
        {"name": "RearRim", "parent": f"{base}/coll_rear_wheel/rear_wheel_mesh", "rotation": [0, 0, 90],
         "scale": [0.64, 0.16, 0.64], "components": wheel()},
    ]


def vehicle_visuals(root="Vehicles"):
    """Objects placed beside the vehicle templates that hang on their parts."""
    return [v for n in (5, 6, 7) for v in motorbike_visuals(n, root)]
