/*
 * Shared checks for filter tests: the declared parameters, the class identity and the codes of the
 * kept messages. The two expect functions report through GoogleTest inside the calling test, while
 * messageCodes only returns a list for the caller to compare.
 */
#include "FilterShellChecks.h"

#include <gtest/gtest.h>

namespace testsupport {

std::vector<int32_t> messageCodes(const Velmora::AbstractFilter& filter) {
  std::vector<int32_t> codes;
  for (const Velmora::PipelineMessage& message : filter.pipelineMessages()) {
    codes.push_back(message.code());
  }
  return codes;
}

void expectDeclaredParameters(const Velmora::AbstractFilter& filter,
                              const std::vector<DeclaredParameter>& expected) {
  const auto& parameters = filter.filterParameters();
  // Guards the indexing below, since a shorter expected list would be read past its end. ASSERT_EQ
  // leaves only this function; the calling test goes on.
  ASSERT_EQ(parameters.size(), expected.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    // Adds the parameter's key to failures inside the loop, which otherwise would not tell which
    // entry differed.
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(parameters[i]->label(), expected[i].label);
    EXPECT_EQ(parameters[i]->propertyKey(), expected[i].key);
    EXPECT_EQ(parameters[i]->widgetKind(), expected[i].widget);
    EXPECT_EQ(parameters[i]->valueKind(), expected[i].value);
  }
}

void expectFilterIdentity(const Velmora::AbstractFilter& filter, const char* classTag,
                          const char* unrelated, const char* group, const char* label) {
  EXPECT_EQ(filter.classTag(), classTag);
  for (const char* kind : {classTag, "AbstractFilter", "Observable"}) {
    EXPECT_TRUE(filter.isKindOf(kind)) << kind;
  }
  EXPECT_FALSE(filter.isKindOf(unrelated)) << unrelated;
  EXPECT_FALSE(filter.isKindOf(nullptr));
  EXPECT_EQ(filter.filterGroup(), group);
  EXPECT_EQ(filter.filterLabel(), label);
}

}  // namespace testsupport
