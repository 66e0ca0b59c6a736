// The report reader takes any bytes: a count of any size, any line ends, lines of any length,
// and a data section of any shape, whose substitutions the drawing then marks.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "draw/SubstitutionPicture.h"
#include "formats/ReportFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ReportFile report = ParseReport(text);
  if (report.count > kReportLineLimit && !report.lines.empty()) __builtin_trap();
  for (const std::string& line : report.lines) {
    if (line.size() > kReportLineLength) __builtin_trap();
  }
  // The data section is read from a file, from its end.
  static const std::string path = "/tmp/fuzz-report-" + std::to_string(::getpid()) + ".rep";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(text.data(), static_cast<std::streamsize>(size));
  ReportData section = ReadReportData(path);
  if (section.found && (section.pattern.vertexCount <= 0 || section.host.vertexCount <= 0)) __builtin_trap();
  if (section.found && section.pattern.vertexCount <= 1000 && section.host.vertexCount <= 1000) {
    SubstitutionPicture picture(std::move(section.pattern), std::move(section.host));
    for (const std::string& line : report.lines) {
      picture.Select(line);
      if (!picture.Images().empty() && !picture.Note().empty()) __builtin_trap();
    }
  }
  return 0;
}
