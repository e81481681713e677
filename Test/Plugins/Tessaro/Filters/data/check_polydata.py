# Independent check of a slice-mesher PolyData file with VTK's own legacy reader.
# Usage: check_polydata.py MESH.vtk IDS.raw X Y Z SPACING
# IDS.raw holds the volume's int32 grain ids (little-endian, x fastest). Prints one line per
# finding; the calling test compares them.
import struct
import sys

import vtk

path, ids_path = sys.argv[1], sys.argv[2]
nx, ny, nz = (int(v) for v in sys.argv[3:6])
spacing = float(sys.argv[6])

reader = vtk.vtkPolyDataReader()
reader.SetFileName(path)
reader.ReadAllScalarsOn()
reader.Update()
mesh = reader.GetOutput()
points = mesh.GetPoints()
polys = mesh.GetPolys()
grain_ids = mesh.GetCellData().GetArray("GrainID")
node_types = mesh.GetPointData().GetArray("Node_Type")
print("points", mesh.GetNumberOfPoints(), "cells", mesh.GetNumberOfCells())
print("arrays", grain_ids is not None, node_types is not None,
      mesh.GetCellData().GetArray("TriangleID") is not None)

# The padded volume: a -3 border around the grain ids, voxel (i, j, k) at (i+1, j+1, k+1).
with open(ids_path, "rb") as f:
    ids = struct.unpack("<%di" % (nx * ny * nz), f.read())
px, py, pz = nx + 2, ny + 2, nz + 2
image = vtk.vtkImageData()
image.SetDimensions(px, py, pz)
image.SetSpacing(spacing, spacing, spacing)
scalars = vtk.vtkIntArray()
scalars.SetNumberOfTuples(px * py * pz)
scalars.Fill(-3)
for k in range(nz):
    for j in range(ny):
        for i in range(nx):
            scalars.SetValue(((k + 1) * py + j + 1) * px + i + 1, ids[(k * ny + j) * nx + i])
image.GetPointData().SetScalars(scalars)
labels = sorted(set(g for g in ids if g > 0))
mc = vtk.vtkDiscreteMarchingCubes()
mc.SetInputData(image)
for n, g in enumerate(labels):
    mc.SetValue(n, g)
mc.ComputeNormalsOff()
mc.ComputeGradientsOff()
mc.ComputeScalarsOff()
mc.Update()


def key(p):
    return tuple(round(c / spacing * 2) for c in p)


reference = set(key(mc.GetOutput().GetPoint(i)) for i in range(mc.GetOutput().GetNumberOfPoints()))
kind2 = set()
off_midpoint = 0
for i in range(mesh.GetNumberOfPoints()):
    if node_types.GetValue(i) == 2:
        p = points.GetPoint(i)
        k = key(p)
        kind2.add(k)
        if max(abs(c - h * spacing / 2) for c, h in zip(p, k)) > 1e-5:
            off_midpoint += 1
print("kind2", len(kind2), "reference", len(reference), "same", kind2 == reference,
      "off_midpoint", off_midpoint)

# Per grain: every edge of its cells met exactly twice, in opposite directions, and the
# enclosed volume (negative: the cells of a grain face into it) against its voxel volume.
cells = []
polys.InitTraversal()
cell = vtk.vtkIdList()
while polys.GetNextCell(cell):
    cells.append(tuple(cell.GetId(k) for k in range(cell.GetNumberOfIds())))
by_grain = {}
for c, nodes in enumerate(cells):
    by_grain.setdefault(grain_ids.GetValue(c), []).append(nodes)
voxels = {}
for g in ids:
    voxels[g] = voxels.get(g, 0) + 1
open_grains, inconsistent, outward = [], [], []
worst = 0.0
for g in labels:
    directed = {}
    volume = 0.0
    for a, b, c in by_grain.get(g, []):
        for e in ((a, b), (b, c), (c, a)):
            directed[e] = directed.get(e, 0) + 1
        pa, pb, pc = points.GetPoint(a), points.GetPoint(b), points.GetPoint(c)
        cross = (pb[1] * pc[2] - pb[2] * pc[1], pb[2] * pc[0] - pb[0] * pc[2],
                 pb[0] * pc[1] - pb[1] * pc[0])
        volume += (pa[0] * cross[0] + pa[1] * cross[1] + pa[2] * cross[2]) / 6.0
    if any(n != 1 for n in directed.values()):
        inconsistent.append(g)
    if any((b, a) not in directed for a, b in directed):
        open_grains.append(g)
    if volume > 0:
        outward.append(g)
    worst = max(worst, abs(abs(volume) / (voxels[g] * spacing ** 3) - 1.0))
print("grains", len(labels), "open", open_grains, "inconsistent", inconsistent,
      "outward", outward, "worst_volume_error %.3f" % worst)
