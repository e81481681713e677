#include "Plugins/Vorlund/Filters/ZarnSurfaceMeshing2Filter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>

#include "Plugins/Shared/Meshing/FileParameterCheck.h"
#include "Plugins/Shared/Meshing/GrainIdsInput.h"
#include "Plugins/Shared/Meshing/VolumeSize.h"
#include "Plugins/Vorlund/Filters/VolumeMesher.h"
#include "Tavo/TavoFileSystem.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {

// The array name starts as the standard grain-id name. It is not among the declared or written
// parameters; callers change it through setGrainIdsArrayName.
ZarnSurfaceMeshing2Filter::ZarnSurfaceMeshing2Filter() : m_GrainIdsArrayName(CellData::GrainIds) {
  declareFilterParameters();
}

ZarnSurfaceMeshing2Filter::~ZarnSurfaceMeshing2Filter() = default;

ZarnSurfaceMeshing2Filter::Pointer ZarnSurfaceMeshing2Filter::make() {
  return Pointer(new ZarnSurfaceMeshing2Filter());
}

bool ZarnSurfaceMeshing2Filter::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "ZarnSurfaceMeshing2Filter") == 0) ||
         AbstractFilter::matchesClassTag(name);
}

std::string ZarnSurfaceMeshing2Filter::classTag() const { return "ZarnSurfaceMeshing2Filter"; }

bool ZarnSurfaceMeshing2Filter::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string ZarnSurfaceMeshing2Filter::filterGroup() const {
  return FilterGroupNames::Surface_Meshing;
}

std::string ZarnSurfaceMeshing2Filter::filterLabel() const {
  return "Marching Cubes (Volume at a time)";
}

void ZarnSurfaceMeshing2Filter::declareFilterParameters() {
  using P = FilterParameter;
  setFilterParameterList({
      P::make("Output Nodes File", "OutputNodesFile", P::OutputFile, "string"),
      P::make("Output Edges File", "OutputEdgesFile", P::OutputFile, "string"),
      P::make("Output Triangles File", "OutputTrianglesFile", P::OutputFile, "string"),
      P::make("X Step", "XStep", P::FloatEdit, "float"),
      P::make("Y Step", "YStep", P::FloatEdit, "float"),
      P::make("Z Step", "ZStep", P::FloatEdit, "float"),
  });
}

void ZarnSurfaceMeshing2Filter::writeFilterParameters(FilterParametersWriter* writer) {
  if (writer == nullptr) {
    return;
  }
  writer->writeTextValue("OutputNodesFile", m_OutputNodesFile);
  writer->writeTextValue("OutputEdgesFile", m_OutputEdgesFile);
  writer->writeTextValue("OutputTrianglesFile", m_OutputTrianglesFile);
  writer->writeFloatValue("XStep", m_XStep);
  writer->writeFloatValue("YStep", m_YStep);
  writer->writeFloatValue("ZStep", m_ZStep);
}

void ZarnSurfaceMeshing2Filter::checkInputs(bool /*preflight*/, int64_t voxels, int64_t /*fields*/,
                                            int64_t /*ensembles*/) {
  setErrorCondition(0);
  m_GrainIds = nullptr;
  const std::string label = filterLabel();
  const struct {
    const std::string& path;
    const char* text;
    int32_t code;
  } outputs[] = {{m_OutputNodesFile, "The output Nodes file needs to be set", -380},
                 {m_OutputEdgesFile, "The output Edges file needs to be set", -381},
                 {m_OutputTrianglesFile, "The output Triangles file needs to be set", -382}};
  for (const auto& output : outputs) {
    if (output.path.empty()) {
      appendPipelineMessage(label, output.text, output.code);
      setErrorCondition(output.code);
    }
  }
  TavoPathCheck check;
  check.addOutput("OutputNodesFile", m_OutputNodesFile);
  check.addOutput("OutputEdgesFile", m_OutputEdgesFile);
  check.addOutput("OutputTrianglesFile", m_OutputTrianglesFile);
  acceptFileParameters(*this, check, kFileProblem);
  DataContainer* container = dataContainer();
  checkSteps(container);
  meshing::checkGrainIdsArrayName(*this, m_GrainIdsArrayName);
  noteRequiredCellArray(CellData::GrainIds);
  if (container == nullptr) {
    appendPipelineMessage(PipelineMessage(classTag(), " DataContainer was NULL", -1,
                                          PipelineMessage::InputError, -1));
    setErrorCondition(-1);
    return;
  }
  // The container's own texts say why the array does not do: missing, another type or length.
  m_GrainIds = meshing::requireGrainIds(*this, container, m_GrainIdsArrayName, voxels, this);
}

void ZarnSurfaceMeshing2Filter::checkSteps(const DataContainer* container) {
  const struct {
    const char* key;
    float step;
    int axis;
  } steps[] = {{"XStep", m_XStep, 0}, {"YStep", m_YStep, 1}, {"ZStep", m_ZStep, 2}};
  for (const auto& s : steps) {
    char text[32];
    const std::string value(text, std::to_chars(text, text + sizeof(text), s.step).ptr);
    std::string problem;
    if (!std::isfinite(s.step) || s.step == 0.0f) {
      problem =
          std::string(s.key) + " is " + value + "; a step must be a finite number other than 0";
    } else if (container != nullptr) {
      // Positions are index times step in single precision; the last one must be a float too.
      const uint32_t voxels = container->dimensions()[size_t(s.axis)];
      if (voxels > 0 && !std::isfinite(float(voxels - 1) * s.step)) {
        problem = std::string(s.key) + " " + value + " puts the last of the " +
                  std::to_string(voxels) + " voxels along " + char('x' + s.axis) +
                  " beyond the float range";
      }
    }
    if (!problem.empty()) {
      appendPipelineMessage(filterLabel(), problem, kStepProblem);
      setErrorCondition(kStepProblem);
    }
  }
}

// The sizes of 1 stand in for real dimensions, so a pointer fetched here says nothing about the
// full volume. execute calls checkInputs again with the true voxel count before the ids are used.
void ZarnSurfaceMeshing2Filter::Preflight() { checkInputs(true, 1, 1, 1); }

void ZarnSurfaceMeshing2Filter::execute() {
  setErrorCondition(0);
  DataContainer* container = dataContainer();
  if (container == nullptr) {
    setErrorCondition(-1);
    appendPipelineMessage(PipelineMessage(classTag(), " DataContainer was NULL", -1,
                                          PipelineMessage::InputError, -1));
    return;
  }
  const std::array<uint32_t, 3> dims = container->dimensions();
  checkInputs(false, voxelCount(dims), container->fieldCount(), container->ensembleCount());
  if (errorCondition() < 0) {
    return;
  }
  // The files and the folders made for them are removed again unless the run succeeds.
  TavoOutputSet outputs;
  for (const std::string* path : {&m_OutputNodesFile, &m_OutputEdgesFile, &m_OutputTrianglesFile}) {
    const std::string folder = TAVO_FILESYSTEM_BASE_CLASS::parentFolder(*path);
    if (!outputs.makeFolder(folder)) {
      notifyError("Error creating parent path '" + folder + "'", -1);
      setErrorCondition(-1);
      return;
    }
  }

  VolumeMeshParams params;
  params.grainIds = m_GrainIds;
  params.outputs = &outputs;
  params.xDim = dims[0];
  params.yDim = dims[1];
  params.zDim = dims[2];
  params.xStep = m_XStep;
  params.yStep = m_YStep;
  params.zStep = m_ZStep;
  params.nodesFile = m_OutputNodesFile;
  params.edgesFile = m_OutputEdgesFile;
  params.trianglesFile = m_OutputTrianglesFile;
  params.verbose = true;
  params.statusSink = [this](const std::string& text) { notifyStatus(text); };
  const VolumeMeshResult result = runVolumeMeshing(params);

  std::cout << classTag() << " Ending -----------------------------------------------" << std::endl;
  if (result.status < 0) {
    setErrorCondition(result.status);
    appendPipelineMessage(PipelineMessage(classTag(), " Error: " + result.message, -1,
                                          PipelineMessage::InputError, -1));
    return;
  }
  notifyStatus("Complete");
}

}  // namespace Velmora
