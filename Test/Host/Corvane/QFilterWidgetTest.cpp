/*
 * Loads the Probe plug-in's widget and checks that the places holding a parameter agree: the Qt
 * property, the editor whose object name is the property's name, and the saved settings. Edits
 * flow from editor to property through signals, updateLineEdit carries a property back to its
 * editor, and updateFilterValues copies editors to properties on request. The fixture makes a
 * fresh widget for each test, and SettingsFile adds an INI file in a scratch folder. Clones and
 * loaded widgets are compared through the parameters their configured filters write.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <memory>

#include "Host/Corvane/QFilterWidget.h"
#include "PluginTestSupport.h"
#include "TestSupport.h"

namespace {

// The probe widget's parameters: Label (text), Count (int), Scale (float), InputFile and
// OutputFile (paths), Enabled (switch); defaults "probe", 3, 0.25, "", "", true.
class QFilterWidgetTest : public ::testing::Test, protected plugintest::RegisteredWidget {
 protected:
  void SetUp() override {
    // A fatal failure inside makeWidget would return only from makeWidget. The macro makes SetUp
    // stop too, and googletest then skips the test body, which uses widget without checking it.
    ASSERT_NO_FATAL_FAILURE(makeWidget(plugintest::testPluginDirectory(), "Probe", "ProbeFilter"));
  }

  // findChild matches both type and object name and gives null when nothing fits, so
  // lineEdit("Enabled") would be null: that editor is a check box.
  QLineEdit* lineEdit(const char* name) const { return widget->findChild<QLineEdit*>(name); }
  QCheckBox* checkBox(const char* name) const { return widget->findChild<QCheckBox*>(name); }
  QVariant value(const char* name) const { return widget->property(name); }
};

TEST_F(QFilterWidgetTest, SetupGuiMakesOneEditorPerPropertyNamedAfterIt) {
  const QStringList names = widget->parameterNames();
  EXPECT_EQ((QStringList{"Label", "Count", "Scale", "InputFile", "OutputFile", "Enabled"}), names);
  // Five line edits and one check box make up the six names, so a missing or a surplus editor of
  // either kind breaks the sum.
  EXPECT_EQ(names.size(),
            widget->findChildren<QLineEdit*>().size() + widget->findChildren<QCheckBox*>().size());
  ASSERT_TRUE(checkBox("Enabled"));
  EXPECT_TRUE(checkBox("Enabled")->isChecked());
  const std::vector<std::pair<const char*, const char*>> texts = {
      {"Label", "probe"}, {"Count", "3"}, {"Scale", "0.25"}, {"InputFile", ""}, {"OutputFile", ""}};
  for (const auto& [name, text] : texts) {
    ASSERT_TRUE(lineEdit(name)) << name;
    EXPECT_EQ(QString(text), lineEdit(name)->text()) << name;
  }
  // Each editor is labelled with its property name.
  auto* layout = qobject_cast<QFormLayout*>(widget->layout());
  ASSERT_TRUE(layout);
  auto* label = qobject_cast<QLabel*>(layout->labelForField(lineEdit("InputFile")));
  ASSERT_TRUE(label);
  EXPECT_EQ("InputFile", label->text());
  EXPECT_EQ("Probe Filter", widget->title());
}

// One edit in a running sequence. The type of expected also decides how the result is compared, so
// a float property needs a float literal here.
struct EditCase {
  const char* editor;
  const char* text;
  QVariant expected;  // the property after the edit
};

TEST_F(QFilterWidgetTest, EveryEditReachesThePropertyOfItsName) {
  // The rows build on each other because they all edit the same widget. Count goes 42, then -7,
  // and the refused "4x" and "1e3" are expected to leave that -7 in place. Likewise "1e39" lies
  // above the largest float, about 3.4e38, so Scale stays at -0.03 from the row before. Moving a
  // row changes what the refused rows after it must expect.
  const std::vector<EditCase> cases = {
      {"Label", "grain", QString("grain")},
      {"Count", "42", 42},
      {"Count", "-7", -7},
      {"Count", "4x", -7},   // not a number: the property keeps its value
      {"Count", "1e3", -7},  // integers take no exponent
      {"Scale", "1.5", 1.5f},
      {"Scale", "2,5", 1.5f},  // comma decimal: refused whatever the locale
      {"Scale", "-3e-2", -0.03f},
      {"Scale", "1e39", -0.03f},  // beyond float: no infinity from a finite text
      {"Scale", "nan", -0.03f},
      {"Scale", "-inf", -0.03f},
      {"InputFile", "/data/in put.h5voxel", QString("/data/in put.h5voxel")},
      {"Label", "", QString()},
  };
  for (const EditCase& edit : cases) {
    lineEdit(edit.editor)->setText(edit.text);
    const QVariant actual = value(edit.editor);
    // Floats are compared exactly as floats, so "-3e-2" has to give the very value of -0.03f. The
    // other types are compared as text, where a null and an empty QString count as equal.
    if (edit.expected.userType() == QMetaType::Float) {
      EXPECT_EQ(edit.expected.toFloat(), actual.toFloat()) << edit.editor << " " << edit.text;
    } else {
      EXPECT_EQ(edit.expected.toString(), actual.toString()) << edit.editor << " " << edit.text;
    }
  }
  checkBox("Enabled")->setChecked(false);
  EXPECT_FALSE(value("Enabled").toBool());
  EXPECT_GT(changes, 0);
}

TEST_F(QFilterWidgetTest, PropertiesReadAndWriteThroughTheMetaObject) {
  const std::vector<std::pair<const char*, QVariant>> writes = {{"Label", QString("x")},
                                                                {"Count", 9},
                                                                {"Scale", 0.5f},
                                                                {"InputFile", QString("/in")},
                                                                {"OutputFile", QString("/out")},
                                                                {"Enabled", false}};
  for (const auto& [name, written] : writes) {
    const int before = changes;
    // setProperty returns true only for a property the class declares. A misspelt name would
    // create a dynamic property that reads back correctly, and only this result would show the
    // mistake.
    EXPECT_TRUE(widget->setProperty(name, written)) << name;
    EXPECT_EQ(written, value(name)) << name;
    EXPECT_EQ(before + 1, changes) << name << ": each setter announces the change once";
  }
  // updateLineEdit shows a written property in its editor.
  widget->updateLineEdit("Count");
  EXPECT_EQ("9", lineEdit("Count")->text());
  widget->updateLineEdit("Enabled");
  EXPECT_FALSE(checkBox("Enabled")->isChecked());
}

TEST_F(QFilterWidgetTest, UpdateFilterValuesCopiesEditorsIntoProperties) {
  for (QObject* editor :
       {static_cast<QObject*>(lineEdit("Count")), static_cast<QObject*>(lineEdit("Label")),
        static_cast<QObject*>(lineEdit("Scale")), static_cast<QObject*>(checkBox("Enabled"))}) {
    // Blocked signals cut the path from editor to property. The Count editor can then show 11
    // while the property still holds 3, until updateFilterValues copies it over.
    editor->blockSignals(true);
  }
  lineEdit("Count")->setText("11");
  lineEdit("Label")->setText("quiet");
  lineEdit("Scale")->setText("1e39");
  checkBox("Enabled")->setChecked(false);
  EXPECT_EQ(3, value("Count").toInt());
  widget->updateFilterValues();
  EXPECT_EQ(11, value("Count").toInt());
  EXPECT_EQ("quiet", value("Label").toString());
  EXPECT_EQ(0.25f, value("Scale").toFloat()) << "a real beyond float keeps the value";
  EXPECT_FALSE(value("Enabled").toBool());
}

TEST_F(QFilterWidgetTest, MetaCastAnswersForTheWidgetAndItsBases) {
  // qt_metacast looks a class up by name along the inheritance chain and gives null for a null
  // name or a class outside that chain.
  EXPECT_EQ(nullptr, widget->qt_metacast(nullptr));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QProbeFilterWidget"));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QFilterWidget"));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QGroupBox"));
  EXPECT_EQ(nullptr, widget->qt_metacast("QLineEdit"));
  EXPECT_STREQ("QFilterWidget", widget->metaObject()->superClass()->className());
}

class SettingsFile : public QFilterWidgetTest {
 protected:
  void SetUp() override {
    // googletest calls only the most derived SetUp, so the base version, which makes the widget,
    // has to be called by hand.
    QFilterWidgetTest::SetUp();
    settings.reset(
        new QSettings(QString::fromStdString(folder.file("pipeline.ini")), QSettings::IniFormat));
  }

  // Each value differs from its default (17 against 3, 0.125 against 0.25, false against true), so
  // a load that restores nothing cannot pass for a successful one.
  void setAll() {
    widget->setProperty("Label", "saved");
    widget->setProperty("Count", 17);
    widget->setProperty("Scale", 0.125f);
    widget->setProperty("InputFile", "/in.h5voxel");
    widget->setProperty("OutputFile", "/out.txt");
    widget->setProperty("Enabled", false);
    for (const QString& name : widget->parameterNames()) {
      widget->updateLineEdit(name);
    }
  }

  // Declared before settings so that it is destroyed after it: QSettings writes pending changes in
  // its destructor and still needs the folder then.
  testsupport::TemporaryDirectory folder;
  std::unique_ptr<QSettings> settings;
};

TEST_F(SettingsFile, SaveWritesFilterNameAndEveryPropertyAsItsType) {
  setAll();
  widget->saveSettings(settings.get());
  EXPECT_EQ("ProbeFilter", settings->value("Filter_Name").toString());
  // Six parameters plus Filter_Name.
  EXPECT_EQ(7, settings->childKeys().size());
  EXPECT_EQ(QMetaType::Float, settings->value("Scale").userType());
  EXPECT_EQ(QMetaType::Int, settings->value("Count").userType());
  EXPECT_EQ(QMetaType::Bool, settings->value("Enabled").userType());
  settings->sync();
  // A fresh reader of the file sees the same values.
  QSettings reread(settings->fileName(), QSettings::IniFormat);
  EXPECT_EQ(0.125f, reread.value("Scale").toFloat());
  EXPECT_EQ(17, reread.value("Count").toInt());
  EXPECT_FALSE(reread.value("Enabled").toBool());
  EXPECT_EQ("/in.h5voxel", reread.value("InputFile").toString());
}

TEST_F(SettingsFile, LoadWithEditorsRestoresEveryValue) {
  setAll();
  widget->saveSettings(settings.get());
  // A new widget starts with the defaults, so the two filters can match only if the load replaced
  // every value that setAll changed.
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  loaded->loadSettings(settings.get());
  EXPECT_EQ(plugintest::writtenParameters(widget->makeConfiguredFilter()),
            plugintest::writtenParameters(loaded->makeConfiguredFilter()));
}

TEST_F(SettingsFile, LoadWithoutEditorsRestoresOnlyPaths) {
  setAll();
  widget->saveSettings(settings.get());
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  // With the editors gone, the two paths still arrive from the file, while Label, Count and
  // Enabled keep "probe", 3 and true although "saved", 17 and false were stored. Those parameters
  // reach their properties by way of an editor.
  plugintest::removeEditors(loaded.get());
  loaded->loadSettings(settings.get());
  EXPECT_EQ("/in.h5voxel", loaded->property("InputFile").toString());
  EXPECT_EQ("/out.txt", loaded->property("OutputFile").toString());
  EXPECT_EQ("probe", loaded->property("Label").toString());
  EXPECT_EQ(3, loaded->property("Count").toInt());
  EXPECT_TRUE(loaded->property("Enabled").toBool());
}

TEST_F(SettingsFile, MissingKeysEmptyPathsAndUncheckBoxes) {
  widget->setProperty("InputFile", "/kept?");
  // The settings hold no parameter at all. A missing path clears both property and editor, even
  // though InputFile was set just before, and a missing switch unchecks a box that is on by
  // default.
  settings->setValue("Filter_Name", "ProbeFilter");
  widget->loadSettings(settings.get());
  EXPECT_EQ("", widget->property("InputFile").toString());
  EXPECT_EQ("", lineEdit("InputFile")->text());
  EXPECT_FALSE(checkBox("Enabled")->isChecked());
  EXPECT_FALSE(widget->property("Enabled").toBool());
  // An empty line edit is no number: the integer keeps its value.
  EXPECT_EQ(3, widget->property("Count").toInt());
}

TEST_F(QFilterWidgetTest, CloneCopiesEveryProperty) {
  widget->setProperty("Count", 23);
  widget->setProperty("Scale", 1.2345678f);  // more digits than a short text keeps
  widget->setProperty("OutputFile", "/clone.txt");
  widget->setProperty("Enabled", false);
  std::unique_ptr<QFilterWidget> clone(widget->cloneWidget());
  ASSERT_TRUE(clone);
  EXPECT_STREQ("QProbeFilterWidget", clone->metaObject()->className());
  // A parent widget would delete the clone along with itself; without one, the unique_ptr is the
  // only owner.
  EXPECT_EQ(nullptr, clone->parentWidget());
  EXPECT_EQ(plugintest::writtenParameters(widget->makeConfiguredFilter()),
            plugintest::writtenParameters(clone->makeConfiguredFilter()));
  EXPECT_EQ(widget->filterGroup(), clone->filterGroup());
  // The clone's editors show what was copied, not the defaults they were made with.
  EXPECT_EQ("23", clone->findChild<QLineEdit*>("Count")->text());
  EXPECT_EQ("/clone.txt", clone->findChild<QLineEdit*>("OutputFile")->text());
  EXPECT_FALSE(clone->findChild<QCheckBox*>("Enabled")->isChecked());
}

TEST_F(SettingsFile, LoadIntoACloneRestoresTheSavedDefaults) {
  widget->saveSettings(settings.get());  // the defaults: Count 3, Enabled on
  widget->setProperty("Count", 23);
  widget->setProperty("Enabled", false);
  std::unique_ptr<QFilterWidget> clone(widget->cloneWidget());
  // Line edits and check boxes signal only real changes. If the clone's editors still showed 3 and
  // a checked box while its properties held 23 and false, loading the saved 3 and true would
  // change no editor, and no signal would correct the properties.
  clone->loadSettings(settings.get());
  EXPECT_EQ(3, clone->property("Count").toInt());
  EXPECT_TRUE(clone->property("Enabled").toBool());
}

TEST_F(QFilterWidgetTest, SelectionAndBorderStyle) {
  // The colour is only stored at first. It enters the style sheet while the widget is selected and
  // leaves it again on deselection.
  widget->setBorderColorStyle("red");
  EXPECT_EQ("red", widget->getBorderColorStyle());
  EXPECT_FALSE(widget->isSelected());
  EXPECT_TRUE(widget->styleSheet().isEmpty());
  widget->setIsSelected(true);
  EXPECT_TRUE(widget->isSelected());
  EXPECT_TRUE(widget->styleSheet().contains("red"));
  widget->setIsSelected(false);
  EXPECT_TRUE(widget->styleSheet().isEmpty());
}

}  // namespace
