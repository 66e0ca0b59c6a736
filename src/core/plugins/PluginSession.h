#pragma once
// What the plug-in code keeps between a plug-in's start and its completion, besides the
// main window's run slot. No Qt.

#include <string>
#include <vector>

#include "formats/LibraryIndex.h"
#include "graph/Graph.h"
#include "plugins/PluginRegistry.h"

struct PluginSession {
  // Parallel to the entries of "&Run Search" and "&Generate".
  std::vector<MenuItemDescrTag> SearchPlugins;
  std::vector<MenuItemDescrTag> GeneratorPlugins;

  std::string InputPath;         // "~temp.drg" in AppDir for a search; the new library for a generator
  std::string ReportPath;        // the report file of the current search
  std::string CommandLine;       // the last plug-in start: program and arguments joined by single blanks
  std::string ShownCommandLine;  // the same, quoted as a shell would take it, for reading
  bool ShowReport = false;       // "Show report on completion" as the last confirmed chooser left it
  OutType SearchOutType = OutType::Substitutions;  // of the search plug-in chosen last
  InType SearchInType = InType::Pair;              // of the search run started last
};

// Whether a run may not write path because it belongs to the plug-ins: it lies in AppDir's
// "Plugins" folder (however the folders on the way are reached), or it is the program of a
// registered plug-in (also through links, say an installed workspace's link to the binary).
bool IsPluginFile(const std::string& appDir, const PluginSession& session, const std::string& path);

// Whether a and b name the same file: the same file on disk when both exist, else the same
// name in the same folder, the folders on the way resolved.
bool SameFile(const std::string& a, const std::string& b);

// Appends the data section to the report at reportPath: a line end, "[Data]", then the graph
// text of first and, when given, of second. A reference that was never set (no file name) or
// whose library cannot be read there contributes nothing. A report that is no regular file (a
// link there is not followed) or cannot be opened receives nothing. Returns whether it was.
bool AppendDataSection(const std::string& reportPath, const RunningProcDataTag& first,
                       const RunningProcDataTag* second);
