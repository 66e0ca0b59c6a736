#include "plugins/PluginSession.h"

#include <filesystem>
#include <fstream>

#include "formats/LibraryFile.h"

namespace {

void AppendGraphText(const RunningProcDataTag& graph, std::string& out) {
  if (graph.fileName.empty()) return;
  std::string text;
  if (CopyGraphText(graph.fileName, graph.offset, text)) out += text;
}

}  // namespace

void ClearSpecialFile(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);  // through links
  // Only what would keep a write waiting: a device (say /dev/null, chosen on purpose) stays.
  if (ec || !(std::filesystem::is_fifo(status) || std::filesystem::is_socket(status))) return;
  std::filesystem::remove(path, ec);  // a link to such a file goes, its target stays
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

bool AppendDataSection(const std::string& reportPath, const RunningProcDataTag& first,
                       const RunningProcDataTag* second) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(reportPath, ec)) return false;
  std::string section = "\r\n[Data]\r\n";
  AppendGraphText(first, section);
  if (second) AppendGraphText(*second, section);
  std::ofstream report(reportPath, std::ios::binary | std::ios::app);
  if (!report) return false;
  report << section;
  return true;
}
