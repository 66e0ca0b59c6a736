/*
 * Compares paths, tells which files belong to the plug-ins and appends graph texts to a report.
 * Entry reduces a path to its resolved folder plus the name as given; SameFile falls back on it
 * when the disk does not confirm a match, and IsPluginFile uses it for the folder test before it
 * tries each registered program.
 */
#include "plugins/PluginSession.h"

#include <filesystem>

#include "formats/FileWriting.h"
#include "formats/LibraryFile.h"
#include "plugins/PluginCommand.h"

namespace fs = std::filesystem;

namespace {

void AppendGraphText(const RunningProcDataTag& graph, std::string& out) {
  if (graph.fileName.empty()) return;
  std::string text;
  if (CopyGraphText(graph.fileName, graph.offset, text)) out += text;
}

// The path with the folders on the way resolved and the name as it stands.
fs::path Entry(const std::string& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec).lexically_normal();
  // weakly_canonical accepts folders that do not exist yet; on an error the unresolved folder is
  // used.
  const fs::path folder = fs::weakly_canonical(full.parent_path(), ec);
  return (ec ? full.parent_path() : folder) / full.filename();
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent follows links, so a link and its target count as the same file.
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return Entry(a) == Entry(b);
}

bool IsPluginFile(const std::string& appDir, const PluginSession& session, const std::string& path) {
  std::error_code ec;
  // The name itself is not resolved: a link there is replaced, not written through.
  const fs::path entry = Entry(path);
  const fs::path plugins = fs::weakly_canonical(appDir + "Plugins", ec);
  const fs::path inside = entry.lexically_relative(plugins);
  // A path outside starts with "..", while the Plugins folder itself gives "." and so counts as
  // inside.
  if (!inside.empty() && *inside.begin() != "..") return true;
  for (const auto& [list, folder] : {std::pair{&session.SearchPlugins, kSearchFolder},
                                     std::pair{&session.GeneratorPlugins, kGeneratorFolder}}) {
    for (const MenuItemDescrTag& d : *list) {
      if (SameFile(path, BuildPluginCommand(appDir, folder, d.path, {}).program)) return true;
    }
  }
  return false;
}

bool AppendDataSection(const std::string& reportPath, const RunningProcDataTag& first,
                       const RunningProcDataTag* second) {
  // The leading line end puts [Data] on its own line even when the report's last line is
  // unfinished.
  std::string section = "\r\n[Data]\r\n";
  AppendGraphText(first, section);
  if (second) AppendGraphText(*second, section);
  return AppendToRegularFile(reportPath, section);
}
