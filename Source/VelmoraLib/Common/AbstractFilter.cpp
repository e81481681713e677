/*
 * Supplies the default behaviour that concrete filters override, and the services they share.
 * Messages take two separate routes: appendPipelineMessage stores them in the filter's list, while
 * the notify methods build one and broadcast it without storing it. Neither route touches the
 * error condition, which a filter sets itself. The searches before and after a filter run through
 * one helper that follows the neighbour links.
 */
#include "VelmoraLib/Common/AbstractFilter.h"

#include <cstring>
#include <iostream>
#include <unordered_set>

#include "VelmoraLib/Common/LibraryVersion.h"

namespace Velmora {

namespace {

// Follows one kind of link from start, which is tested only when a loop leads back to it. The
// visited set ends a looping chain after each filter on it has been tested once.
bool chainHasClassTag(const AbstractFilter* start, const std::string& name,
                      AbstractFilter::Pointer (AbstractFilter::*link)() const) {
  std::unordered_set<const AbstractFilter*> visited;
  AbstractFilter::Pointer filter = (start->*link)();
  // The insert fails on a filter seen before, which ends the walk. From A in a loop A, B, A it
  // tests B, then A, and stops on meeting B again.
  while (filter && visited.insert(filter.get()).second) {
    if (filter->classTag() == name) {
      return true;
    }
    filter = ((*filter).*link)();
  }
  return false;
}

}  // namespace

AbstractFilter::Pointer AbstractFilter::make() { return Pointer(new AbstractFilter()); }

AbstractFilter::AbstractFilter() = default;

AbstractFilter::~AbstractFilter() = default;

bool AbstractFilter::matchesClassTag(const char* name) {
  // strcmp must not receive null, so a null name goes straight on to the base class test.
  if (name != nullptr && std::strcmp(name, "AbstractFilter") == 0) {
    return true;
  }
  return Observable::matchesClassTag(name);
}

std::string AbstractFilter::classTag() const { return "AbstractFilter"; }

// This call is bound to this class's static test, so a subclass must override both methods for its
// own tag to be recognised.
bool AbstractFilter::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string AbstractFilter::filterGroup() const { return std::string(); }

std::string AbstractFilter::filterLabel() const { return std::string(); }

std::string AbstractFilter::libraryVersion() const { return libraryVersionText(); }

// Setting the flag interrupts nothing by itself; a running execute has to poll cancelRequested.
void AbstractFilter::requestCancel(bool value) { m_CancelFlag.store(value); }

bool AbstractFilter::cancelRequested() const { return m_CancelFlag.load(); }

void AbstractFilter::emptyHook(void* /*unused*/) {}

void AbstractFilter::declareFilterParameters() {}

void AbstractFilter::writeFilterParameters(FilterParametersWriter* /*writer*/) {
  std::cout << "AbstractFilter::writeFilterParameters() -> Writing Filter Options" << std::endl;
}

void AbstractFilter::execute() {
  // Set before the broadcast, so an observer that queries the filter while handling the message
  // already finds -999.
  setErrorCondition(-999);
  notifyError("AbstractFilter does not implement an execute method. Please use a subclass instead.",
              -999);
}

void AbstractFilter::Preflight() {
  std::cout << "AbstractFilter::Preflight needs to be added in some class" << std::flush;
}

bool AbstractFilter::hasFilterBefore(const std::string& name) const {
  return chainHasClassTag(this, name, &AbstractFilter::previousFilter);
}

bool AbstractFilter::hasFilterAfter(const std::string& name) const {
  return chainHasClassTag(this, name, &AbstractFilter::nextFilter);
}

void AbstractFilter::noteRequiredCellArray(const std::string& name) {
  // The name lists are sets: noting a name twice keeps one entry, and iteration is in sorted
  // order, not in the order of the calls.
  m_RequiredCellArrays.insert(name);
}

void AbstractFilter::noteArrayName2(const std::string& name) { m_ArrayNames2.insert(name); }

void AbstractFilter::noteArrayName3(const std::string& name) { m_ArrayNames3.insert(name); }

void AbstractFilter::noteArrayName4(const std::string& name) { m_ArrayNames4.insert(name); }

void AbstractFilter::noteArrayName5(const std::string& name) { m_ArrayNames5.insert(name); }

void AbstractFilter::noteArrayName6(const std::string& name) { m_ArrayNames6.insert(name); }

void AbstractFilter::appendPipelineMessage(const PipelineMessage& message) {
  m_PipelineMessages.push_back(message);
}

void AbstractFilter::appendPipelineMessage(const std::string& origin, const std::string& text,
                                           int32_t code) {
  // The last argument is the progress value, which only notifyProgress fills; the other messages
  // built here carry -1.
  m_PipelineMessages.emplace_back(origin, text, code, PipelineMessage::Error, -1);
}

void AbstractFilter::notifyError(const std::string& text, int32_t code) {
  // classTag is virtual, so the message carries the tag of the concrete filter when that overrides
  // it.
  PipelineMessage message(classTag(), text, code, PipelineMessage::Error, -1);
  broadcastMessage(message);
}

void AbstractFilter::notifyStatus(const std::string& text) {
  PipelineMessage message(classTag(), text, 0, PipelineMessage::Status, -1);
  broadcastMessage(message);
}

void AbstractFilter::notifyProgress(int32_t progress) {
  PipelineMessage message(classTag(), std::string(), 0, PipelineMessage::Progress, progress);
  broadcastMessage(message);
}

void AbstractFilter::setFilterParameterList(const FilterParameterList& parameters) {
  // Replaces the whole list. To extend inherited options, a subclass must copy filterParameters(),
  // append to the copy and set that.
  m_FilterParameters = parameters;
}

}  // namespace Velmora
