/*
 * Checks the run-time class names that objects report and accept. Each object is asked for its tag
 * and then probed with a shared list of names, where acceptance has to match the declared chain
 * exactly, rejections included. A second test repeats the question through a base pointer to show
 * that the answers come from the object's real class.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"
#include "VelmoraLib/Common/FilterParameter.h"
#include "VelmoraLib/Common/Observable.h"
#include "VelmoraLib/Common/PipelineMessage.h"

namespace {

// Holds the queries as callables, so classes with no common base can share one table and one loop.
struct TagCase {
  std::string className;
  std::function<std::string()> classTag;
  std::function<bool(const char*)> isKindOf;
  std::vector<const char*> chain;  // every name isKindOf accepts
};

// Besides real names, the probes include near misses in case and trailing space, the empty text
// and null, all of which must be refused.
const std::vector<const char*> kProbeNames = {"Observable",
                                              "PipelineMessage",
                                              "AbstractFilter",
                                              "FilterParameter",
                                              "DataContainer",
                                              "IDataArray",
                                              "observable",
                                              "Observable ",
                                              "",
                                              nullptr};

}  // namespace

TEST(ClassTag, EachClassAcceptsExactlyItsDeclaredChain) {
  Velmora::Observable observable;
  Velmora::PipelineMessage message("o", "t", 0, 2, -1);
  Velmora::AbstractFilter::Pointer filter = Velmora::AbstractFilter::make();
  Velmora::FilterParameter::Pointer parameter = Velmora::FilterParameter::make();

  // The lambdas capture by reference, so the objects above have to outlive this table. Only
  // AbstractFilter lists a second name, "Observable".
  const std::vector<TagCase> cases = {
      {"Observable",
       [&] { return observable.classTag(); },
       [&](const char* n) { return observable.isKindOf(n); },
       {"Observable"}},
      {"PipelineMessage",
       [&] { return message.classTag(); },
       [&](const char* n) { return message.isKindOf(n); },
       {"PipelineMessage"}},
      {"AbstractFilter",
       [&] { return filter->classTag(); },
       [&](const char* n) { return filter->isKindOf(n); },
       {"AbstractFilter", "Observable"}},
      {"FilterParameter",
       [&] { return parameter->classTag(); },
       [&](const char* n) { return parameter->isKindOf(n); },
       {"FilterParameter"}},
  };
  for (const TagCase& c : cases) {
    EXPECT_EQ(c.classTag(), c.className);
    for (const char* name : kProbeNames) {
      bool expected = false;
      for (const char* accepted : c.chain) {
        // The null test comes first because building a std::string from a null pointer is
        // undefined.
        expected = expected || (name != nullptr && std::string(name) == accepted);
      }
      EXPECT_EQ(c.isKindOf(name), expected)
          << c.className << " asked for " << (name ? name : "(null)");
    }
  }
}

TEST(ClassTag, AnAbstractFilterSeenAsObservableAnswersWithItsOwnTag) {
  Velmora::AbstractFilter::Pointer filter = Velmora::AbstractFilter::make();
  // A borrowed pointer; the shared pointer above keeps the object alive.
  Velmora::Observable* base = filter.get();
  EXPECT_EQ(base->classTag(), "AbstractFilter");
  EXPECT_TRUE(base->isKindOf("AbstractFilter"));
}
