// PipelineRunner: the console host of the Velmora plug-ins. Loads every plug-in of a folder,
// then lists the registered filters, or runs one filter configured on the command line, or runs
// a saved pipeline of widget settings.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Host/Corvane/FilterWidgetManager.h"
#include "Host/Corvane/QFilterWidget.h"
#include "Host/PipelineRunner/ParameterText.h"
#include "Host/PipelineRunner/PipelineRun.h"
#include "Host/PipelineRunner/PluginLoading.h"

namespace {

using namespace pipelinerunner;

const char* const Usage =
    "Usage:\n"
    "  PipelineRunner [--plugins DIR] --list\n"
    "  PipelineRunner [--plugins DIR] [--input VOXELS.h5voxel] [--verbose] FILTER [Key=Value ...]\n"
    "  PipelineRunner [--plugins DIR] FILTER [Key=Value ...] --save-pipeline OUT.ini\n"
    "  PipelineRunner [--plugins DIR] [--input VOXELS.h5voxel] [--verbose] --pipeline "
    "PIPELINE.ini\n"
    "--plugins defaults to the 'plugins' folder beside the program's 'bin' folder.\n"
    "Exit status 0 when every filter ended without error, 1 otherwise.\n";

// The parsed command line. An empty text means that the option was not given, and after a
// successful parseOptions exactly one of list, pipelineFile and filter is set.
struct Options {
  QString pluginFolder;
  QString inputFile;
  QString pipelineFile;
  QString savePipelineFile;
  bool list = false;
  bool verbose = false;
  QString filter;
  // Key=Value texts in command line order, not yet split; for a repeated key the last value wins.
  QStringList assignments;
};

int usageError(const std::string& problem) {
  std::cerr << "PipelineRunner: " << problem << "\n" << Usage;
  return 1;
}

// Reads the command line; an empty text means it is usable.
std::string parseOptions(const std::vector<std::string>& arguments, Options* options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Set to the field that waits for the next argument, and left null for switches and plain
    // words.
    QString* value = nullptr;
    if (argument == "--list") {
      options->list = true;
    } else if (argument == "--verbose") {
      options->verbose = true;
    } else if (argument == "--plugins") {
      value = &options->pluginFolder;
    } else if (argument == "--input") {
      value = &options->inputFile;
    } else if (argument == "--pipeline") {
      value = &options->pipelineFile;
    } else if (argument == "--save-pipeline") {
      // rfind from position 0 matches only at the start. A mistyped option is refused here instead
      // of passing as a filter name.
      value = &options->savePipelineFile;
    } else if (argument.rfind("--", 0) == 0) {
      return "unknown option '" + argument + "'";
    } else if (options->filter.isEmpty()) {
      // The first plain word names the filter. Later ones are collected even without a '=', which
      // applyAssignments reports.
      options->filter = QString::fromStdString(argument);
    } else {
      options->assignments.append(QString::fromStdString(argument));
    }
    if (value != nullptr) {
      // The next argument is taken as it stands, even if it looks like an option: "--input --list"
      // names an input file "--list". An empty value is refused because empty stands for not
      // given.
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return argument + " needs a value";
      }
      *value = QString::fromStdString(arguments[++i]);
    }
  }
  // No mode at all gives 0, and "--list" together with a filter name gives 1 + 0 + 1 = 2; both are
  // refused.
  const int modes =
      int(options->list) + int(!options->pipelineFile.isEmpty()) + int(!options->filter.isEmpty());
  if (modes != 1) {
    return "give exactly one of --list, --pipeline or a filter name";
  }
  if (options->list && (!options->inputFile.isEmpty() || !options->savePipelineFile.isEmpty())) {
    return "--list takes no --input or --save-pipeline";
  }
  // After the checks above, this can only be --save-pipeline combined with --pipeline.
  if (!options->savePipelineFile.isEmpty() && options->filter.isEmpty()) {
    return "--save-pipeline needs a filter name";
  }
  return std::string();
}

// Numbers without a case, 4 among them, read as "unknown", so the parameter still gets its line in
// the list.
const char* widgetKindText(int32_t kind) {
  switch (kind) {
    case 0:
      return "text line";
    case 1:
      return "integer";
    case 2:
      return "float";
    case 3:
      return "input file";
    case 5:
      return "output file";
    case 6:
      return "output directory";
    case 7:
      return "check box";
    default:
      return "unknown";
  }
}

// Merges two sources for each filter: label and kind come from the filter's parameter
// descriptions, the default from the property of a freshly made widget.
int listFilters(const FilterPlugins& plugins) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  for (const auto& [name, plugin] : plugins) {
    const IFilterWidgetFactory::Pointer factory = manager->getFactoryForFilter(name);
    const std::unique_ptr<QFilterWidget> widget(factory->newWidget());
    const Velmora::AbstractFilter::Pointer filter = factory->newFilter();
    std::cout << name << "\n  plug-in: " << plugin.toStdString()
              << "\n  group: " << factory->filterGroup() << "\n  label: " << factory->filterLabel()
              << "\n  parameters:\n";
    // Starts with all the widget's properties and loses each one the filter describes; the rest is
    // printed last. With properties A and B and a filter that describes only A, B appears as
    // "widget property".
    QStringList unlisted = widget ? widget->parameterNames() : QStringList();
    const auto defaultText = [&widget](const QString& key) {
      return widget ? widget->property(key.toLatin1().constData()).toString().toStdString()
                    : std::string();
    };
    // Without a filter object nothing is removed from unlisted, so every property is listed as a
    // widget property.
    if (filter) {
      for (const Velmora::FilterParameter::Pointer& parameter : filter->filterParameters()) {
        const QString key = QString::fromStdString(parameter->propertyKey());
        unlisted.removeAll(key);
        std::cout << "    " << parameter->propertyKey() << ": label \"" << parameter->label()
                  << "\", " << widgetKindText(parameter->widgetKind()) << ", default \""
                  << defaultText(key) << "\"\n";
      }
    }
    for (const QString& key : unlisted) {
      std::cout << "    " << key.toStdString() << ": widget property, default \""
                << defaultText(key) << "\"\n";
    }
  }
  std::cout << std::flush;
  return 0;
}

// A widget of the named filter, or null after a message.
std::unique_ptr<QFilterWidget> makeWidget(const QString& filterName) {
  const IFilterWidgetFactory::Pointer factory =
      FilterWidgetManager::Instance()->getFactoryForFilter(filterName.toStdString());
  // An unregistered name and a factory that makes no widget both end as a null widget and share
  // one message.
  std::unique_ptr<QFilterWidget> widget(factory ? factory->newWidget() : nullptr);
  if (!widget) {
    std::cerr << "PipelineRunner: unknown filter '" << filterName.toStdString()
              << "' (--list shows the known filters)" << std::endl;
  }
  return widget;
}

// The widget's configured filter, or null after a message: a plug-in widget may make none.
Velmora::AbstractFilter::Pointer configuredFilter(QFilterWidget* widget, const QString& name) {
  Velmora::AbstractFilter::Pointer filter = widget->makeConfiguredFilter();
  if (!filter) {
    std::cerr << "PipelineRunner: the widget of filter '" << name.toStdString()
              << "' makes no filter" << std::endl;
  }
  return filter;
}

// Applies the assignments in order and stops at the first bad one. Earlier ones are then already
// in the widget, which the caller discards.
bool applyAssignments(QFilterWidget* widget, const Options& options) {
  for (const QString& assignment : options.assignments) {
    const int equals = assignment.indexOf(QLatin1Char('='));
    // Only the first '=' splits, so "Key=a=b" gives the value "a=b". The test refuses both a
    // missing '=' (-1) and an empty key (0). "Key=" passes with an empty value, which a text
    // property accepts and a number does not.
    if (equals <= 0) {
      std::cerr << "PipelineRunner: '" << assignment.toStdString() << "' is not Key=Value"
                << std::endl;
      return false;
    }
    QString problem;
    if (!setParameterText(widget, assignment.left(equals), assignment.mid(equals + 1), &problem)) {
      std::cerr << "PipelineRunner: " << options.filter.toStdString() << ": "
                << problem.toStdString() << std::endl;
      return false;
    }
  }
  return true;
}

// The keys the widget's saveSettings writes, and so the keys its loadSettings reads. A settings
// object without a file keeps what it is given in memory only (cleared first, since Qt may hand
// out the same unsaved store again).
QStringList savedKeys(QFilterWidget* widget) {
  QSettings scratch{QString(), QSettings::IniFormat};
  scratch.clear();
  // Asking the widget itself keeps this list in step with whatever its saveSettings writes.
  widget->saveSettings(&scratch);
  return scratch.childKeys();
}

// A value given on the command line that the template would drop would make the saved pipeline
// run a filter other than the one asked for.
bool assignmentsAreSaved(QFilterWidget* widget, const Options& options) {
  const QStringList saved = savedKeys(widget);
  for (const QString& assignment : options.assignments) {
    // Each assignment is known to hold a '=' here, because runOneFilter calls applyAssignments
    // first.
    const QString key = assignment.left(assignment.indexOf(QLatin1Char('=')));
    if (!saved.contains(key)) {
      std::cerr << "PipelineRunner: " << options.filter.toStdString() << ": parameter '"
                << key.toStdString() << "' is not kept in pipeline files" << std::endl;
      return false;
    }
  }
  return true;
}

int savePipeline(QFilterWidget* widget, const QString& path) {
  QSettings settings(path, QSettings::IniFormat);
  // QSettings starts from the content of an existing file. Without clear, a group "2" left from a
  // longer pipeline would stay and run after the new group "1".
  settings.clear();
  // runPipeline expects each filter in a group named by its number, so a single filter goes into
  // group "1".
  settings.beginGroup(QStringLiteral("1"));
  widget->saveSettings(&settings);
  settings.endGroup();
  // Writes the file now, so that status can report a failure. Left to the destructor, the write
  // would come after the result was returned.
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    std::cerr << "PipelineRunner: cannot write the pipeline file '" << path.toStdString() << "'"
              << std::endl;
    return 1;
  }
  return 0;
}

// Configures one widget from the command line, then either saves its settings or runs its filter;
// saving makes and runs no filter.
int runOneFilter(const Options& options) {
  const std::unique_ptr<QFilterWidget> widget = makeWidget(options.filter);
  if (!widget || !applyAssignments(widget.get(), options)) {
    return 1;
  }
  if (!options.savePipelineFile.isEmpty()) {
    // The check comes before savePipeline opens and clears the file, so a refused parameter leaves
    // an existing pipeline file untouched.
    return assignmentsAreSaved(widget.get(), options)
               ? savePipeline(widget.get(), options.savePipelineFile)
               : 1;
  }
  const Velmora::AbstractFilter::Pointer filter = configuredFilter(widget.get(), options.filter);
  if (!filter) {
    return 1;
  }
  return runFilters({filter}, options.inputFile.toStdString(), options.verbose) ? 0 : 1;
}

// Checks every key of the current group against the widget before loadSettings reads them.
bool checkGroupKeys(QSettings& settings, QFilterWidget* widget, const QString& group) {
  // The caller must have entered the filter's group, since childKeys and value work relative to
  // it.
  const QStringList loaded = savedKeys(widget);
  for (const QString& key : settings.childKeys()) {
    // This key names the filter and is read by runPipeline; as a parameter it would be refused as
    // unknown.
    if (key == QLatin1String("Filter_Name")) {
      continue;
    }
    const QVariant value = settings.value(key);
    QString problem;
    // An unquoted comma makes the INI reader split a value into a list, which loads as nothing.
    if (value.userType() == QMetaType::QStringList) {
      problem =
          QStringLiteral("parameter '%1' holds a list; quote a value that has a comma").arg(key);
    }
    // The tests run in order and the first problem is the one reported. A key can name a real
    // property with a valid value and still be missing from loaded; loadSettings would then ignore
    // it and the filter would run with the default.
    if (problem.isEmpty() && checkParameterText(widget, key, value.toString(), &problem) &&
        !loaded.contains(key)) {
      problem = QStringLiteral("parameter '%1' is not read from pipeline files").arg(key);
    }
    if (!problem.isEmpty()) {
      std::cerr << "PipelineRunner: pipeline group " << group.toStdString() << ": "
                << problem.toStdString() << std::endl;
      return false;
    }
  }
  return true;
}

// Builds and checks the filters of all groups before any of them runs, so a mistake in the third
// group is reported before the first filter has written anything.
int runPipeline(const Options& options) {
  const QFileInfo info(options.pipelineFile);
  // QSettings treats a missing file as an empty one without an error, so the file is tested first.
  if (!info.isFile() || !info.isReadable()) {
    std::cerr << "PipelineRunner: cannot read the pipeline file '"
              << options.pipelineFile.toStdString() << "'" << std::endl;
    return 1;
  }
  QSettings settings(options.pipelineFile, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) {
    std::cerr << "PipelineRunner: '" << options.pipelineFile.toStdString()
              << "' is not a readable settings file" << std::endl;
    return 1;
  }
  // Keyed by number so that the filters run in numeric order: as text, "10" would sort before "2".
  // Gaps are allowed, and groups 1 and 3 run in that order.
  std::map<qulonglong, QString> groups;
  // Accepts 1 to 999999999. Without leading zeros no two group names share a number, and the
  // conversion below cannot overflow.
  static const QRegularExpression number(QStringLiteral("^[1-9][0-9]{0,8}$"));
  for (const QString& group : settings.childGroups()) {
    if (!number.match(group).hasMatch()) {
      std::cerr << "PipelineRunner: pipeline group '" << group.toStdString()
                << "' is not a filter number 1, 2, ..." << std::endl;
      return 1;
    }
    groups[group.toULongLong()] = group;
  }
  if (groups.empty()) {
    std::cerr << "PipelineRunner: the pipeline file holds no filter groups" << std::endl;
    return 1;
  }
  std::vector<Velmora::AbstractFilter::Pointer> filters;
  for (const auto& entry : groups) {
    // From here to endGroup, keys are read relative to this group. If it stayed open, the next
    // beginGroup would nest inside it and look for "1/2" instead of "2".
    settings.beginGroup(entry.second);
    const QString name = settings.value(QStringLiteral("Filter_Name")).toString();
    std::unique_ptr<QFilterWidget> widget = makeWidget(name);
    if (!widget || !checkGroupKeys(settings, widget.get(), entry.second)) {
      return 1;
    }
    widget->loadSettings(&settings);
    settings.endGroup();
    // The filter is made after loadSettings because it takes its configuration from the widget,
    // and the widget is destroyed at the end of this pass.
    filters.push_back(configuredFilter(widget.get(), name));
    if (!filters.back()) {
      return 1;
    }
  }
  return runFilters(filters, options.inputFile.toStdString(), options.verbose) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Our arguments are read before Qt sees any, so that Qt takes none of them for its own.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Help is recognised only as the sole argument. It must be tested before parseOptions, which
  // would refuse "--help" as unknown and take "-h" for a filter name.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << Usage;
    return 0;
  }
  Options options;
  const std::string problem = parseOptions(arguments, &options);
  if (!problem.empty()) {
    return usageError(problem);
  }
  // The host never shows a window; the offscreen platform needs no display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    // Qt reads this variable when the application object is built, so it must be set before that.
    // A platform already chosen in the environment is kept.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // Qt is given only the program name. QApplication keeps a reference to this count, so the
  // variable has to live as long as the application.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  // The default is worked out only now because applicationDirPath needs the application object. A
  // program in /opt/host/bin looks in /opt/host/plugins.
  if (options.pluginFolder.isEmpty()) {
    options.pluginFolder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../plugins"));
  }
  FilterPlugins plugins;
  // Only an unreadable folder ends the program here. With no usable plug-in in it, --list prints
  // nothing and a named filter is reported as unknown.
  if (!loadPlugins(options.pluginFolder, &plugins)) {
    return 1;
  }
  int status = 0;
  if (options.list) {
    status = listFilters(plugins);
  } else if (!options.pipelineFile.isEmpty()) {
    status = runPipeline(options);
  } else {
    status = runOneFilter(options);
  }
  // The factories' code lives in the plug-ins: release them while the libraries are loaded.
  FilterWidgetManager::Instance()->removeAll();
  return status;
}
