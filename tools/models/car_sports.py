"""Car 2, the sports car: low and wide, a long bonnet, a fastback glass house and a rear wing. See
car_common.py."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import car_common as C  # noqa: E402

CAR = dict(
    file="car_sports", colour=(0.75, 0.02, 0.03, 1), rim=(0.12, 0.12, 0.13, 1),
    length=4.3, width=1.86, radius=0.33, tyre_width=0.26, track=1.62, wheelbase=2.6,
    lower=[(2.15, 0.2), (2.15, 0.45), (2.0, 0.6), (0.6, 0.75), (-1.9, 0.8), (-2.15, 0.72), (-2.15, 0.2)],
    glass=[(0.55, 0.73), (-0.15, 1.12), (-0.9, 1.14), (-1.85, 0.79)], tumble=0.18,
    roof=[(-0.12, 1.1), (-0.9, 1.12), (-0.95, 1.16), (-0.15, 1.15)],
    bumper_y=(0.26, 0.3), head=(0.56, 2.1), tail=(0.66, -2.13), mirror=(0.85, 0.4), grille_y=0.36,
    extras=[("Wing", (0, 1.02, -1.95), (1.6, 0.04, 0.32), "dark"),
            ("WingL", (-0.62, 0.9, -1.95), (0.05, 0.2, 0.14), "dark"),
            ("WingR", (0.62, 0.9, -1.95), (0.05, 0.2, 0.14), "dark")],
)

if __name__ == "__main__":
    C.build_car(CAR)
    if C.preview_arg():
        C.preview(C.preview_arg())
