"""The ten vehicles every level scene places under "Vehicles" (vehicle n is entry n - 1), and what hangs on them.

Each vehicle is its own template file under assets/templates/ (car1-4, motorbike5-7, bicycle8-10), so a vehicle's
look and tuning live in one place and every scene that places it (Level1, FreeMode) gets the same vehicle.
"""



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
    view. Each motorbike's chassis is named "rigid_bike" (the rider's crash handshake looks for that name), so each
    sits in a holder of its own, "Bike5" ... "Bike7", that keeps the paths apart."""
    return [{"name": f"Bike{n}", "children": [
        {"template": f"templates/motorbike{n}.json", "name": "rigid_bike", "active": False, "position": [0, 0.6, 0],
         "overrides": {".": {"VehicleViewConfig": {"viewHeight_Ratio": 0.35}}}}]} for n in range(5, 8)]


def bicycle_entries():
    """Vehicles 8-10. Each bicycle's chassis is named "rigid_bike" too, in a holder "Cycle8" ... "Cycle10"."""
    return [{"name": f"Cycle{n}", "children": [
        {"template": f"templates/bicycle{n}.json", "name": "rigid_bike", "active": False, "position": [0, 0.6, 0]}]}
        for n in range(8, 11)]


def vehicle_paths(root="Vehicles"):
    """The path of each vehicle object (the one with the rigid body), vehicle n at index n - 1."""
    return [f"{root}/{v['name']}" + (f"/{v['children'][0]['name']}" if "children" in v else "")
            for v in vehicle_entries()]


def vehicle_entries():
    return car_entries() + motorbike_entries() + bicycle_entries()


def vehicle_visuals(root="Vehicles"):
    """Objects placed beside the vehicle templates that hang on their parts: none now that the motorbike
    templates carry their own models and rider (tools/levels/riders.py)."""
    return []
