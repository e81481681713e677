// PipelineRunner: the console host of the Velmora plug-ins. Loads every plug-in of a folder,
// then lists the registered filters, or runs one filter configured on the command line, or runs
// a saved pipeline of widget settings.

#include <QApplication>
#include <QDir>
#include <QFile>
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
#include "Host/PipelineRunner/PipelineFile.h"
#include "Host/PipelineRunner/PipelineRun.h"
#include "Host/PipelineRunner/PluginLoading.h"

namespace {

using namespace pipelinerunner;

const char* const Usage =
    "Usage:\n"
    "  PipelineRunner [--plugins DIR] --list\n"
    "  PipelineRunner [--plugins DIR] [--input VOXELS.h5voxel] [--verbose] FILTER [Key=Value ...]\n"
    "  PipelineRunner [--plugins DIR] [--input VOXELS.h5voxel] FILTER [Key=Value ...] "
    "--save-pipeline OUT.ini\n"
    "  PipelineRunner [--plugins DIR] [--input VOXELS.h5voxel] [--verbose] --pipeline "
    "PIPELINE.ini\n"
    "--plugins defaults to the 'plugins' folder beside the program's 'bin' folder.\n"
    "--save-pipeline writes a new file or replaces a pipeline file of one filter; it checks\n"
    "--input as a run would. Pipeline files are UTF-8 text.\n"
    "Exit status 0 when every filter ended without error, 1 otherwise.\n";

// Paths stay the bytes the system gave; the filter name and the Key=Value texts go to Qt's
// widgets, which keep text as UTF-8.
struct Options {
  std::string pluginFolder;
  std::string inputFile;
  std::string pipelineFile;
  std::string savePipelineFile;
  bool list = false;
  bool verbose = false;
  QString filter;
  std::vector<std::string> assignments;
};

// Qt's own lines (a missing XDG_RUNTIME_DIR, a value Qt cannot make from a pipeline file) are
// shown only with --verbose: everything the host has to say it says itself.
bool showQtMessages = false;

void filterQtMessage(QtMsgType type, const QMessageLogContext& /*context*/,
                     const QString& message) {
  if (type == QtFatalMsg) {
    // Qt would abort after this handler; a message and a failure status say the same.
    std::cout << std::flush;
    std::cerr << "PipelineRunner: Qt cannot go on: " << message.toStdString() << std::endl;
    std::_Exit(1);
  }
  if (showQtMessages) {
    std::cerr << "Qt: " << message.toStdString() << std::endl;
  }
}

int usageError(const std::string& problem) {
  std::cerr << "PipelineRunner: " << problem << "\n" << Usage;
  return 1;
}

// Reads the command line; an empty text means it is usable.
std::string parseOptions(const std::vector<std::string>& arguments, Options* options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string* value = nullptr;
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
      if (!options->savePipelineFile.empty()) {
        return "give --save-pipeline once: a pipeline of one filter goes to one file";
      }
      value = &options->savePipelineFile;
    } else if (argument.rfind("--", 0) == 0) {
      return "unknown option '" + argument + "'";
    } else if (options->filter.isEmpty()) {
      if (!isUtf8(argument)) {
        return "the filter name '" + argument + "' is not UTF-8 text";
      }
      options->filter = QString::fromStdString(argument);
    } else {
      options->assignments.push_back(argument);
    }
    if (value != nullptr) {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return argument + " needs a value";
      }
      *value = arguments[++i];
    }
  }
  const int modes =
      int(options->list) + int(!options->pipelineFile.empty()) + int(!options->filter.isEmpty());
  if (modes != 1) {
    return "give exactly one of --list, --pipeline or a filter name";
  }
  if (options->list && (!options->inputFile.empty() || !options->savePipelineFile.empty())) {
    return "--list takes no --input or --save-pipeline";
  }
  if (!options->savePipelineFile.empty() && options->filter.isEmpty()) {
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

int listFilters(const FilterPlugins& plugins) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  for (const auto& [name, plugin] : plugins) {
    const IFilterWidgetFactory::Pointer factory = manager->getFactoryForFilter(name);
    const std::unique_ptr<QFilterWidget> widget(factory->newWidget());
    const Velmora::AbstractFilter::Pointer filter = factory->newFilter();
    std::cout << name << "\n  plug-in: " << plugin.name.toStdString()
              << "\n  group: " << factory->filterGroup() << "\n  label: " << factory->filterLabel()
              << "\n  parameters:\n";
    QStringList unlisted = widget ? widget->parameterNames() : QStringList();
    const auto defaultText = [&widget](const QString& key) {
      return widget ? widget->property(key.toLatin1().constData()).toString().toStdString()
                    : std::string();
    };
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

bool applyAssignments(QFilterWidget* widget, const Options& options) {
  for (const std::string& assignment : options.assignments) {
    const size_t equals = assignment.find('=');
    if (equals == 0 || equals == std::string::npos) {
      std::cerr << "PipelineRunner: '" << assignment << "' is not Key=Value" << std::endl;
      return false;
    }
    if (!isUtf8(assignment)) {
      // Qt would put U+FFFD where the bytes were, and a path would name another file.
      std::cerr << "PipelineRunner: " << options.filter.toStdString() << ": the value of '"
                << assignment.substr(0, equals)
                << "' is not UTF-8 text; the filter widgets keep their values as UTF-8, so "
                   "these bytes cannot reach the filter unchanged"
                << std::endl;
      return false;
    }
    const QString key = QString::fromStdString(assignment.substr(0, equals));
    const QString text = QString::fromStdString(assignment.substr(equals + 1));
    QString problem;
    if (!setParameterText(widget, key, text, &problem)) {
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
  for (const std::string& assignment : options.assignments) {
    const std::string key = assignment.substr(0, assignment.find('='));
    if (!saved.contains(QString::fromStdString(key))) {
      std::cerr << "PipelineRunner: " << options.filter.toStdString() << ": parameter '" << key
                << "' is not kept in pipeline files" << std::endl;
      return false;
    }
  }
  return true;
}

// Saving runs nothing, but what a run would refuse is refused before anything is written: an
// input that cannot be read, and a file in the way that is not a pipeline of one filter.
int savePipeline(QFilterWidget* widget, const Options& options) {
  const std::string& path = options.savePipelineFile;
  if (!assignmentsAreSaved(widget, options) ||
      (!options.inputFile.empty() && !checkInputFile(options.inputFile))) {
    return 1;
  }
  std::string problem;
  if (!maySavePipelineOver(path, &problem)) {
    std::cerr << "PipelineRunner: will not save the pipeline over '" << path << "': " << problem
              << std::endl;
    return 1;
  }
  PipelineSettings pipeline;
  bool written = pipeline.create(&problem);
  if (written) {
    pipeline.settings()->beginGroup(QStringLiteral("1"));
    widget->saveSettings(pipeline.settings());
    pipeline.settings()->endGroup();
    written = pipeline.write(path, &problem);
  }
  if (!written) {
    std::cerr << "PipelineRunner: cannot write the pipeline file '" << path << "': " << problem
              << std::endl;
    return 1;
  }
  return 0;
}

int runOneFilter(const Options& options) {
  const std::unique_ptr<QFilterWidget> widget = makeWidget(options.filter);
  if (!widget || !applyAssignments(widget.get(), options)) {
    return 1;
  }
  if (!options.savePipelineFile.empty()) {
    return savePipeline(widget.get(), options);
  }
  const Velmora::AbstractFilter::Pointer filter = configuredFilter(widget.get(), options.filter);
  if (!filter) {
    return 1;
  }
  return runFilters({filter}, options.inputFile, options.verbose) ? 0 : 1;
}

// Checks every key of the current group against the widget before loadSettings reads them.
bool checkGroupKeys(QSettings& settings, QFilterWidget* widget, const QString& group) {
  const QStringList loaded = savedKeys(widget);
  for (const QString& key : settings.childKeys()) {
    if (key == QLatin1String("Filter_Name")) {
      continue;
    }
    const QVariant value = settings.value(key);
    QString problem;
    if (!value.isValid()) {
      // A broken @Variant(...) or @Invalid() loads as nothing.
      problem = QStringLiteral("parameter '%1' holds a value that cannot be read").arg(key);
    } else if (value.userType() == QMetaType::QStringList && isTextParameter(widget, key)) {
      // An unquoted comma makes the INI reader split a value into a list, which loads as nothing.
      problem =
          QStringLiteral("parameter '%1' holds a list; quote a value that has a comma").arg(key);
    }
    // A list where a number or a switch belongs is that text with a comma in it.
    const QString text = value.userType() == QMetaType::QStringList
                             ? value.toStringList().join(QLatin1Char(','))
                             : value.toString();
    if (problem.isEmpty() && checkParameterText(widget, key, text, &problem) &&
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

// A key the group lacks takes the value the widget's loading gives it (an empty path, an
// unchecked box); each is named with that value, since a hand-written group may lack one by
// mistake.
void reportMissingKeys(QSettings& settings, QFilterWidget* widget, const QString& group,
                       const QString& filterName) {
  for (const QString& key : savedKeys(widget)) {
    if (key == QLatin1String("Filter_Name") || settings.contains(key)) {
      continue;
    }
    const std::string value = parameterValueText(widget, key);
    std::cerr << "PipelineRunner: pipeline group " << group.toStdString() << " ("
              << filterName.toStdString() << ") has no key '" << key.toStdString() << "'; it "
              << (value.empty() ? std::string("takes an empty value") : "takes the value " + value)
              << std::endl;
  }
}

int runPipeline(const Options& options) {
  PipelineSettings pipeline;
  std::string problem;
  if (!pipeline.read(options.pipelineFile, &problem)) {
    std::cerr << "PipelineRunner: cannot read the pipeline file '" << options.pipelineFile
              << "': " << problem << std::endl;
    return 1;
  }
  QSettings& settings = *pipeline.settings();
  PipelineGroups groups;
  if (!pipelineGroups(&settings, &groups, &problem)) {
    std::cerr << "PipelineRunner: " << problem << std::endl;
    return 1;
  }
  std::vector<Velmora::AbstractFilter::Pointer> filters;
  for (const auto& entry : groups) {
    settings.beginGroup(entry.second);
    const QString name = settings.value(QStringLiteral("Filter_Name")).toString();
    std::unique_ptr<QFilterWidget> widget = makeWidget(name);
    if (!widget || !checkGroupKeys(settings, widget.get(), entry.second)) {
      return 1;
    }
    widget->loadSettings(&settings);
    reportMissingKeys(settings, widget.get(), entry.second, name);
    settings.endGroup();
    filters.push_back(configuredFilter(widget.get(), name));
    if (!filters.back()) {
      return 1;
    }
  }
  return runFilters(filters, options.inputFile, options.verbose) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Our arguments are read before Qt sees any, so that Qt takes none of them for its own.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << Usage;
    return 0;
  }
  Options options;
  const std::string problem = parseOptions(arguments, &options);
  if (!problem.empty()) {
    return usageError(problem);
  }
  showQtMessages = options.verbose;
  qInstallMessageHandler(filterQtMessage);
  // The host never shows a window: the offscreen platform needs no display, whatever platform
  // the environment names for other programs.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  if (options.pluginFolder.empty()) {
    options.pluginFolder =
        QFile::encodeName(
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../plugins")))
            .toStdString();
  }
  FilterPlugins plugins;
  if (!loadPlugins(options.pluginFolder, &plugins)) {
    return 1;
  }
  int status = 0;
  if (options.list) {
    status = listFilters(plugins);
  } else if (!options.pipelineFile.empty()) {
    status = runPipeline(options);
  } else {
    status = runOneFilter(options);
  }
  // The factories' code lives in the plug-ins: release them while the libraries are loaded.
  FilterWidgetManager::Instance()->removeAll();
  return status;
}
