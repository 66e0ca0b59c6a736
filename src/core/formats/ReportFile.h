#pragma once
// The report file of a search run: line 1 holds the substitution count n (blanks
// before it skipped, the rest of the line ignored), lines 2 .. n+1 one substitution
// each in the plug-in's own form, then the "[Data]" section the program appends.
// A line ends at a carriage return, a line feed, or both.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graph/Graph.h"

// Above this count the report window shows no lines.
constexpr int64_t kReportLineLimit = 100000;
// Longer lines are cut here; no grid cell can show more.
constexpr size_t kReportLineLength = 65536;

enum class ReportStatus : uint8_t {
  Ok,
  Unreadable,  // the file cannot be opened
  NoCount,     // line 1 holds no count (no digits, or a negative number); read as a count of 0
};

// The data section: the "[Data]" line the program writes after a run and the
// graph texts of the two searched graphs after it.
struct ReportData {
  bool found = false;  // a "[Data]" line followed by two complete graph texts
  TreeTag pattern;     // the first graph: the substitutions map its vertices
  TreeTag host;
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
  // Read from the end of the file, wherever the plug-in's lines end; not by ParseReport.
  ReportData data;
};

ReportFile ReadReport(const std::string& path);
// The same on text already in memory.
ReportFile ParseReport(std::string_view text);

// The data section of the file: the last "[Data]" line (within the last kReportDataReach
// bytes) that two complete graph texts follow. Memory grows with the section, not the file.
ReportData ReadReportData(const std::string& path);
constexpr int64_t kReportDataReach = int64_t{1} << 30;

// A substitution in the form of the shipped search plug-ins, "1->h1 2->h2 ... k->hk":
// pairs separated by blanks, the pattern's vertices 1..k in order. images gets h1..hk.
// False for a line of any other form.
bool ParseSubstitution(std::string_view line, std::vector<int32_t>& images);
// Why images is no substitution of pattern into host: another count of pairs than the
// pattern has vertices, a number outside the host, two pattern vertices on one host
// vertex, a pattern edge on no host edge. Empty when it is one.
std::string SubstitutionMismatch(const TreeTag& pattern, const TreeTag& host,
                                 const std::vector<int32_t>& images);
