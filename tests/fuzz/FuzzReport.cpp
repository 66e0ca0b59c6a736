// The report reader takes any bytes: a count of any size, any line ends, lines of any length.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/ReportFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ReportFile report = ParseReport(std::string_view(reinterpret_cast<const char*>(data), size));
  if (report.count > kReportLineLimit && !report.lines.empty()) __builtin_trap();
  for (const std::string& line : report.lines) {
    if (line.size() > kReportLineLength) __builtin_trap();
  }
  return 0;
}
