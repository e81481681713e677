#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs them on generated sample inputs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/demo" -DVELMORA_BUILD_TESTS=OFF
bin="$root/build/demo/bin"
echo "Library version: $(sed -n 's/.*VELMORA_LIBRARY_VERSION_TEXT "\(.*\)"/\1/p' "$root/build/demo/generated/VelmoraVersion.h")"
out="$root/out"
mkdir -p "$out"

echo "== Kestrin: IPF colours and grain ids of a 64^3 synthetic polycrystal (two phases) as VTK"
rm -rf "$out/kestrin"
mkdir -p "$out/kestrin"
"$bin/MakeSampleVoxelFile" "$out/kestrin/sample.h5voxel"
"$bin/Kestrin" "$out/kestrin/sample.h5voxel" "$out/kestrin/sample.vtk"
echo "   $out/kestrin/sample.vtk"

echo "== Pattrex: a generated pattern container (20 x 15 patterns of 160 x 120 pixels)"
rm -rf "$out/pattrex"
"$bin/PattrexSample" "$out/pattrex/container" 20 15 160 120
"$bin/Pattrex" "$out/pattrex/container" "$out/pattrex/patterns" "$out/pattrex/IndexingResults.txt"
echo "   $(ls "$out/pattrex/patterns" | wc -l) pattern images in $out/pattrex/patterns, table $out/pattrex/IndexingResults.txt"

echo "== Olvenna: IPF colour maps of generated ang (CR LF) and ctf scans of 320 x 240 points"
rm -rf "$out/olvenna"
mkdir -p "$out/olvenna"
"$bin/OlvennaSample" ang 320 240 "$out/olvenna/grains.ang" crlf
"$bin/Olvenna" "$out/olvenna/grains.ang" "$out/olvenna/grains-ang.tif" 1
"$bin/OlvennaSample" ctf 320 240 "$out/olvenna/grains.ctf"
"$bin/Olvenna" "$out/olvenna/grains.ctf" "$out/olvenna/grains-ctf.tif" 1
echo "   $out/olvenna/grains-ang.tif, $out/olvenna/grains-ctf.tif"

echo "== Tessaro: the grain boundaries of the Kestrin sample as VTK PolyData and one STL file per grain"
rm -rf "$out/tessaro"
mkdir -p "$out/tessaro"
"$bin/PipelineRunner" --input "$out/kestrin/sample.h5voxel" VeskMarchingCubes \
  VtkOutputFile="$out/tessaro/sample.vtk" WriteBinaryVTKFiles=1 \
  WriteSTLFile=1 StlOutputDirectory="$out/tessaro" StlFilePrefix=sample_ >"$out/tessaro/mesher.log"
echo "   $out/tessaro/sample.vtk, $(ls "$out/tessaro/sample_STL_Files" | wc -l) STL files in $out/tessaro/sample_STL_Files"

echo "== Vorlund: a 64^3 sample with a negative wrapper meshed whole, then as VTK PolyData and one STL file per grain"
rm -rf "$out/vorlund"
mkdir -p "$out/vorlund"
"$bin/MakeSampleVoxelFile" "$out/vorlund/sample.h5voxel" --wrapper >/dev/null
mesh="$out/vorlund/mesh"
"$bin/PipelineRunner" --input "$out/vorlund/sample.h5voxel" ZarnSurfaceMeshing2Filter \
  OutputNodesFile="$mesh/nodes.txt" OutputEdgesFile="$mesh/edges.txt" \
  OutputTrianglesFile="$mesh/triangles.txt" XStep=0.25 YStep=0.25 ZStep=0.25 >"$out/vorlund/mesher.log"
"$bin/PipelineRunner" ZarnNodesTrianglesToVtk NodesFile="$mesh/nodes.txt" \
  TrianglesFile="$mesh/triangles.txt" OutputVtkFile="$out/vorlund/sample.vtk" WriteBinaryFile=1 \
  >"$out/vorlund/vtk.log"
"$bin/PipelineRunner" ZarnNodesTrianglesToStl NodesFile="$mesh/nodes.txt" \
  TrianglesFile="$mesh/triangles.txt" OutputStlDirectory="$out/vorlund/stl" OutputStlPrefix=sample_ \
  >"$out/vorlund/stl.log"
echo "   $mesh/{nodes,edges,triangles}.txt ($(head -1 "$mesh/triangles.txt") triangles), $out/vorlund/sample.vtk, $(ls "$out/vorlund/stl" | wc -l) STL files in $out/vorlund/stl"

echo "== Pellisar: the Vorlund mesh smoothed in 20 steps"
rm -rf "$out/pellisar"
mkdir -p "$out/pellisar"
"$bin/PipelineRunner" MFESurfaceSmoothingFilter NodesFile="$mesh/nodes.txt" \
  TrianglesFile="$mesh/triangles.txt" EdgesFile="$mesh/edges.txt" \
  OutputNodesFile="$out/pellisar/smoothed.txt" IterationSteps=20 >"$out/pellisar/smoothing.log"
echo "   $out/pellisar/smoothed.txt, snapshots $out/pellisar/smoothed_10.inp and smoothed_20.inp"
