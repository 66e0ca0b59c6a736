#pragma once
// Stages the run slot for a test: the fields only the run changes, reached as a test needs
// them without starting a plug-in.

#include "PluginRun.h"

struct PluginRunStaging {
  static ProcessRunner*& processHandle(PluginRun& run) { return run.processHandle_; }
  static ProcessRunner* pluginProcess(PluginRun& run) { return run.pluginProcess_; }
  static int32_t& processCount(PluginRun& run) { return run.processCount_; }
  static std::string& processName(PluginRun& run) { return run.processName_; }
  static double& processStart(PluginRun& run) { return run.processStart_; }
  static RunningProcDataTag& firstGraph(PluginRun& run) { return run.firstGraph_; }
  static PluginSession& plugins(PluginRun& run) { return run.plugins_; }
};
