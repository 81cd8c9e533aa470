"""Parametric shapes for the models: every shape is a Mesh with normals and texture coordinates,
made from a few numbers, so the whole set is small, exact and the same on every run."""
import math

from .xwriter import Mesh


def sphere(radius=1.0, rings=12, segments=16, squash=(1.0, 1.0, 1.0), jitter=None):
    """A UV sphere (u round the y axis, v from top to bottom). jitter(i, j) may scale a vertex's
    radius (rocks); the seam and the poles keep one radius so the surface stays closed."""
    m = Mesh()
    for i in range(rings + 1):
        phi = math.pi * i / rings
        for j in range(segments + 1):
            theta = 2 * math.pi * j / segments
            n = (math.sin(phi) * math.cos(theta), math.cos(phi), math.sin(phi) * math.sin(theta))
            r = radius
            if jitter is not None and 0 < i < rings:
                r *= jitter(i, j % segments)
            m.verts.append(tuple(r * c * k for c, k in zip(n, squash)))
            nn = tuple(c / k for c, k in zip(n, squash))
            length = math.sqrt(sum(x * x for x in nn)) or 1.0
            m.normals.append(tuple(x / length for x in nn))
            m.uvs.append((j / segments, i / rings))
    for i in range(rings):
        for j in range(segments):
            a = i * (segments + 1) + j
            b = a + segments + 1
            if i > 0:
                m.faces.append((a, a + 1, b))
            if i < rings - 1:
                m.faces.append((a + 1, b + 1, b))
    return m


def ring(inner, outer, segments, y=0.0):
    """A flat two-sided annulus in the xz plane, texture coordinates across a square."""
    m = Mesh()
    for side, ny in ((0, 1.0), (1, -1.0)):
        base = len(m.verts)
        for j in range(segments + 1):
            theta = 2 * math.pi * j / segments
            for r in (inner, outer):
                m.verts.append((r * math.cos(theta), y, r * math.sin(theta)))
                m.normals.append((0.0, ny, 0.0))
                m.uvs.append((0.5 + 0.5 * r / outer * math.cos(theta), 0.5 + 0.5 * r / outer * math.sin(theta)))
        for j in range(segments):
            a = base + 2 * j
            if side == 0:
                m.faces += [(a, a + 2, a + 1), (a + 2, a + 3, a + 1)]
            else:
                m.faces += [(a, a + 1, a + 2), (a + 2, a + 1, a + 3)]
    return m


def box(sx, sy, sz, center=(0.0, 0.0, 0.0)):
    """An axis-aligned box of full sizes sx, sy, sz; four vertices per side, flat normals."""
    m = Mesh()
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    cx, cy, cz = center
    sides = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    for n, u, v in sides:
        base = len(m.verts)
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [n[k] + a * u[k] + b * v[k] for k in range(3)]
            m.verts.append((cx + p[0] * hx, cy + p[1] * hy, cz + p[2] * hz))
            m.normals.append(tuple(float(c) for c in n))
            m.uvs.append(((a + 1) / 2, (1 - b) / 2))
        m.faces += [(base, base + 2, base + 1), (base, base + 3, base + 2)]
    return m


def lathe(profile, sides, axis_scale=(1.0, 1.0), twist=0.0, caps=True):
    """A body of revolution along z: profile is a list of (z, radius) from back to front. The
    cross-section is a regular polygon of `sides` corners, stretched by axis_scale (x, y). Smooth
    normals round the body; closed by a centre point at each end when caps is set."""
    m = Mesh()
    count = len(profile)
    for i, (z, r) in enumerate(profile):
        # the slope of the profile tilts the normals forward or back
        z0, r0 = profile[max(i - 1, 0)]
        z1, r1 = profile[min(i + 1, count - 1)]
        slope = -(r1 - r0) / (z1 - z0) if z1 != z0 else 0.0
        for j in range(sides + 1):
            theta = 2 * math.pi * j / sides + twist
            x, y = math.cos(theta) * axis_scale[0], math.sin(theta) * axis_scale[1]
            m.verts.append((r * x, r * y, z))
            n = (math.cos(theta) / axis_scale[0], math.sin(theta) / axis_scale[1], slope)
            length = math.sqrt(sum(c * c for c in n)) or 1.0
            m.normals.append(tuple(c / length for c in n))
            m.uvs.append((j / sides, i / (count - 1)))
    row = sides + 1
    for i in range(count - 1):
        for j in range(sides):
            a = i * row + j
            b = a + row
            m.faces += [(a, b, a + 1), (a + 1, b, b + 1)]
    if caps:
        for end, sign in ((0, -1.0), (count - 1, 1.0)):
            z, r = profile[end]
            if r <= 1e-6:
                continue
            centre = len(m.verts)
            m.verts.append((0.0, 0.0, z))
            m.normals.append((0.0, 0.0, sign))
            m.uvs.append((0.5, 0.5))
            start = len(m.verts)
            for j in range(sides + 1):
                theta = 2 * math.pi * j / sides + twist
                m.verts.append((r * math.cos(theta) * axis_scale[0], r * math.sin(theta) * axis_scale[1], z))
                m.normals.append((0.0, 0.0, sign))
                m.uvs.append((0.5 + 0.5 * math.cos(theta), 0.5 + 0.5 * math.sin(theta)))
            for j in range(sides):
                if sign > 0:
                    m.faces.append((centre, start + j, start + j + 1))
                else:
                    m.faces.append((centre, start + j + 1, start + j))
    return m


def cylinder(radius, length, sides=8, taper=1.0):
    """A capped cylinder (or cone with taper < 1) along z from 0 to length."""
    return lathe([(0.0, radius), (length, radius * taper)], sides)


def wing(span, root, tip, sweep, thickness):
    """A flat wing along +x: a box stretched so the tip is shorter and swept back."""
    m = Mesh()
    hz_root, hz_tip, ht = root / 2, tip / 2, thickness / 2
    corners = [(0.0, -ht, -hz_root), (span, -ht, -hz_tip - sweep), (span, -ht, hz_tip - sweep),
               (0.0, -ht, hz_root), (0.0, ht, -hz_root), (span, ht, -hz_tip - sweep), (span, ht, hz_tip - sweep),
               (0.0, ht, hz_root)]
    quads = [(4, 5, 6, 7), (3, 2, 1, 0), (0, 1, 5, 4), (2, 3, 7, 6), (1, 2, 6, 5), (3, 0, 4, 7)]
    for q in quads:
        p = [corners[k] for k in q]
        u = [p[1][k] - p[0][k] for k in range(3)]
        v = [p[3][k] - p[0][k] for k in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        length = math.sqrt(sum(c * c for c in n)) or 1.0
        n = tuple(-c / length for c in n)
        base = len(m.verts)
        for k, (a, b) in enumerate(((0, 0), (1, 0), (1, 1), (0, 1))):
            m.verts.append(p[k])
            m.normals.append(n)
            m.uvs.append((a, b))
        m.faces += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return m


def strip(points, width, normal=(0.0, 1.0, 0.0)):
    """A flat ribbon through points (a bolt, a beam), two-sided, u along the ribbon."""
    m = Mesh()
    count = len(points)
    for side, ny in ((0, 1.0), (1, -1.0)):
        base = len(m.verts)
        for i, p in enumerate(points):
            for k in (-1, 1):
                m.verts.append((p[0] + k * width / 2, p[1], p[2]))
                m.normals.append(tuple(c * ny for c in normal))
                m.uvs.append((i / (count - 1), (k + 1) / 2))
        for i in range(count - 1):
            a = base + 2 * i
            if side == 0:
                m.faces += [(a, a + 1, a + 2), (a + 1, a + 3, a + 2)]
            else:
                m.faces += [(a, a + 2, a + 1), (a + 1, a + 2, a + 3)]
    return m
