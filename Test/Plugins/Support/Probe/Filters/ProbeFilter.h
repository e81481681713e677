#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "VelmoraLib/Common/AbstractFilter.h"

// A filter that runs no algorithm: execute writes its parameter values and the container's
// geometry to OutputFile, so a test sees exactly what a host configured and handed over.
// A negative Count makes execute fail with that error condition.
class ProbeFilter : public Velmora::AbstractFilter {
 public:
  using Pointer = boost::shared_ptr<ProbeFilter>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  ~ProbeFilter() override;
  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  std::string filterGroup() const override;
  std::string filterLabel() const override;
  void declareFilterParameters() override;
  void writeFilterParameters(Velmora::FilterParametersWriter* writer) override;
  void execute() override;
  void Preflight() override;

  std::string Label() const { return m_Label; }
  void setLabel(const std::string& value) { m_Label = value; }
  int32_t Count() const { return m_Count; }
  void setCount(int32_t value) { m_Count = value; }
  float Scale() const { return m_Scale; }
  void setScale(float value) { m_Scale = value; }
  std::string InputFile() const { return m_InputFile; }
  void setInputFile(const std::string& value) { m_InputFile = value; }
  std::string OutputFile() const { return m_OutputFile; }
  void setOutputFile(const std::string& value) { m_OutputFile = value; }
  bool Enabled() const { return m_Enabled; }
  void setEnabled(bool value) { m_Enabled = value; }

 protected:
  ProbeFilter();

 private:
  std::string m_Label{"probe"};
  int32_t m_Count = 3;
  float m_Scale = 0.25f;
  std::string m_InputFile;
  std::string m_OutputFile;
  bool m_Enabled = true;
};
