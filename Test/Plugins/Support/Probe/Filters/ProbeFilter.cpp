/*
 * Turns the configured values and the container's dimensions into a short text report that a test
 * can read back. Preflight asks only for an output path, while execute needs a data container,
 * writes the report and then ends with an error if m_Count is negative. Both clear the error
 * condition first, so an earlier failure does not carry over. The declared parameter list and
 * writeFilterParameters use the same six keys in the same order.
 */
#include "Test/Plugins/Support/Probe/Filters/ProbeFilter.h"

#include <charconv>
#include <cstring>
#include <fstream>

#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace {

// Gives the shortest text that reads back as the same float, whatever the locale: 0.25f becomes
// "0.25". to_chars adds no terminating zero, so the string is cut at result.ptr.
std::string floatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace

ProbeFilter::Pointer ProbeFilter::make() { return Pointer(new ProbeFilter()); }

ProbeFilter::ProbeFilter() { declareFilterParameters(); }

ProbeFilter::~ProbeFilter() = default;

bool ProbeFilter::matchesClassTag(const char* name) {
  if (name != nullptr && std::strcmp(name, "ProbeFilter") == 0) {
    return true;
  }
  return AbstractFilter::matchesClassTag(name);
}

std::string ProbeFilter::classTag() const { return "ProbeFilter"; }

bool ProbeFilter::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string ProbeFilter::filterGroup() const { return Velmora::FilterGroupNames::Custom_Filters; }

std::string ProbeFilter::filterLabel() const { return "Probe Filter"; }

void ProbeFilter::declareFilterParameters() {
  using Velmora::FilterParameter;
  setFilterParameterList(
      {FilterParameter::make("Label", "Label", FilterParameter::TextLine, "string"),
       FilterParameter::make("Count", "Count", FilterParameter::IntegerEdit, "int"),
       FilterParameter::make("Scale", "Scale", FilterParameter::FloatEdit, "float"),
       FilterParameter::make("Input File", "InputFile", FilterParameter::InputFile, "string"),
       FilterParameter::make("Output File", "OutputFile", FilterParameter::OutputFile, "string"),
       FilterParameter::make("Enabled", "Enabled", FilterParameter::CheckBox, "bool")});
}

void ProbeFilter::writeFilterParameters(Velmora::FilterParametersWriter* writer) {
  writer->writeTextValue("Label", m_Label);
  writer->writeIntegerValue("Count", m_Count);
  writer->writeFloatValue("Scale", m_Scale);
  writer->writeTextValue("InputFile", m_InputFile);
  writer->writeTextValue("OutputFile", m_OutputFile);
  // The switch goes through the integer entry as 0 or 1, as in the report of execute.
  writer->writeIntegerValue("Enabled", m_Enabled ? 1 : 0);
}

void ProbeFilter::Preflight() {
  setErrorCondition(0);
  if (m_OutputFile.empty()) {
    setErrorCondition(-10);
    appendPipelineMessage(filterLabel(), "Probe Filter needs the output file set", -10);
  }
}

void ProbeFilter::execute() {
  setErrorCondition(0);
  Velmora::DataContainer* container = dataContainer();
  if (container == nullptr) {
    setErrorCondition(-999);
    notifyError("The DataContainer Object was NULL", -999);
    return;
  }
  notifyProgress(50);
  // A failed open needs no check here: the stream stays in its failed state, the output below does
  // nothing, and the test after flush reports -11.
  std::ofstream out(m_OutputFile, std::ios::binary | std::ios::trunc);
  const auto& dims = container->dimensions();
  out << "Label=" << m_Label << "\nCount=" << m_Count << "\nScale=" << floatText(m_Scale)
      << "\nInputFile=" << m_InputFile << "\nEnabled=" << (m_Enabled ? 1 : 0)
      << "\nCells=" << container->cellArrayNames().size() << "\nDimensions=" << dims[0] << ' '
      << dims[1] << ' ' << dims[2] << '\n';
  if (!out.flush()) {
    setErrorCondition(-11);
    notifyError("Cannot write '" + m_OutputFile + "'", -11);
    return;
  }
  // Comes after the flush, so a requested failure still leaves a full report: a count of -5 writes
  // "Count=-5" and ends with condition -5.
  if (m_Count < 0) {
    setErrorCondition(m_Count);
    notifyError("Count asks for a failure", m_Count);
    return;
  }
  notifyStatus("Probe Complete");
}
