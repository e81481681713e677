# Independent check of the slice mesher's per-grain STL files with VTK's own STL reader.
# Usage: check_stl.py STL_FOLDER PREFIX IDS.raw X Y Z SPACING
# Prints one line per file: grain, file size, header count, cells read by VTK, whether the
# surface is closed and consistently wound, and the enclosed volume against the grain's voxel
# volume (negative volume: the facets face into the grain).
import os
import struct
import sys

import vtk

folder, prefix, ids_path = sys.argv[1], sys.argv[2], sys.argv[3]
nx, ny, nz = (int(v) for v in sys.argv[4:7])
spacing = float(sys.argv[7])
with open(ids_path, "rb") as f:
    ids = struct.unpack("<%di" % (nx * ny * nz), f.read())
voxels = {}
for g in ids:
    voxels[g] = voxels.get(g, 0) + 1

for name in sorted(os.listdir(folder)):
    grain = int(name[len(prefix):-4])
    path = os.path.join(folder, name)
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<I", data, 80)[0]
    reader = vtk.vtkSTLReader()
    reader.SetFileName(path)
    reader.MergingOn()
    reader.ScalarTagsOff()
    reader.Update()
    mesh = reader.GetOutput()
    points = mesh.GetPoints()
    directed = {}
    volume = 0.0
    cell = vtk.vtkIdList()
    polys = mesh.GetPolys()
    polys.InitTraversal()
    while polys.GetNextCell(cell):
        a, b, c = (cell.GetId(k) for k in range(3))
        for e in ((a, b), (b, c), (c, a)):
            directed[e] = directed.get(e, 0) + 1
        pa, pb, pc = points.GetPoint(a), points.GetPoint(b), points.GetPoint(c)
        volume += (pa[0] * (pb[1] * pc[2] - pb[2] * pc[1]) - pa[1] * (pb[0] * pc[2] - pb[2] * pc[0])
                   + pa[2] * (pb[0] * pc[1] - pb[1] * pc[0])) / 6.0
    consistent = all(n == 1 for n in directed.values())
    closed = all((b, a) in directed for a, b in directed)
    expected = voxels.get(grain, 0) * spacing ** 3
    error = abs(-volume / expected - 1.0) if grain > 0 and expected > 0 else 0.0
    print(grain, len(data), count, mesh.GetNumberOfCells(), closed, consistent,
          "%.3f" % volume, "%.3f" % error)
