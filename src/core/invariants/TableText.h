#pragma once
// Rows of a table as text: tab-separated, or comma-separated with RFC 4180 quoting, as
// quenlor-cli table and the table window's export write them.

#include <string>
#include <vector>

enum class TableTextFormat { Tsv, Csv };

// The fields joined into one line, without the line end. TSV fields are written as they are
// (a tab or line break inside becomes a space); CSV fields holding a comma, quote or line
// break are quoted, quotes doubled.
std::string TableLine(const std::vector<std::string>& fields, TableTextFormat format);
