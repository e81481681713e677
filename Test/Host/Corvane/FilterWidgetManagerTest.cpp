/*
 * Checks the process-wide registry that maps filter names to widget factories: adding, looking up,
 * replacing and listing. Every test works on the one shared instance, so the fixture empties it
 * before and after each test; otherwise the exact name lists expected here would depend on which
 * tests ran earlier.
 */
#include <gtest/gtest.h>

#include "Host/Corvane/FilterWidgetManager.h"

namespace {

struct NamedFactory : IFilterWidgetFactory {
  explicit NamedFactory(std::string label) : m_Label(std::move(label)) {}
  std::string filterLabel() const override { return m_Label; }
  std::string m_Label;
};

class FilterWidgetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { FilterWidgetManager::Instance()->removeAll(); }
  void TearDown() override { FilterWidgetManager::Instance()->removeAll(); }
};

TEST_F(FilterWidgetManagerTest, OneManagerPerProcess) {
  const FilterWidgetManager::Pointer first = FilterWidgetManager::Instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), FilterWidgetManager::Instance().get());
}

TEST_F(FilterWidgetManagerTest, KeepsFactoriesByNameAndReplacesARepeatedName) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  IFilterWidgetFactory::Pointer b(new NamedFactory("b"));
  manager->addFilterWidgetFactory("Beta", b);
  manager->addFilterWidgetFactory("Alpha", IFilterWidgetFactory::Pointer(new NamedFactory("a")));
  // The manager keeps its own reference once the caller lets go.
  const IFilterWidgetFactory* held = b.get();
  b.reset();
  EXPECT_EQ(held, manager->getFactoryForFilter("Beta").get());
  // Beta was added first, yet Alpha is expected first: the list is in name order, not in order of
  // adding.
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), manager->filterNames());

  manager->addFilterWidgetFactory("Beta", IFilterWidgetFactory::Pointer(new NamedFactory("b2")));
  EXPECT_EQ("b2", manager->getFactoryForFilter("Beta")->filterLabel());
  EXPECT_EQ(2u, manager->filterNames().size());
}

TEST_F(FilterWidgetManagerTest, UnknownNameAndEmptyFactory) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  // A null factory is not registered at all, so its name stays out of the list and the lookup
  // gives a null pointer, as it does for a name that was never added.
  manager->addFilterWidgetFactory("Empty", IFilterWidgetFactory::Pointer());
  EXPECT_TRUE(manager->filterNames().empty());
  EXPECT_FALSE(manager->getFactoryForFilter("Empty"));
  EXPECT_FALSE(manager->getFactoryForFilter(""));
}

}  // namespace
