/*
 * Supplies shared string constants, sorted into nested namespaces by the kind of thing they name.
 * Being inline, a constant is one object across the whole program, so the header can be included
 * widely without a matching source file. The strings are built by constructors before main, so a
 * static initialiser that reads one must stand after this include in its own file. Groups are
 * independent: the same text may occur in several, and editing one constant leaves its twins as
 * they were.
 */
#pragma once

#include <string>

// The fixed names by which the system finds its arrays, HDF5 objects and statistics keys, the
// filter group names and default file names. Code names them through these constants and
// never retypes them. An identifier is its text without blanks and hyphens, with '.' and '/'
// turned into '_'; a text that repeats within its group takes "_2", "_3" on its later uses.

namespace Velmora {

// Group names a filter answers with filterGroup.
namespace FilterGroupNames {
inline const std::string Generic("Generic");
inline const std::string IO("IO");
inline const std::string Processing("Processing");
inline const std::string Reconstruction("Reconstruction");
inline const std::string Sampling("Sampling");
// The same identifier and text occur in EnsembleData and StatsKeys, so keep the group prefix:
// using-directives for two of these groups make a bare Statistics ambiguous.
inline const std::string Statistics("Statistics");
// The underscore belongs to the text in this name and the next two; it does not stand for a
// replaced '.' or '/'.
inline const std::string Custom_Filters("Custom_Filters");
inline const std::string Synthetic_Builder("Synthetic_Builder");
inline const std::string Surface_Meshing("Surface_Meshing");
}  // namespace FilterGroupNames

// Names of cell arrays (one tuple per voxel).
namespace CellData {
inline const std::string GrainIds("GrainIds");
inline const std::string ParentIds("ParentIds");
// FieldData::Phases and FieldData::EulerAngles carry the same texts as their cell counterparts.
// The name alone therefore does not tell whether an array is sized by voxels or by grains.
inline const std::string Phases("Phases");
inline const std::string BandContrast("BandContrast");
inline const std::string EulerAngles("EulerAngles");
inline const std::string SurfaceVoxels("SurfaceVoxels");
inline const std::string Quats("Quats");
inline const std::string GoodVoxels("GoodVoxels");
inline const std::string NearestNeighbors("NearestNeighbors");
inline const std::string NearestNeighborDistances("NearestNeighborDistances");
inline const std::string GrainReferenceMisorientations("GrainReferenceMisorientations");
// Spelled "Average" here but "Avg" in FieldData::KernelAvgMisorientations, while Hdf5Names has
// KernelAvgDisorientation. The three texts differ, so none finds an array stored under another.
inline const std::string KernelAverageMisorientations("KernelAverageMisorientations");
inline const std::string ImageQuality("ImageQuality");
inline const std::string IPFColor("IPFColor");
}  // namespace CellData

// Names of field arrays (one tuple per grain).
namespace FieldData {
inline const std::string Active("Active");
inline const std::string Phases("Phases");
inline const std::string EulerAngles("EulerAngles");
inline const std::string AxisEulerAngles("AxisEulerAngles");
inline const std::string SurfaceFields("SurfaceFields");
inline const std::string BiasedFields("BiasedFields");
inline const std::string NumNeighbors("NumNeighbors");
inline const std::string RGBs("RGBs");
inline const std::string Centroids("Centroids");
inline const std::string NumCells("NumCells");
inline const std::string Volumes("Volumes");
inline const std::string EquivalentDiameters("EquivalentDiameters");
inline const std::string Schmids("Schmids");
inline const std::string SlipSystems("SlipSystems");
inline const std::string AspectRatios("AspectRatios");
inline const std::string AxisLengths("AxisLengths");
inline const std::string Omega3s("Omega3s");
// Per-grain name, distinct from the per-voxel CellData::Quats.
inline const std::string AvgQuats("AvgQuats");
inline const std::string Poles("Poles");
inline const std::string Neighborhoods("Neighborhoods");
inline const std::string GrainAvgMisorientations("GrainAvgMisorientations");
inline const std::string KernelAvgMisorientations("KernelAvgMisorientations");
inline const std::string NeighborList("NeighborList");
inline const std::string SharedSurfaceAreaList("SharedSurfaceAreaList");
inline const std::string LMG("LMG");
}  // namespace FieldData

// Names of ensemble arrays (one tuple per phase).
namespace EnsembleData {
inline const std::string NumFields("NumFields");
inline const std::string TotalSurfaceAreas("TotalSurfaceAreas");
// Plural, as is PhaseTypes below; the statistics records use the singular
// StatsKeys::CrystalStructure and StatsKeys::PhaseType. Swapping the forms changes the key that is
// looked up.
inline const std::string CrystalStructures("CrystalStructures");
inline const std::string PhaseTypes("PhaseTypes");
inline const std::string PrecipitateFractions("PrecipitateFractions");
inline const std::string ShapeTypes("ShapeTypes");
inline const std::string Statistics("Statistics");
}  // namespace EnsembleData

// Names of objects and attributes in the voxel file.
namespace Hdf5Names {
inline const std::string DataContainer("DataContainer");
// DefaultFileNames::VoxelData has the same text but is a separate constant, so renaming the HDF5
// object does not touch the file name.
inline const std::string VoxelData("VoxelData");
inline const std::string Pipeline("Pipeline");
// DataArray supplies the text for this through hdf5ObjectTypeName: an int32_t array gives
// "DataArray<int32_t>", but an int64_t array gives "DataArray<long long int>", so the text cannot
// be derived from the C++ type name in all cases.
inline const std::string ObjectType("ObjectType");
inline const std::string NumComponents("NumComponents");
inline const std::string Neighbor_Grain_ID_List("Neighbor_Grain_ID_List");
inline const std::string KernelAvgDisorientation("KernelAvgDisorientation");
inline const std::string GrainAvgDisorientation("GrainAvgDisorientation");
}  // namespace Hdf5Names

// Keys of the statistics records and their HDF5 groups.
namespace StatsKeys {
inline const std::string Statistics("Statistics");
inline const std::string AxisOrientation("AxisOrientation");
// The hyphen is in the text but cannot be in an identifier: "AxisODF-Weights" becomes
// AxisODFWeights. The same holds for ODFWeights and MDFWeights.
inline const std::string AxisODFWeights("AxisODF-Weights");
inline const std::string ODF("ODF");
inline const std::string ODFWeights("ODF-Weights");
// The stored key has a blank before the digit, "Euler 1", which the identifier drops; HDF5
// compares names exactly, blanks and case included.
inline const std::string Euler1("Euler 1");
inline const std::string Euler2("Euler 2");
inline const std::string Euler3("Euler 3");
inline const std::string Weight("Weight");
inline const std::string Sigma("Sigma");
inline const std::string MisorientationBins("MisorientationBins");
inline const std::string MDFWeights("MDF-Weights");
inline const std::string Angle("Angle");
inline const std::string Axis("Axis");
inline const std::string MicroTextureBins("MicroTextureBins");
// A different key from "Statistics" at the head of this group; the two are not interchangeable.
inline const std::string Stats("Stats");
inline const std::string BoundaryArea("BoundaryArea");
inline const std::string PhaseFraction("PhaseFraction");
inline const std::string CrystalStructure("CrystalStructure");
inline const std::string PhaseType("PhaseType");
inline const std::string PrecipitateBoundaryFraction("Precipitate Boundary Fraction");
inline const std::string ParentPhase("Parent Phase");
// Underscores are part of this text, whereas the GrainSize keys that follow separate their words
// with blanks.
inline const std::string Grain_Diameter_Info("Grain_Diameter_Info");
// "GrainSize" is one word in the text and a blank comes only after it, a detail the identifier
// GrainSizeDistribution does not show.
inline const std::string GrainSizeDistribution("GrainSize Distribution");
inline const std::string GrainSizeVsBOverADistributions("GrainSize Vs B Over A Distributions");
inline const std::string GrainSizeVsCOverADistributions("GrainSize Vs C Over A Distributions");
inline const std::string GrainSizeVsNeighborsDistributions("GrainSize Vs Neighbors Distributions");
inline const std::string GrainSizeVsOmega3Distributions("GrainSize Vs Omega3 Distributions");
inline const std::string StatsType("StatsType");
// The five names that follow end in this same text, so a test for the ending "StatsData" also
// accepts this bare key; compare whole strings to tell them apart.
inline const std::string StatsData("StatsData");
inline const std::string PrimaryStatsData("PrimaryStatsData");
inline const std::string PrecipitateStatsData("PrecipitateStatsData");
inline const std::string BoundaryStatsData("BoundaryStatsData");
inline const std::string MatrixStatsData("MatrixStatsData");
inline const std::string TransformationStatsData("TransformationStatsData");
inline const std::string BinNumber("BinNumber");
}  // namespace StatsKeys

// Keys and type names of the statistical distributions.
namespace DistributionKeys {
inline const std::string Average("Average");
inline const std::string StandardDeviation("Standard Deviation");
inline const std::string Alpha("Alpha");
// Not to be confused with BetaDistribution below, whose text is "Beta Distribution".
inline const std::string Beta("Beta");
inline const std::string K("K");
inline const std::string MinimumValue("Minimum Value");
inline const std::string UnknownDistribution("Unknown Distribution");
inline const std::string DistributionType("Distribution Type");
inline const std::string BetaDistribution("Beta Distribution");
inline const std::string LogNormalDistribution("Log Normal Distribution");
inline const std::string PowerLawDistribution("Power Law Distribution");
}  // namespace DistributionKeys

// Default names of files the tools read and write.
namespace DefaultFileNames {
// An example of the naming rule: the '.' in "VoxelData.h5voxel" becomes '_', giving
// VoxelData_h5voxel.
inline const std::string VoxelData_h5voxel("VoxelData.h5voxel");
inline const std::string Visualization_vtk("Visualization.vtk");
inline const std::string DownSampled_Visualization_vtk("DownSampled_Visualization.vtk");
inline const std::string Grains_h5grain("Grains.h5grain");
// From here to No_Neighbors the texts have no file extension.
inline const std::string Grain_ID("Grain_ID");
inline const std::string Phase_ID("Phase_ID");
inline const std::string Phi1("Phi1");
inline const std::string PHI("PHI");
inline const std::string Phi2("Phi2");
inline const std::string Equiv_Diameter("Equiv_Diameter");
// The text holds a '/', which a file system reads as a directory separator, so "b/a" used as a
// path means a in directory b. The same goes for "c/a".
inline const std::string b_a("b/a");
inline const std::string c_a("c/a");
inline const std::string Omega3("Omega3");
inline const std::string Surface_Grain("Surface_Grain");
inline const std::string Outside_Bounding_Box("Outside_Bounding_Box");
inline const std::string No_Neighbors("No_Neighbors");
inline const std::string GrainData_csv("GrainData.csv");
// Second use of a text already in this group, hence the suffix. It is an object of its own: a new
// default name must be set in both places if the two are to stay equal.
inline const std::string VoxelData_h5voxel_2("VoxelData.h5voxel");
inline const std::string Visualization_vtk_2("Visualization.vtk");
inline const std::string Grains_h5grain_2("Grains.h5grain");
inline const std::string Error_txt("Error.txt");
inline const std::string Test_vtk("Test.vtk");
inline const std::string Results_h5stats("Results.h5stats");
inline const std::string GrainData_csv_2("GrainData.csv");
inline const std::string Deformation_Stats_txt("Deformation_Stats.txt");
inline const std::string IPF_DeformationData_vtk("IPF_DeformationData.vtk");
inline const std::string VoxelData("VoxelData");
inline const std::string nodes_bin("nodes.bin");
inline const std::string triangles_bin("triangles.bin");
// Third use of "Visualization.vtk", after Visualization_vtk and Visualization_vtk_2.
inline const std::string Visualization_vtk_3("Visualization.vtk");
// The bare extension without its dot; code that appends it to a base name has to add the '.'
// itself.
inline const std::string vtk("vtk");
// The 1 here and the 2 in the next name come from the text itself and are not repeat suffixes.
inline const std::string volumetric_mesh_v5_1_vtk("volumetric_mesh_v5_1.vtk");
inline const std::string volumetric_mesh_v5_2_vtk("volumetric_mesh_v5_2.vtk");
inline const std::string element_quality_measures_v5_txt("element_quality_measures_v5.txt");
inline const std::string voxels_v5_txt("voxels_v5.txt");
}  // namespace DefaultFileNames

}  // namespace Velmora
