#include "Host/PipelineRunner/PipelineRun.h"

#include <iostream>

#include "Host/PipelineRunner/ConsoleReporting.h"
#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/DataContainers/DataContainer.h"
#include "VelmoraLib/HDF5/DataContainerReader.h"

namespace pipelinerunner {

namespace {

using Velmora::AbstractFilter;

// Calls one step (Preflight or execute), prints the messages it left in the filter's list and
// tells whether the filter ended with a non-negative error condition.
bool runStep(AbstractFilter& filter, void (AbstractFilter::*step)(), const char* stepName) {
  const size_t reported = filter.pipelineMessages().size();
  (filter.*step)();
  const std::vector<Velmora::PipelineMessage>& messages = filter.pipelineMessages();
  for (size_t i = reported; i < messages.size(); ++i) {
    std::cout << formatMessage(messages[i]) << std::endl;
  }
  if (filter.errorCondition() < 0) {
    std::cerr << filter.classTag() << " " << stepName << " ended with error condition "
              << filter.errorCondition() << std::endl;
    return false;
  }
  return true;
}

// The host's chain links; released after the run, since each pair of links is a cycle.
void linkFilters(const std::vector<AbstractFilter::Pointer>& filters, bool link) {
  for (size_t i = 0; i < filters.size(); ++i) {
    filters[i]->setPreviousFilter(link && i > 0 ? filters[i - 1] : AbstractFilter::Pointer());
    filters[i]->setNextFilter(link && i + 1 < filters.size() ? filters[i + 1]
                                                             : AbstractFilter::Pointer());
  }
}

// Each filter is checked right before it runs, once the filters before it have run, since a
// filter may read what an earlier one wrote (a converter checks that the mesher's files exist).
// Preflight sees the volume as the reader's Preflight shapes it (arrays of one tuple), which is
// what the filters' checks expect; execute sees the volume read in full.
bool checkAndRunInOrder(const std::vector<AbstractFilter::Pointer>& filters,
                        Velmora::DataContainer* shaped, Velmora::DataContainer* read,
                        bool verbose) {
  for (const AbstractFilter::Pointer& filter : filters) {
    if (verbose) {
      std::cout << filter->classTag() << " parameters:" << std::endl;
      for (const ConsoleParametersWriter::Option& option : typedOptions(*filter)) {
        std::cout << "  " << option.first << " = " << option.second << std::endl;
      }
    }
    filter->setDataContainer(shaped);
    if (!runStep(*filter, &AbstractFilter::Preflight, "Preflight")) {
      return false;
    }
    filter->setDataContainer(read);
    if (!runStep(*filter, &AbstractFilter::execute, "execute")) {
      return false;
    }
  }
  return true;
}

// The first output parameter of the filters (an output file or folder) that names the input
// file, as one sentence; empty when none does. Filters check their own files; only the host
// knows the voxel file they all work on.
std::string outputOverInput(const std::vector<AbstractFilter::Pointer>& filters,
                            const std::string& inputFile) {
  for (const AbstractFilter::Pointer& filter : filters) {
    const std::vector<ConsoleParametersWriter::Option> options = typedOptions(*filter);
    for (const Velmora::FilterParameter::Pointer& parameter : filter->filterParameters()) {
      const int32_t kind = parameter->widgetKind();
      if (kind != Velmora::FilterParameter::OutputFile &&
          kind != Velmora::FilterParameter::OutputDirectory) {
        continue;
      }
      for (const ConsoleParametersWriter::Option& option : options) {
        if (option.first == parameter->propertyKey() && tavoSameFile(option.second, inputFile)) {
          return filter->classTag() + " " + option.first + " '" + option.second +
                 "' is the same file as --input '" + inputFile +
                 "'; an output may not replace an input";
        }
      }
    }
  }
  return std::string();
}

// The voxel file reader's Preflight shapes one container and its execute reads the other.
bool readVolume(const std::string& inputFile, Velmora::PipelineObserver* observer,
                Velmora::DataContainer* shaped, Velmora::DataContainer* read) {
  const Velmora::DataContainerReader::Pointer reader = Velmora::DataContainerReader::make();
  reader->setInputFile(inputFile);
  reader->attachObserver(observer);
  reader->setDataContainer(shaped);
  bool ok = runStep(*reader, &AbstractFilter::Preflight, "Preflight");
  reader->setDataContainer(read);
  ok = ok && runStep(*reader, &AbstractFilter::execute, "execute");
  reader->detachObserver(observer);
  reader->setDataContainer(nullptr);
  if (!ok) {
    std::cerr << "Cannot read the input file '" << inputFile << "'" << std::endl;
  }
  return ok;
}

}  // namespace

bool checkInputFile(const std::string& inputFile) {
  ConsoleObserver observer;
  const Velmora::DataContainer::Pointer shaped = Velmora::DataContainer::make();
  const Velmora::DataContainer::Pointer read = Velmora::DataContainer::make();
  return readVolume(inputFile, &observer, shaped.get(), read.get());
}

bool runFilters(const std::vector<AbstractFilter::Pointer>& filters, const std::string& inputFile,
                bool verbose) {
  ConsoleObserver observer;
  const Velmora::DataContainer::Pointer shaped = Velmora::DataContainer::make();
  const Velmora::DataContainer::Pointer read = Velmora::DataContainer::make();
  const std::string clash = outputOverInput(filters, inputFile);
  if (!clash.empty()) {
    std::cerr << "PipelineRunner: " << clash << std::endl;
    return false;
  }
  if (!inputFile.empty() && !readVolume(inputFile, &observer, shaped.get(), read.get())) {
    return false;
  }
  for (const AbstractFilter::Pointer& filter : filters) {
    filter->attachObserver(&observer);
  }
  linkFilters(filters, true);
  const bool ok = checkAndRunInOrder(filters, shaped.get(), read.get(), verbose);
  linkFilters(filters, false);
  for (const AbstractFilter::Pointer& filter : filters) {
    filter->detachObserver(&observer);
    filter->setDataContainer(nullptr);
  }
  return ok;
}

}  // namespace pipelinerunner
