"""Smooth low-poly meshes for tools/species.py: lofted tubes (superellipse rings along a
path), ellipsoids, and the writer of our mesh file format (src/platform/render/mesh_file.h).

Every part is a closed surface of its own; triangles are wound so that cross(b - a, c - a)
points outward, as the renderer's primitives are, and normals are the average of the faces
around each vertex, so the surface shades smooth.
"""
import json
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return mul(a, 1.0 / length) if length > 1e-9 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# While set, meshes are built for the far level of detail: every other point round each ring
# and every other ring along a tube, for an animal only a few pixels tall on screen.
FAR = {"on": False}


def far_points(segs):
    """Which of a full ring's `segs` points a far ring keeps: every other one, and all of a
    ring too small to lose any (under five points)."""
    return list(range(0, segs, 2)) if segs >= 5 else list(range(segs))


class Mesh:
    def __init__(self):
        self.p, self.c, self.t = [], [], []
        self.far = FAR["on"]

    def vertex(self, p, c):
        self.p.append(tuple(p))
        self.c.append(tuple(min(1.0, max(0.0, x)) for x in c))
        return len(self.p) - 1

    def tri(self, a, b, c, inside):
        """A triangle facing away from the point `inside`."""
        pa, pb, pc = self.p[a], self.p[b], self.p[c]
        n = cross(sub(pb, pa), sub(pc, pa))
        mid = mul(add(add(pa, pb), pc), 1.0 / 3)
        if dot(n, sub(mid, inside)) < 0:
            b, c = c, b
        self.t.append((a, b, c))

    def sweep(self, centres, radii, color, segs=8, exp=2.0, hint=(0, 1, 0), caps=(True, True), side=(1, 0, 0)):
        """A tube through `centres`, each ring of half-widths `radii[i]` = (across, up); its
        ends closed by a point a little beyond the end rings. `color(i, u, v)` paints ring i at
        the ring's unit coordinates u (across) and v (up). `exp` above 2 squares the rings off."""
        full = len(centres)
        kept, ks = list(range(full)), list(range(segs))
        if self.far:
            # A subset of the full mesh's vertices: every other ring (always both ends) and
            # every other point round each, so the far mesh never reaches past the full one.
            kept = sorted(set(range(0, full, 2)) | {full - 1})
            ks = far_points(segs)
        rings = []
        for i in kept:
            c = centres[i]
            # The full mesh's tangent, so a kept ring turns exactly as it does there.
            t = norm(sub(centres[min(full - 1, i + 1)], centres[max(0, i - 1)]))
            h = hint if abs(dot(hint, t)) < 0.95 else side
            x = norm(cross(h, t))
            if dot(x, side) < 0:
                x = mul(x, -1)
            y = norm(cross(t, x))
            if dot(y, hint) < 0:
                y = mul(y, -1)
            a, b = radii[i]
            ring = []
            for k in ks:
                th = 2 * math.pi * k / segs
                cu, sv = math.cos(th), math.sin(th)
                u = math.copysign(abs(cu) ** (2.0 / exp), cu)
                v = math.copysign(abs(sv) ** (2.0 / exp), sv)
                p = add(add(c, mul(x, a * u)), mul(y, b * v))
                ring.append(self.vertex(p, color(i, u, v)))
            rings.append((ring, c, t, radii[i], i))
        m = len(ks)
        for j in range(len(rings) - 1):
            r0, c0 = rings[j][0], rings[j][1]
            r1, c1 = rings[j + 1][0], rings[j + 1][1]
            inside = mul(add(c0, c1), 0.5)
            for k in range(m):
                k1 = (k + 1) % m
                self.tri(r0[k], r0[k1], r1[k1], inside)
                self.tri(r0[k], r1[k1], r1[k], inside)
        for end, keep in ((0, caps[0]), (len(rings) - 1, caps[1])):
            if not keep:
                continue
            ring, c, t, (a, b), i = rings[end]
            out = -1 if end == 0 else 1
            tip = add(c, mul(t, out * 0.35 * min(a, b)))
            ti = self.vertex(tip, color(i, 0.0, 0.0))
            inside = add(c, mul(t, -out * max(a, b)))
            for k in range(m):
                self.tri(ti, ring[k], ring[(k + 1) % m], inside)

    def ellipsoid(self, centre, radii, color, axis=(0, 0, 1), segs=7, rings=4, hint=(0, 1, 0)):
        """An ellipsoid: `radii` = (across, up, along `axis`)."""
        axis = norm(axis)
        cs, rs = [], []
        for i in range(rings):
            ph = math.pi * (i + 0.5) / rings
            cs.append(add(centre, mul(axis, -radii[2] * math.cos(ph))))
            s = math.sin(ph)
            rs.append((radii[0] * s, radii[1] * s))
        col = color if callable(color) else (lambda i, u, v, c=color: c)
        self.sweep(cs, rs, col, segs=segs, hint=hint)

    def tube(self, points, r0, r1, color, segs=5, hint=(0, 1, 0), tip=True):
        """A round tube tapering from radius r0 to r1 along `points` (a horn, a tail, a trunk)."""
        n = len(points)
        radii = [(r0 + (r1 - r0) * i / (n - 1),) * 2 for i in range(n)]
        col = color if callable(color) else (lambda i, u, v, c=color: c)
        self.sweep(points, radii, col, segs=segs, hint=hint, caps=(True, tip))

    def triangles(self):
        return len(self.t)

    def bounds(self):
        return ([min(p[i] for p in self.p) for i in range(3)], [max(p[i] for p in self.p) for i in range(3)])

    def write(self, path, frame=None):
        """Writes the mesh fitted into the unit cube (that of the bounds `frame`, else its own,
        so a far mesh lines up with its full one); returns (size, center) in metres, which the
        ShapeRenderer takes to stretch it back."""
        lo, hi = frame or self.bounds()
        ext = [max(1e-3, hi[i] - lo[i]) for i in range(3)]
        mid = [(hi[i] + lo[i]) * 0.5 for i in range(3)]
        normals = [(0.0, 0.0, 0.0)] * len(self.p)
        for a, b, c in self.t:
            n = cross(sub(self.p[b], self.p[a]), sub(self.p[c], self.p[a]))
            for i in (a, b, c):
                normals[i] = add(normals[i], n)
        pos, nrm, col = [], [], []
        for p, n, c in zip(self.p, normals, self.c):
            pos += [round((p[i] - mid[i]) / ext[i], 4) for i in range(3)]
            # Positions shrink by 1/ext, so normals stretch by ext.
            n = norm((n[0] * ext[0], n[1] * ext[1], n[2] * ext[2]))
            nrm += [round(x, 3) for x in n]
            col += [round(x, 3) for x in c]
        idx = [i for t in self.t for i in t]
        with open(path, "w") as f:
            json.dump({"positions": pos, "normals": nrm, "colors": col, "indices": idx}, f, separators=(",", ":"))
            f.write("\n")
        return ext, mid
