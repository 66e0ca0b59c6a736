#pragma once
// The plug-in run: the run slot, the plug-in lists and the one process a search or generator
// plug-in runs in. It announces a start and an end; the main window, the statistics window
// and the chooser connect to it and read the slot.

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graph/Graph.h"
#include "plugins/PluginSession.h"

class ProcessRunner;
struct PluginCommand;

enum class RunKind : uint8_t { Search = 0, Generator = 1 };

// The graphs a confirmed chooser gives; second only in pair mode.
struct ChosenTrees {
  RunningProcDataTag first;
  RunningProcDataTag second;
};

class PluginRun : public QObject {
  Q_OBJECT

 public:
  // appDir ends with '/': the plug-ins start there and the INI files are read from there.
  explicit PluginRun(std::string appDir, QObject* parent = nullptr);

  const std::string& AppDir() const { return appDir_; }
  bool IsRunning() const { return processHandle != nullptr; }

  // Reads both INI files into plugins.SearchPlugins and plugins.GeneratorPlugins.
  void LoadPlugins();

  // Starts search entry d on what the chooser wrote (input and report); a chooser that was
  // cancelled (chosen empty) only records the entry's out type.
  void StartSearch(const MenuItemDescrTag& d, const std::optional<ChosenTrees>& chosen);
  // Starts generator entry d writing plugins.InputPath, with the three number texts.
  void StartGenerator(const MenuItemDescrTag& d, const std::string& minNum, const std::string& maxNum,
                      const std::string& step);

  // The completion of a run, called once the plug-in's process has ended in any way.
  void PluginIdle();
  // Whether the run just completed asks for its report window.
  bool ReportWanted() const;

  // The run slot. A run is in progress exactly while processHandle is not null; the windows
  // read it, and only the run changes it (tests stage runs through it too).
  RunKind runKind = RunKind::Search;
  RunningProcDataTag firstGraph;
  RunningProcDataTag secondGraph;
  ProcessRunner* processHandle = nullptr;  // not owned
  // The runner every plug-in starts with; processHandle points to it while one runs.
  ProcessRunner* pluginProcess;
  // The plug-in lists and the paths of the current or last run.
  PluginSession plugins;
  int32_t processCount = 0;  // plug-in starts and Draw commands of the session
  std::string processName;
  double processStart = 0;

 signals:
  // A plug-in has started: the entry's caption and the readable command line.
  void started(const QString& caption, const QString& commandLine);
  // The plug-in has ended and the slot is free again.
  void finished();

 private:
  void Start(const PluginCommand& command, const MenuItemDescrTag& d);

  std::string appDir_;
};
