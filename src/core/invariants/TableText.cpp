/*
 * Joins fields into one line of tab- or comma-separated text in a single pass, choosing escaping
 * field by field.
 */
#include "invariants/TableText.h"

std::string TableLine(const std::vector<std::string>& fields, TableTextFormat format) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    if (i > 0) line += format == TableTextFormat::Csv ? ',' : '\t';
    if (format == TableTextFormat::Tsv) {
      for (char c : f) line += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    } else if (f.find_first_of(",\"\r\n") == std::string::npos) {
      line += f;
    } else {
      // Doubling lets a reader tell an inner quote from the closing one: a"b is written "a""b".
      line += '"';
      for (char c : f) line += c == '"' ? std::string("\"\"") : std::string(1, c);
      line += '"';
    }
  }
  return line;
}
