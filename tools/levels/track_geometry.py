"""Geometry the track pieces are built from: a cursor that walks along the track and mesh buckets that collect
triangles by surface colour, so a whole layout draws in a handful of calls and collides as one static mesh.

Frame: x right, y up, z forward; a heading is the yaw in degrees, 0 along +z, positive turning right (towards +x).
A triangle (a, b, c) faces the way cross(b - a, c - a) points; every face here is emitted with an outward hint and
flipped to match it, so the builders never need to think about the winding.
"""
import math


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def v_cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def v_len(a):
    return math.sqrt(v_dot(a, a))


def forward_of(heading):
    h = math.radians(heading)
    return (math.sin(h), 0.0, math.cos(h))


def right_of(heading):
    h = math.radians(heading)
    return (math.cos(h), 0.0, -math.sin(h))


class Cursor:
    """Where the next piece begins: a point on the road's centre line at road height, and the heading."""

    def __init__(self, position, heading):
        self.position = tuple(position)
        self.heading = heading

    def copy(self):
        return Cursor(self.position, self.heading)

    def ahead(self, distance, lateral=0.0, up=0.0):
        p = v_add(self.position, v_scale(forward_of(self.heading), distance))
        p = v_add(p, v_scale(right_of(self.heading), lateral))
        return v_add(p, (0.0, up, 0.0))


class MeshBucket:
    """Triangles of one surface colour. `collide` says whether they also go into the layout's collision mesh."""

    def __init__(self, name, colour, collide=True, shadows=True):
        self.name, self.colour, self.collide, self.shadows = name, colour, collide, shadows
        self.positions, self.indices = [], []

    def triangle(self, a, b, c, outward):
        n = v_cross(v_sub(b, a), v_sub(c, a))
        if v_len(n) < 1e-9:
            return
        if v_dot(n, outward) < 0:
            b, c = c, b
        base = len(self.positions)
        self.positions += [a, b, c]
        self.indices += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, outward):
        """a, b, c, d go round the quad's edge (either way)."""
        self.triangle(a, b, c, outward)
        self.triangle(a, c, d, outward)

    def strip(self, left, right, outward):
        """A surface between two matching polylines (lists of points), facing `outward` (a vector, or a list of
        vectors, one per segment). Shared vertices along the strip give smooth normals on curves."""
        if len(left) < 2:
            return
        base = len(self.positions)
        for l, r in zip(left, right):
            self.positions += [l, r]
        for i in range(len(left) - 1):
            hint = outward[i] if isinstance(outward, list) else outward
            a, b, c, d = base + 2 * i, base + 2 * i + 1, base + 2 * i + 3, base + 2 * i + 2
            for tri in ((a, b, c), (a, c, d)):
                pa, pb, pc = (self.positions[k] for k in tri)
                n = v_cross(v_sub(pb, pa), v_sub(pc, pa))
                if v_len(n) < 1e-9:
                    continue
                if v_dot(n, hint) < 0:
                    tri = (tri[0], tri[2], tri[1])
                self.indices += list(tri)

    def box(self, centre, size, heading=0.0, pitch=0.0):
        """A closed box turned by heading (yaw) and then pitch (positive lowers the front), all faces outward."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        f, r = forward_of(heading), right_of(heading)
        p = math.radians(pitch)
        fwd = v_add(v_scale(f, math.cos(p)), (0.0, -math.sin(p), 0.0))
        up = v_add(v_scale(f, math.sin(p)), (0.0, math.cos(p), 0.0))

        def corner(sx, sy, sz):
            return v_add(centre, v_add(v_scale(r, sx * hx), v_add(v_scale(up, sy * hy), v_scale(fwd, sz * hz))))

        for axis, vec in ((0, r), (1, up), (2, fwd)):
            for s in (-1, 1):
                pts = []
                for u, w in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    c = [0, 0, 0]
                    c[axis] = s
                    c[(axis + 1) % 3] = u
                    c[(axis + 2) % 3] = w
                    pts.append(corner(*c))
                self.quad(*pts, v_scale(vec, s))

    def triangle_count(self):
        return len(self.indices) // 3

    def mesh_json(self):
        r = lambda x: round(x, 3)
        return {"positions": [r(c) for p in self.positions for c in p], "indices": list(self.indices)}


def merged_mesh_json(buckets):
    """One mesh of several buckets, each bucket's colour on its vertices, so the renderer draws them in one call."""
    r = lambda x: round(x, 3)
    positions, indices, colours = [], [], []
    for b in buckets:
        base = len(positions) // 3
        positions += [r(c) for p in b.positions for c in p]
        indices += [base + i for i in b.indices]
        colours += [r(c) for _ in b.positions for c in b.colour]
    return {"positions": positions, "indices": indices, "colors": colours}
