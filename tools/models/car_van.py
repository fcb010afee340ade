"""Car 4, the van: a tall box with a short sloping nose, a long glass band and a roof rack. See
car_common.py."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import car_common as C  # noqa: E402

CAR = dict(
    file="car_van", colour=(0.93, 0.93, 0.9, 1), rim=(0.75, 0.77, 0.8, 1),
    length=4.9, width=1.95, radius=0.35, tyre_width=0.24, track=1.68, wheelbase=3.0,
    lower=[(2.45, 0.3), (2.45, 0.82), (2.1, 1.12), (1.6, 1.2), (-2.45, 1.22), (-2.45, 0.3)],
    glass=[(1.6, 1.18), (1.05, 1.82), (-2.35, 1.86), (-2.42, 1.2)], tumble=0.06,
    roof=[(1.05, 1.8), (-2.4, 1.84), (-2.42, 2.02), (0.95, 1.98)],
    bumper_y=(0.42, 0.42), head=(0.9, 2.4), tail=(0.95, -2.44), mirror=(1.3, 1.35), grille_y=0.65,
    extras=[("Stripe", (0, 0.85, 0), (1.97, 0.12, 4.4), "dark"),
            ("RackL", (-0.7, 2.08, -0.6), (0.05, 0.06, 2.8), "chrome"),
            ("RackR", (0.7, 2.08, -0.6), (0.05, 0.06, 2.8), "chrome"),
            ("PanelL", (-0.95, 1.5, -1.1), (0.04, 0.5, 2.2), "paint"),
            ("PanelR", (0.95, 1.5, -1.1), (0.04, 0.5, 2.2), "paint")],
)

if __name__ == "__main__":
    C.build_car(CAR)
    if C.preview_arg():
        C.preview(C.preview_arg(), distance=9.5)
