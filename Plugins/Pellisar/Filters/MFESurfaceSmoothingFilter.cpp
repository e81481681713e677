#include "Plugins/Pellisar/Filters/MFESurfaceSmoothingFilter.h"

#include <cstring>

#include "Plugins/Shared/Meshing/FileParameterCheck.h"
#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

MFESurfaceSmoothingFilter::MFESurfaceSmoothingFilter() { declareFilterParameters(); }

MFESurfaceSmoothingFilter::~MFESurfaceSmoothingFilter() = default;

MFESurfaceSmoothingFilter::Pointer MFESurfaceSmoothingFilter::make() {
  return Pointer(new MFESurfaceSmoothingFilter());
}

// The null test must come first because strcmp requires a valid string. A name that is not this
// class's own is passed on to the base, so the tags it accepts match here too.
bool MFESurfaceSmoothingFilter::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "MFESurfaceSmoothingFilter") == 0) ||
         AbstractFilter::matchesClassTag(name);
}

std::string MFESurfaceSmoothingFilter::classTag() const { return "MFESurfaceSmoothingFilter"; }

bool MFESurfaceSmoothingFilter::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string MFESurfaceSmoothingFilter::filterGroup() const {
  return FilterGroupNames::Surface_Meshing;
}

std::string MFESurfaceSmoothingFilter::filterLabel() const {
  return "Moving Finite Element Smoothing";
}

// Only a request is forwarded. Withdrawing one with false changes the base class alone, as the
// engine clears its own flag at the start of smooth.
void MFESurfaceSmoothingFilter::requestCancel(bool value) {
  AbstractFilter::requestCancel(value);
  if (value) {
    m_Engine.requestCancel();
  }
}

void MFESurfaceSmoothingFilter::declareFilterParameters() {
  FilterParameterList parameters;
  // Captures the list by reference, so each call appends to it and the parameters keep the order
  // of the calls below. The last argument names the value's type as text.
  auto declare = [&parameters](const std::string& label, const std::string& key, int32_t widget,
                               const std::string& valueKind) {
    FilterParameter::Pointer option = FilterParameter::make();
    option->setLabel(label);
    option->setPropertyKey(key);
    option->setWidgetKind(widget);
    option->setValueKind(valueKind);
    parameters.push_back(option);
  };
  declare("Nodes File", "NodesFile", FilterParameter::InputFile, "string");
  declare("Edges File", "EdgesFile", FilterParameter::InputFile, "string");
  declare("Triangles File", "TrianglesFile", FilterParameter::InputFile, "string");
  declare("Output Nodes File", "OutputNodesFile", FilterParameter::OutputFile, "string");
  declare("Iteration Steps", "IterationSteps", FilterParameter::IntegerEdit, "int");
  declare("Apply Node Contraints", "NodeConstraints", FilterParameter::CheckBox, "bool");
  declare("Constrain Surface Nodes", "ConstrainSurfaceNodes", FilterParameter::CheckBox, "bool");
  declare("Constrain Quad Points", "ConstrainQuadPoints", FilterParameter::CheckBox, "bool");
  declare("Smooth Triple Lines", "SmoothTripleLines", FilterParameter::CheckBox, "bool");
  setFilterParameterList(parameters);
}

// Does nothing without a writer. The four switches are stored as the integers 1 and 0.
void MFESurfaceSmoothingFilter::writeFilterParameters(FilterParametersWriter* writer) {
  if (writer == nullptr) {
    return;
  }
  writer->writeTextValue("NodesFile", m_NodesFile);
  writer->writeTextValue("TrianglesFile", m_TrianglesFile);
  writer->writeTextValue("EdgesFile", m_EdgesFile);
  writer->writeTextValue("OutputNodesFile", m_OutputNodesFile);
  writer->writeIntegerValue("IterationSteps", m_IterationSteps);
  // Written under this key, although the parameter and the widget call it "NodeConstraints".
  writer->writeIntegerValue("ConstrainNodes", m_NodeConstraints ? 1 : 0);
  writer->writeIntegerValue("ConstrainSurfaceNodes", m_ConstrainSurfaceNodes ? 1 : 0);
  writer->writeIntegerValue("ConstrainQuadPoints", m_ConstrainQuadPoints ? 1 : 0);
  writer->writeIntegerValue("SmoothTripleLines", m_SmoothTripleLines ? 1 : 0);
}

void MFESurfaceSmoothingFilter::Preflight() { checkInputs(); }

void MFESurfaceSmoothingFilter::checkInputs() {
  setErrorCondition(0);
  const struct {
    const std::string& path;
    int32_t code;
    const char* message;
  } tests[] = {
      {m_NodesFile, -1101, "The Nodes file must be set before executing this filter."},
      {m_TrianglesFile, -1102, "The Triangles file must be set before executing this filter."},
      {m_EdgesFile, -1103, "The Edges file must be set before executing this filter."},
      {m_OutputNodesFile, -1104, "The Output Nodes file must be set before executing this filter."},
  };
  for (const auto& test : tests) {
    if (test.path.empty()) {
      appendPipelineMessage(
          PipelineMessage(filterLabel(), test.message, test.code, PipelineMessage::InputError, -1));
      setErrorCondition(test.code);
    }
  }
  checkFiles();
}

bool MFESurfaceSmoothingFilter::checkFiles() {
  TavoPathCheck check;
  check.addInput("NodesFile", m_NodesFile);
  check.addInput("TrianglesFile", m_TrianglesFile);
  check.addInput("EdgesFile", m_EdgesFile);
  check.addOutput("OutputNodesFile", m_OutputNodesFile);
  for (const std::string& snapshot :
       MFESmooth::existingSnapshots(m_OutputNodesFile, m_IterationSteps)) {
    check.addOutput("the snapshot of OutputNodesFile", snapshot);
  }
  return acceptFileParameters(*this, check, FileProblem, PipelineMessage::InputError);
}

void MFESurfaceSmoothingFilter::execute() {
  setErrorCondition(0);
  // A request left over from an earlier run must not stop this one.
  AbstractFilter::requestCancel(false);
  if (dataContainer() == nullptr) {
    setErrorCondition(-1);
    appendPipelineMessage(PipelineMessage(filterLabel(), "DataContainer was NULL", -666,
                                          PipelineMessage::InputError, -1));
    return;
  }
  // Nothing is written, and nothing was run, when the files do not allow it.
  if (!checkFiles()) {
    return;
  }
  const int result = m_Engine.smooth(m_NodesFile, m_TrianglesFile, m_EdgesFile, m_IterationSteps,
                                     m_NodeConstraints, m_ConstrainSurfaceNodes,
                                     m_ConstrainQuadPoints, m_SmoothTripleLines, m_OutputNodesFile);
  setErrorCondition(result);
  if (result < 0) {
    appendPipelineMessage(PipelineMessage(
        filterLabel(), m_Engine.errorMessage(), result,
        m_Engine.errorConcernsFile() ? PipelineMessage::InputError : PipelineMessage::Error, -1));
  }
  notifyStatus("Complete");
}

}  // namespace Velmora
