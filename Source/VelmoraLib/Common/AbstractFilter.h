#pragma once

#include <atomic>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "VelmoraLib/Common/FilterParameter.h"
#include "VelmoraLib/Common/FilterParametersWriter.h"
#include "VelmoraLib/Common/Observable.h"
#include "VelmoraLib/Common/PipelineMessage.h"

namespace Velmora {

class DataContainer;

// Base of every filter: the data container it works on (not owned), its message list and error
// condition, its place in the host's chain, the array names it notes, its declared options and
// a cancel flag. Each concrete filter calls its own declareFilterParameters from its
// constructor, and resets errorCondition to 0 at the start of Preflight and execute.
class AbstractFilter : public Observable {
 public:
  using Pointer = boost::shared_ptr<AbstractFilter>;
  using NameSet = std::set<std::string>;
  using FilterParameterList = std::vector<FilterParameter::Pointer>;

  static Pointer make();

  AbstractFilter();
  ~AbstractFilter() override;

  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;

  virtual std::string filterGroup() const;
  // Display text; subclasses also use it as the origin of the messages they append.
  virtual std::string filterLabel() const;
  virtual std::string libraryVersion() const;
  // May be called from another thread while execute runs; the framework never clears the flag.
  virtual void requestCancel(bool value);
  virtual bool cancelRequested() const;
  virtual void emptyHook(void* unused);
  virtual void declareFilterParameters();
  virtual void writeFilterParameters(FilterParametersWriter* writer);
  virtual void execute();
  virtual void Preflight();
  // Walks previousFilter (nextFilter) links from this filter's neighbour for a class tag equal
  // to name. A looping chain ends once every filter on it has been tested.
  virtual bool hasFilterBefore(const std::string& name) const;
  virtual bool hasFilterAfter(const std::string& name) const;
  virtual void noteRequiredCellArray(const std::string& name);
  virtual void noteArrayName2(const std::string& name);
  virtual void noteArrayName3(const std::string& name);
  virtual void noteArrayName4(const std::string& name);
  virtual void noteArrayName5(const std::string& name);
  virtual void noteArrayName6(const std::string& name);

  // Adds to the message list only; never broadcasts.
  void appendPipelineMessage(const PipelineMessage& message);
  void appendPipelineMessage(const std::string& origin, const std::string& text, int32_t code);
  // Broadcast only, with the class tag as origin (unless a message origin is set); nothing kept.
  void notifyError(const std::string& text, int32_t code);
  void notifyStatus(const std::string& text);
  void notifyProgress(int32_t progress);

  DataContainer* dataContainer() const { return m_DataContainer; }
  void setDataContainer(DataContainer* container) { m_DataContainer = container; }
  const std::vector<PipelineMessage>& pipelineMessages() const { return m_PipelineMessages; }
  int32_t errorCondition() const { return m_ErrorCondition; }
  void setErrorCondition(int32_t condition) { m_ErrorCondition = condition; }

  Pointer previousFilter() const { return m_PreviousFilter; }
  void setPreviousFilter(const Pointer& filter) { m_PreviousFilter = filter; }
  Pointer nextFilter() const { return m_NextFilter; }
  void setNextFilter(const Pointer& filter) { m_NextFilter = filter; }

  const NameSet& requiredCellArrays() const { return m_RequiredCellArrays; }
  const NameSet& arrayNames2() const { return m_ArrayNames2; }
  const NameSet& arrayNames3() const { return m_ArrayNames3; }
  const NameSet& arrayNames4() const { return m_ArrayNames4; }
  const NameSet& arrayNames5() const { return m_ArrayNames5; }
  const NameSet& arrayNames6() const { return m_ArrayNames6; }

  const FilterParameterList& filterParameters() const { return m_FilterParameters; }
  void setFilterParameterList(const FilterParameterList& parameters);

 private:
  DataContainer* m_DataContainer = nullptr;
  std::vector<PipelineMessage> m_PipelineMessages;
  int32_t m_ErrorCondition = 0;
  // Kept for the layout the host shares; nothing in the system reads or writes it.
  int32_t m_Reserved = 0;
  Pointer m_PreviousFilter;
  Pointer m_NextFilter;
  NameSet m_RequiredCellArrays;
  NameSet m_ArrayNames2;
  NameSet m_ArrayNames3;
  NameSet m_ArrayNames4;
  NameSet m_ArrayNames5;
  NameSet m_ArrayNames6;
  std::atomic<bool> m_CancelFlag{false};
  FilterParameterList m_FilterParameters;
};

}  // namespace Velmora
