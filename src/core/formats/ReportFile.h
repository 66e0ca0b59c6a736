#pragma once
// The report file of a search run: line 1 holds the substitution count n (blanks
// before it skipped, the rest of the line ignored), lines 2 .. n+1 one substitution
// each in the plug-in's own form, then the "[Data]" section the program appends.
// A line ends at a carriage return, a line feed, or both.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Above this count the report window shows no lines.
constexpr int64_t kReportLineLimit = 100000;
// Longer lines are cut here; no grid cell can show more.
constexpr size_t kReportLineLength = 65536;

enum class ReportStatus : uint8_t {
  Ok,
  Unreadable,  // the file cannot be opened
  NoCount,     // line 1 holds no count (no digits, or a negative number); read as a count of 0
};

struct ReportFile {
  ReportStatus status = ReportStatus::Unreadable;
  // The count as it stands, in decimal without leading zeros; a plug-in may find
  // more embeddings than any integer type holds.
  std::string countText = "0";
  // The count, saturated at INT64_MAX.
  int64_t count = 0;
  // Lines 2, 3, ... of the file, at most max(count, 1) of them (the window shows
  // one row even for a count of 0), as far as the file has lines. Empty above
  // kReportLineLimit: those lines are never read.
  std::vector<std::string> lines;
};

ReportFile ReadReport(const std::string& path);
// The same on text already in memory.
ReportFile ParseReport(std::string_view text);
