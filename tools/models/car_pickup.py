"""Car 3, the pick-up: tall on big wheels, a cab forward and an open load bed with a roll bar. See
car_common.py."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import car_common as C  # noqa: E402

CAR = dict(
    file="car_pickup", colour=(0.1, 0.3, 0.62, 1), rim=(0.7, 0.72, 0.75, 1),
    length=5.0, width=1.95, radius=0.4, tyre_width=0.28, track=1.68, wheelbase=3.05,
    lower=[(2.5, 0.38), (2.5, 0.95), (2.3, 1.12), (0.9, 1.18), (-2.5, 1.18), (-2.5, 0.38)],
    glass=[(0.85, 1.16), (0.45, 1.72), (-0.75, 1.74), (-0.85, 1.16)], tumble=0.1,
    roof=[(0.45, 1.7), (-0.78, 1.72), (-0.8, 1.78), (0.43, 1.76)],
    cuts=[((0, 1.2, -1.68), (1.75, 0.6, 1.56))],
    bumper_y=(0.5, 0.5), head=(0.98, 2.48), tail=(0.98, -2.49), mirror=(1.3, 0.72), grille_y=0.8,
    extras=[("RollBar", (0, 1.5, -0.98), (1.7, 0.07, 0.07), "chrome"),
            ("RollBarL", (-0.82, 1.34, -0.98), (0.07, 0.34, 0.07), "chrome"),
            ("RollBarR", (0.82, 1.34, -0.98), (0.07, 0.34, 0.07), "chrome"),
            ("Step", (0, 0.42, 0), (2.02, 0.05, 1.6), "dark")],
)

if __name__ == "__main__":
    C.build_car(CAR)
    if C.preview_arg():
        C.preview(C.preview_arg(), distance=9.5)
