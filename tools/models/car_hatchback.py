"""Car 1, the hatchback: short bonnet, tall glass house, steep tailgate. See car_common.py."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import car_common as C  # noqa: E402

CAR = dict(
    file="car_hatchback", colour=(0.92, 0.5, 0.03, 1), rim=(0.78, 0.8, 0.84, 1),
    length=3.9, width=1.72, radius=0.31, tyre_width=0.2, track=1.5, wheelbase=2.46,
    # side profile (z forward, y up), counter-clockwise from the front bottom
    lower=[(1.95, 0.25), (1.95, 0.62), (1.8, 0.78), (1.0, 0.9), (-1.7, 0.95), (-1.95, 0.9), (-1.95, 0.25)],
    glass=[(0.95, 0.88), (0.2, 1.38), (-1.45, 1.4), (-1.85, 0.93)],
    roof=[(0.25, 1.36), (-1.45, 1.38), (-1.5, 1.43), (0.2, 1.42)],
    bumper_y=(0.33, 0.33), head=(0.7, 1.92), tail=(0.82, -1.94), mirror=(0.98, 0.78), grille_y=0.55,
)

if __name__ == "__main__":
    C.build_car(CAR)
    if C.preview_arg():
        C.preview(C.preview_arg())
