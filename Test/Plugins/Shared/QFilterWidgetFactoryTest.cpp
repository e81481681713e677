#include <gtest/gtest.h>

#include <memory>

#include "Host/Corvane/QFilterWidget.h"
#include "Host/PluginApi/IFilterWidgetFactory.h"
#include "PluginTestSupport.h"

namespace {

struct BareFactory : IFilterWidgetFactory {};

TEST(IFilterWidgetFactoryTest, TheBaseMakesNothing) {
  const BareFactory factory;
  EXPECT_EQ("IFilterWidgetFactory", factory.classTag());
  EXPECT_TRUE(factory.isKindOf("IFilterWidgetFactory"));
  EXPECT_FALSE(factory.isKindOf("QFilterWidgetFactory<Widget>"));
  EXPECT_FALSE(factory.isKindOf(nullptr));
  EXPECT_EQ(nullptr, factory.newWidget());
  EXPECT_FALSE(factory.newFilter());
  EXPECT_EQ("", factory.filterGroup());
  EXPECT_EQ("", factory.filterLabel());
}

class QFilterWidgetFactoryTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests may use the factory
  // without a null check.
  void SetUp() override {
    factory =
        plugintest::registeredFactory(plugintest::testPluginDirectory(), "Probe", "ProbeFilter");
    ASSERT_TRUE(factory);
  }
  IFilterWidgetFactory::Pointer factory;
};

TEST_F(QFilterWidgetFactoryTest, ClassTagIsTheSameForEveryWidget) {
  // The tag holds the literal word Widget, not the class of the widget made, so it cannot tell two
  // factories apart.
  EXPECT_EQ("QFilterWidgetFactory<Widget>", factory->classTag());
  for (const char* name : {"QFilterWidgetFactory<Widget>", "IFilterWidgetFactory"}) {
    EXPECT_TRUE(factory->isKindOf(name)) << name;
  }
  // Matching is on the whole name and on case, and an empty name matches nothing.
  for (const char* name :
       {"QFilterWidgetFactory<QProbeFilterWidget>", "AbstractFilter", "", "ifilterwidgetfactory"}) {
    EXPECT_FALSE(factory->isKindOf(name)) << name;
  }
  EXPECT_FALSE(factory->isKindOf(nullptr));
}

TEST_F(QFilterWidgetFactoryTest, GroupAndLabelAreTheFiltersAndWidgetsHaveNoParent) {
  EXPECT_EQ("Custom_Filters", factory->filterGroup());
  EXPECT_EQ("Probe Filter", factory->filterLabel());
  // The caller owns the new widget. Having no parent, it is deleted by the unique_ptr alone.
  const std::unique_ptr<QFilterWidget> widget(factory->newWidget());
  ASSERT_TRUE(widget);
  EXPECT_STREQ("QProbeFilterWidget", widget->metaObject()->className());
  EXPECT_EQ(nullptr, widget->parent());
  EXPECT_EQ(QString::fromStdString(factory->filterGroup()), widget->filterGroup());
}

TEST_F(QFilterWidgetFactoryTest, NewFilterCarriesTheDefaultsOfANewWidget) {
  const std::unique_ptr<QFilterWidget> widget(factory->newWidget());
  const Velmora::AbstractFilter::Pointer filter = factory->newFilter();
  ASSERT_TRUE(filter);
  EXPECT_EQ("ProbeFilter", filter->classTag());
  // The lines stand in the order in which the filter writes them, so a reordered write fails too.
  // An empty text leaves nothing after the equals sign.
  const std::vector<std::string> expected = {"Label=probe", "Count=3",     "Scale=0.25",
                                             "InputFile=",  "OutputFile=", "Enabled=1"};
  EXPECT_EQ(expected, plugintest::writtenParameters(filter));
  EXPECT_EQ(plugintest::writtenParameters(widget->makeConfiguredFilter()),
            plugintest::writtenParameters(filter));
  // A changed widget does not change what the factory makes.
  widget->setProperty("Count", 99);
  // Count is 99 in the widget above, yet the factory's next filter still writes Count=3.
  EXPECT_EQ(expected, plugintest::writtenParameters(factory->newFilter()));
}

TEST(QFilterWidgetFactoryNoFilterTest, AWidgetThatMakesNoFilterGivesEmptyTexts) {
  const IFilterWidgetFactory::Pointer factory =
      plugintest::registeredFactory(plugintest::testPluginDirectory(), "Probe", "ProbeNoFilter");
  ASSERT_TRUE(factory);
  // Group and label are texts of the filter, so without one both are empty rather than an error.
  EXPECT_EQ("", factory->filterGroup());
  EXPECT_EQ("", factory->filterLabel());
  EXPECT_FALSE(factory->newFilter());
  const std::unique_ptr<QFilterWidget> widget(factory->newWidget());
  EXPECT_TRUE(widget);
}

}  // namespace
