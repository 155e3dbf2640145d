"""Low-poly parts for characters and guns, run inside Blender: boxes, tapered limbs and balls
built into one bmesh, each part's texture coordinates placed in one tile of a 512x512 atlas
(see atlas_paint.py) and, for skinned meshes, the part bound whole to one bone.
"""

import math

import bmesh
from mathutils import Matrix, Vector

import atlas_paint as paint
import blend


def tile_rect(tile):
    """The UV rectangle (u0, v0, u1, v1) of an atlas tile, inside its margin (Blender's v is up)."""
    row, col = divmod(tile, paint.GRID)
    m = paint.MARGIN / paint.ATLAS
    step = 1.0 / paint.GRID
    return (col * step + m, 1.0 - (row + 1) * step + m, (col + 1) * step - m, 1.0 - row * step - m)


class PartMesh:
    """One object's geometry, grown part by part. Each part lands in one atlas tile and, for
    skinned meshes, is bound whole to one bone. A `coarse` mesh is the same build made lighter
    for far away: round parts get about half their sides, boxes lose their bevels, and builders
    leave out the details `coarse` tells them to."""

    def __init__(self, coarse=False):
        self.coarse = coarse
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.verify()
        self.deform = self.bm.verts.layers.deform.verify()
        self.groups = []

    def _finish(self, verts, tile, frame, bone, projection):
        faces = blend.unique(f for v in verts for f in v.link_faces)
        bmesh.ops.recalc_face_normals(self.bm, faces=faces)
        inv = frame.inverted()
        local = {v: inv @ v.co for v in verts}
        lo = Vector([min(c[i] for c in local.values()) for i in range(3)])
        hi = Vector([max(c[i] for c in local.values()) for i in range(3)])
        size = max(max(hi - lo), 1e-6)
        u0, v0, u1, v1 = tile_rect(tile)
        for f in faces:
            if projection == "cylinder":
                uvs = self._cylinder_uvs(f, local, lo, hi)
            else:
                n = inv.to_3x3() @ f.normal
                axis = max(range(3), key=lambda i: abs(n[i]))
                a, b = [i for i in range(3) if i != axis]
                uvs = [((local[l.vert][a] - lo[a]) / size, (local[l.vert][b] - lo[b]) / size)
                       for l in f.loops]
            for l, (s, t) in zip(f.loops, uvs):
                l[self.uv].uv = (u0 + s * (u1 - u0), v0 + t * (v1 - v0))
        if bone is not None:
            if bone not in self.groups:
                self.groups.append(bone)
            g = self.groups.index(bone)
            for v in verts:
                v[self.deform][g] = 1.0
        return verts

    @staticmethod
    def _cylinder_uvs(face, local, lo, hi):
        """Around the local Z axis with the front (-Y) in the middle of the tile; faces across
        the seam at the back are pinned to its edge."""
        us = [(math.atan2(local[l.vert].x, -local[l.vert].y) / (2 * math.pi) + 0.5) for l in face.loops]
        if max(us) - min(us) > 0.5:
            us = [1.0 if u < 0.5 else u for u in us]
        hz = max(hi.z - lo.z, 1e-6)
        return [(u, (local[l.vert].z - lo.z) / hz) for u, l in zip(us, face.loops)]

    def box(self, size, center, tile, bone=None, bevel=0.0, rotation=None):
        rot = (rotation or Matrix.Identity(3)).to_4x4()
        frame = Matrix.Translation(Vector(center)) @ rot
        m = frame @ Matrix.Diagonal(Vector((*size, 1.0)))
        bevel = 0.0 if self.coarse else bevel
        verts = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)["verts"]
        if bevel > 0:
            edges = blend.unique(e for v in verts for e in v.link_edges)
            geom = bmesh.ops.bevel(self.bm, geom=edges + list(verts), offset=bevel, segments=1,
                                   affect="EDGES", profile=0.5)
            verts = [v for v in blend.unique([v for f in geom["faces"] for v in f.verts] + verts)
                     if v.is_valid]
        return self._finish(verts, tile, frame, bone, "box")

    def limb(self, p0, p1, r0, r1, tile, bone=None, sides=8, squash=(1.0, 1.0), cap=True):
        """A tapered cylinder from p0 (radius r0) to p1 (radius r1)."""
        p0, p1 = Vector(p0), Vector(p1)
        axis = p1 - p0
        sides = max(4, sides // 2 + 1) if self.coarse else sides
        rot = Vector((0, 0, 1)).rotation_difference(axis.normalized()).to_matrix().to_4x4()
        frame = Matrix.Translation((p0 + p1) / 2) @ rot
        m = frame @ Matrix.Diagonal(Vector((squash[0], squash[1], 1.0, 1.0)))
        verts = bmesh.ops.create_cone(self.bm, cap_ends=cap, cap_tris=False, segments=sides,
                                      radius1=r0, radius2=r1, depth=axis.length, matrix=m)["verts"]
        return self._finish(verts, tile, frame, bone, "box")

    def ball(self, center, radii, tile, bone=None, segments=(8, 6), projection="box", rotation=None,
             cut_below=None):
        """An ellipsoid; `cut_below` (local z, in units of the radius) trims the bottom (helmets)."""
        if self.coarse:
            segments = (max(5, segments[0] // 2 + 1), max(3, segments[1] // 2 + 1))
        rot = (rotation or Matrix.Identity(3)).to_4x4()
        frame = Matrix.Translation(Vector(center)) @ rot
        m = frame @ Matrix.Diagonal(Vector((*radii, 1.0)))
        verts = bmesh.ops.create_uvsphere(self.bm, u_segments=segments[0], v_segments=segments[1],
                                          radius=1.0, matrix=m)["verts"]
        if cut_below is not None:
            inv = m.inverted()
            low = [v for v in verts if (inv @ v.co).z < cut_below - 1e-4]
            for v in low:
                co = inv @ v.co
                co.z = cut_below
                v.co = m @ co
            bmesh.ops.remove_doubles(self.bm, verts=verts, dist=1e-5)
            verts = [v for v in verts if v.is_valid]
        return self._finish(verts, tile, frame, bone, projection)

    def to_object(self, name, material, parent=None, origin=(0, 0, 0)):
        """The object, its origin at `origin` (in the coordinates the parts were built in)."""
        for v in self.bm.verts:
            v.co -= Vector(origin)
        bmesh.ops.triangulate(self.bm, faces=self.bm.faces[:])
        # Some bmesh operators order new elements by memory address; sort them by place.
        def place(f):
            c = f.calc_center_median()
            return tuple(round(x, 4) for x in (*c, *f.normal)) + (len(f.verts),)
        for i, f in enumerate(sorted(self.bm.faces, key=place)):
            f.index = i
        self.bm.faces.sort()
        for i, vert in enumerate(sorted(self.bm.verts, key=lambda e: tuple(round(x, 4) for x in e.co))):
            vert.index = i
        self.bm.verts.sort()
        # Rounded parts shade smooth, corners of boxes stay sharp.
        for f in self.bm.faces:
            f.smooth = True
        obj = blend.mesh_object(name, self.bm, [material], math.radians(50), parent, origin)
        for bone in self.groups:
            obj.vertex_groups.new(name=bone)
        return obj
