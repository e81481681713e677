# Reference meshers of the mesher benchmarks: VTK's discrete flying edges or discrete marching
# cubes, on one thread, over the labels 1 to LABELS of an int32 volume (raw, little-endian).
# Usage: reference_mesh.py flyingedges|marchingcubes IDS.raw PX PY PZ SPACING LABELS
# Prints "seconds <filter time> triangles <count>".
import sys
import time

import vtk

kind, path = sys.argv[1], sys.argv[2]
px, py, pz = (int(v) for v in sys.argv[3:6])
spacing = float(sys.argv[6])
labels = int(sys.argv[7])

smp = vtk.vtkSMPTools()
if hasattr(smp, "SetBackend"):
    smp.SetBackend("Sequential")
smp.Initialize(1)

reader = vtk.vtkImageReader2()
reader.SetFileName(path)
reader.SetDataScalarTypeToInt()
reader.SetDataByteOrderToLittleEndian()
reader.SetFileDimensionality(3)
reader.SetDataExtent(0, px - 1, 0, py - 1, 0, pz - 1)
reader.SetDataSpacing(spacing, spacing, spacing)
reader.Update()
image = reader.GetOutput()

mesher = vtk.vtkDiscreteFlyingEdges3D() if kind == "flyingedges" else vtk.vtkDiscreteMarchingCubes()
mesher.SetInputData(image)
for n in range(labels):
    mesher.SetValue(n, n + 1)
mesher.ComputeNormalsOff()
mesher.ComputeGradientsOff()
mesher.ComputeScalarsOn()
start = time.perf_counter()
mesher.Update()
seconds = time.perf_counter() - start
print("seconds %.4f triangles %d" % (seconds, mesher.GetOutput().GetNumberOfPolys()))
