"""Text ".x" model files: a hierarchy of frames with their matrices, meshes with normals, texture
coordinates and one material each, and animation sets of rotation and position keys. Numbers are
written with five decimals so the same table gives the same bytes on every machine."""
import math


class Mesh:
    """Vertices, normals and texture coordinates share one index; faces are triangles."""

    def __init__(self, verts=None, normals=None, uvs=None, faces=None):
        self.verts = verts or []
        self.normals = normals or []
        self.uvs = uvs or []
        self.faces = faces or []

    def add(self, other):
        base = len(self.verts)
        self.verts += other.verts
        self.normals += other.normals
        self.uvs += other.uvs
        self.faces += [(a + base, b + base, c + base) for a, b, c in other.faces]
        return self

    def moved(self, offset=(0, 0, 0), scale=(1, 1, 1), yaw=0.0):
        """A copy scaled per axis, turned about y and moved; normals follow the scale's inverse."""
        c, s = math.cos(yaw), math.sin(yaw)

        def turn(v):
            return (v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c)

        verts = [tuple(o + p for o, p in zip(offset, turn(tuple(a * b for a, b in zip(v, scale)))))
                 for v in self.verts]
        normals = []
        for n in self.normals:
            m = turn(tuple(a / b for a, b in zip(n, scale)))
            length = math.sqrt(sum(x * x for x in m)) or 1.0
            normals.append(tuple(x / length for x in m))
        faces = list(self.faces)
        if scale[0] * scale[1] * scale[2] < 0:
            faces = [(a, c, b) for a, b, c in faces]
        return Mesh(verts, normals, list(self.uvs), faces)


class Frame:
    def __init__(self, name, offset=(0.0, 0.0, 0.0), mesh=None, texture=None, colour=(1.0, 1.0, 1.0, 1.0),
                 children=None, emissive=(0.0, 0.0, 0.0)):
        if "|" in name:
            raise ValueError(f"frame name {name!r} holds a '|'")
        self.name = name
        self.offset = offset
        self.mesh = mesh
        self.texture = texture
        self.colour = colour
        self.emissive = emissive
        self.children = children or []

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def leaves_without_mesh(self):
        return [f.name for f in self.walk() if not f.children and f.mesh is None]

    def triangles(self):
        return sum(len(f.mesh.faces) for f in self.walk() if f.mesh is not None)

    def textures(self):
        return sorted({f.texture for f in self.walk() if f.mesh is not None and f.texture})


class Animation:
    """One animation set: per frame name, rotation keys (tick, axis, angle) and position keys
    (tick, (x, y, z))."""

    def __init__(self, name, rotations=None, positions=None):
        self.name = name
        self.rotations = rotations or {}
        self.positions = positions or {}


def _num(v):
    text = f"{v:.5f}"
    return "0.00000" if text == "-0.00000" else text


def _vectors(items, width):
    return ",\n".join("  " + ";".join(_num(v) for v in item[:width]) + ";" for item in items) + ";\n"


def _faces(items):
    return ",\n".join(f"  3;{a},{b},{c};" for a, b, c in items) + ";\n"


def _mesh_text(frame, indent):
    mesh = frame.mesh
    pad = " " * indent
    out = [f"{pad}Mesh {frame.name}Mesh {{\n  {len(mesh.verts)};\n", _vectors(mesh.verts, 3),
           f"  {len(mesh.faces)};\n", _faces(mesh.faces),
           f"  MeshNormals {{\n  {len(mesh.normals)};\n", _vectors(mesh.normals, 3),
           f"  {len(mesh.faces)};\n", _faces(mesh.faces), "  }\n",
           f"  MeshTextureCoords {{\n  {len(mesh.uvs)};\n", _vectors(mesh.uvs, 2), "  }\n",
           "  MeshMaterialList {\n  1;\n  1;\n  0;;\n"]
    r, g, b, a = frame.colour
    er, eg, eb = frame.emissive
    out.append(f"  Material {{\n   {_num(r)};{_num(g)};{_num(b)};{_num(a)};;\n   20.00000;\n"
               f"   0.50000;0.50000;0.50000;;\n   {_num(er)};{_num(eg)};{_num(eb)};;\n")
    if frame.texture:
        out.append(f"   TextureFilename {{\n    \"{frame.texture}\";\n   }}\n")
    out.append("  }\n  }\n")
    out.append(f"{pad}}}\n")
    return "".join(out)


def _frame_text(frame, depth):
    pad = " " * depth
    x, y, z = frame.offset
    out = [f"{pad}Frame {frame.name} {{\n",
           f"{pad} FrameTransformMatrix {{\n{pad}  1.00000,0.00000,0.00000,0.00000,0.00000,1.00000,0.00000,0.00000,"
           f"0.00000,0.00000,1.00000,0.00000,{_num(x)},{_num(y)},{_num(z)},1.00000;;\n{pad} }}\n"]
    if frame.mesh is not None:
        out.append(_mesh_text(frame, depth + 1))
    for child in frame.children:
        out.append(_frame_text(child, depth + 1))
    out.append(f"{pad}}}\n")
    return "".join(out)


def _quaternion(axis, angle):
    # Rotation keys are written (w, x, y, z), the vector part negated as the format stores them.
    s = math.sin(angle / 2)
    return (math.cos(angle / 2), -axis[0] * s, -axis[1] * s, -axis[2] * s)


def _animation_text(animation):
    out = [f"AnimationSet {animation.name} {{\n"]
    names = sorted(set(animation.rotations) | set(animation.positions))
    for name in names:
        out.append(f" Animation {{\n  {{ {name} }}\n")
        rotations = animation.rotations.get(name)
        if rotations:
            keys = ",\n".join(f"   {t}; 4; " + ",".join(_num(v) for v in _quaternion(axis, angle)) + ";;"
                              for t, axis, angle in rotations)
            out.append(f"  AnimationKey {{\n   0;\n   {len(rotations)};\n{keys};\n  }}\n")
        positions = animation.positions.get(name)
        if positions:
            keys = ",\n".join(f"   {t}; 3; " + ",".join(_num(v) for v in p) + ";;" for t, p in positions)
            out.append(f"  AnimationKey {{\n   2;\n   {len(positions)};\n{keys};\n  }}\n")
        out.append(" }\n")
    out.append("}\n")
    return "".join(out)


def x_bytes(roots, animations=()):
    """The text of a model file: the top-level frames, then the animation sets."""
    text = ["xof 0303txt 0032\n\n"]
    for root in roots:
        text.append(_frame_text(root, 0))
    if animations:
        text.append("AnimTicksPerSecond {\n 4800;\n}\n")
        for animation in animations:
            text.append(_animation_text(animation))
    return "".join(text).encode("ascii")
