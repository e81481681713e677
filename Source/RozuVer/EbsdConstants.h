/*
 * Supplies the shared spellings by which scan headers and columns are recognised, split into one
 * namespace for the data model, two for ang and one for ctf. The constants are inline variables,
 * so every source file that includes them shares one object per name and no separate definition is
 * needed. Some identifiers, such as Phase, Phases and ZStep, occur in more than one namespace;
 * qualify them, since importing two such namespaces together makes the plain name ambiguous.
 */
#pragma once

#include <string>

// The fixed texts of the EBSD scan formats: header keys, column names, grid kinds and file
// extensions, one constant per text. The readers compare with them (exactly, case-sensitively)
// and file their header entries under them. An identifier is its text without blanks and
// hyphens; a lower-case form takes the identifier of the text it belongs to.

namespace RozuVer {

// Keys of the EBSD data model; the last three are the values of "Stacking Order".
namespace EbsdKeys {
inline const std::string OriginalHeader("OriginalHeader");
inline const std::string ZStartIndex("ZStartIndex");
inline const std::string ZEndIndex("ZEndIndex");
// The blank belongs to the text although the identifier drops it: "ZResolution" would not match in
// an exact comparison. The X and Y resolutions and the two point maxima follow the same pattern.
inline const std::string ZResolution("Z Resolution");
inline const std::string StackingOrder("Stacking Order");
inline const std::string RotateSlice("RotateSlice");
inline const std::string ReorderArray("ReorderArray");
inline const std::string AlignEulers("AlignEulers");
inline const std::string Manufacturer("Manufacturer");
inline const std::string OriginalFile("OriginalFile");
inline const std::string Index("Index");
inline const std::string Header("Header");
// Same text as CtfKeys::Phases, so in one map keyed by text the two would share a single entry.
inline const std::string Phases("Phases");
inline const std::string Data("Data");
inline const std::string XResolution("X Resolution");
inline const std::string YResolution("Y Resolution");
inline const std::string MaxXPoints("Max X Points");
inline const std::string MaxYPoints("Max Y Points");
// These are values rather than keys: they are compared with what is stored under StackingOrder,
// not looked up themselves.
inline const std::string LowToHigh("Low To High");
inline const std::string HighToLow("High To Low");
inline const std::string UnknownStackingOrder("Unknown Stacking Order");
}  // namespace EbsdKeys

// The ang format: manufacturer, extension, header and phase keys, columns, grid kinds.
namespace AngKeys {
inline const std::string TSL("TSL");
inline const std::string ang("ang");
inline const std::string TEM_PIXperUM("TEM_PIXperUM");
// The hyphen is part of the text, and this spelling is already lower case, so the lower-case
// namespace repeats it unchanged, as it does for the next two and for the extension.
inline const std::string xstar("x-star");
inline const std::string ystar("y-star");
inline const std::string zstar("z-star");
inline const std::string WorkingDistance("WorkingDistance");
// Differs from PhaseData below in this namespace, but the lower-case forms of both are "phase".
inline const std::string Phase("Phase");
inline const std::string MaterialName("MaterialName");
inline const std::string Formula("Formula");
inline const std::string Info("Info");
inline const std::string Symmetry("Symmetry");
inline const std::string LatticeConstants("LatticeConstants");
inline const std::string NumberFamilies("NumberFamilies");
inline const std::string hklFamilies("hklFamilies");
inline const std::string Categories("Categories");
// The value filed under this key is one of the grid kinds SqrGrid or HexGrid further down.
inline const std::string GRID("GRID");
inline const std::string XSTEP("XSTEP");
inline const std::string YSTEP("YSTEP");
// Odd and even rows have separate column counts because neighbouring rows of a hexagonal grid can
// differ in length; one count alone cannot give the number of points there.
inline const std::string NCOLS_ODD("NCOLS_ODD");
inline const std::string NCOLS_EVEN("NCOLS_EVEN");
inline const std::string NROWS("NROWS");
inline const std::string OPERATOR("OPERATOR");
inline const std::string SAMPLEID("SAMPLEID");
inline const std::string SCANID("SCANID");
inline const std::string Phi1("Phi1");
inline const std::string Phi("Phi");
inline const std::string Phi2("Phi2");
inline const std::string ImageQuality("Image Quality");
inline const std::string ConfidenceIndex("Confidence Index");
inline const std::string PhaseData("PhaseData");
inline const std::string XPosition("X Position");
inline const std::string YPosition("Y Position");
inline const std::string SEMSignal("SEM Signal");
inline const std::string Fit("Fit");
// From here to the end of the namespace the texts have no lower-case counterpart, so they can only
// be matched in this exact spelling.
inline const std::string SqrGrid("SqrGrid");
inline const std::string HexGrid("HexGrid");
inline const std::string ZStep("ZStep");
inline const std::string ZPos("ZPos");
inline const std::string ZMax("ZMax");
}  // namespace AngKeys

// Lower-case forms of the ang texts from the extension to "Fit" ("phase" for "PhaseData").
namespace AngLowerCaseKeys {
// Text must be converted to lower case before it is compared with these constants; "XSTEP" from a
// file does not equal "xstep". A spelling changed in AngKeys needs the same change here, or the
// two forms stop matching.
inline const std::string ang("ang");
inline const std::string TEM_PIXperUM("tem_pixperum");
inline const std::string xstar("x-star");
inline const std::string ystar("y-star");
inline const std::string zstar("z-star");
inline const std::string WorkingDistance("workingdistance");
inline const std::string Phase("phase");
inline const std::string MaterialName("materialname");
inline const std::string Formula("formula");
inline const std::string Info("info");
inline const std::string Symmetry("symmetry");
inline const std::string LatticeConstants("latticeconstants");
inline const std::string NumberFamilies("numberfamilies");
inline const std::string hklFamilies("hklfamilies");
inline const std::string Categories("categories");
inline const std::string GRID("grid");
inline const std::string XSTEP("xstep");
inline const std::string YSTEP("ystep");
inline const std::string NCOLS_ODD("ncols_odd");
inline const std::string NCOLS_EVEN("ncols_even");
inline const std::string NROWS("nrows");
inline const std::string OPERATOR("operator");
inline const std::string SAMPLEID("sampleid");
inline const std::string SCANID("scanid");
inline const std::string Phi1("phi1");
inline const std::string Phi("phi");
inline const std::string Phi2("phi2");
inline const std::string ImageQuality("image quality");
inline const std::string ConfidenceIndex("confidence index");
// Equal to Phase above, so the text alone cannot tell the two apart; the context, header key or
// column name, has to decide.
inline const std::string PhaseData("phase");
inline const std::string XPosition("x position");
inline const std::string YPosition("y position");
inline const std::string SEMSignal("sem signal");
inline const std::string Fit("fit");
}  // namespace AngLowerCaseKeys

// The ctf format: extension, manufacturer, header keys, phase-line labels, columns.
namespace CtfKeys {
inline const std::string ctf("ctf");
inline const std::string HKL("HKL");
// This is the line that opens a ctf file and identifies the format; it carries no value of its
// own.
inline const std::string ChannelTextFile("Channel Text File");
inline const std::string Prj("Prj");
inline const std::string Author("Author");
inline const std::string JobMode("JobMode");
inline const std::string XCells("XCells");
inline const std::string YCells("YCells");
inline const std::string ZCells("ZCells");
// Differs from the ang key "XSTEP" only in case, so the exact comparison keeps the two formats'
// keys apart.
inline const std::string XStep("XStep");
inline const std::string YStep("YStep");
inline const std::string ZStep("ZStep");
inline const std::string AcqE1("AcqE1");
inline const std::string AcqE2("AcqE2");
inline const std::string AcqE3("AcqE3");
// Also the beginning of the column names "Euler1" to "Euler3"; compare whole texts, since a prefix
// test would confuse them.
inline const std::string Euler("Euler");
inline const std::string Mag("Mag");
inline const std::string Coverage("Coverage");
inline const std::string Device("Device");
inline const std::string KV("KV");
inline const std::string TiltAngle("TiltAngle");
inline const std::string TiltAxis("TiltAxis");
inline const std::string Phases("Phases");
inline const std::string LatticeDimensions("LatticeDimensions");
inline const std::string LatticeAngles("LatticeAngles");
inline const std::string PhaseName("PhaseName");
inline const std::string LaueGroup("LaueGroup");
inline const std::string SpaceGroup("SpaceGroup");
inline const std::string Internal1("Internal1");
inline const std::string Internal2("Internal2");
inline const std::string Comment("Comment");
// One letter short of the header key Phases above: this one names a data column, the other the
// header's phase entry.
inline const std::string Phase("Phase");
inline const std::string X("X");
inline const std::string Y("Y");
inline const std::string Z("Z");
inline const std::string Bands("Bands");
inline const std::string Error("Error");
inline const std::string Euler1("Euler1");
inline const std::string Euler2("Euler2");
inline const std::string Euler3("Euler3");
inline const std::string MAD("MAD");
inline const std::string BC("BC");
inline const std::string BS("BS");
inline const std::string GrainIndex("GrainIndex");
inline const std::string GrainRandomColourR("GrainRandomColourR");
inline const std::string GrainRandomColourG("GrainRandomColourG");
inline const std::string GrainRandomColourB("GrainRandomColourB");
}  // namespace CtfKeys

}  // namespace RozuVer
