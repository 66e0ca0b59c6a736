#include "formats/PositionsFile.h"

#include <charconv>
#include <cmath>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Parses the next number of the line at pos, skipping blanks before it.
bool NextNumber(const std::string& line, size_t& pos, double& value) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  const char* first = line.data() + pos;
  const auto [end, ec] = std::from_chars(first, line.data() + line.size(), value);
  if (ec != std::errc() || end == first) return false;
  pos += static_cast<size_t>(end - first);
  // A number has to end at a blank or at the line's end, so "1,2" fails here instead of being read
  // as 1.
  return pos == line.size() || IsBlank(line[pos]);
}

// from_chars also accepts "inf" and "nan", hence the finiteness test.
bool InRange(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxPositionMagnitude; }

}  // namespace

bool ReadPositions(std::istream& in, size_t n, std::vector<double>& x, std::vector<double>& y,
                   std::string& error) {
  x.clear();
  y.clear();
  std::string line;
  size_t lineNumber = 0;
  char buffer[kMaxPositionLine + 1];
  // getline into a bounded buffer: it fails (with bytes read) on a line that does not fit.
  while (in.getline(buffer, sizeof buffer) || (in.gcount() > 0 && !in.eof())) {
    ++lineNumber;
    if (in.fail()) {
      error = "line " + std::to_string(lineNumber) + ": longer than " + std::to_string(kMaxPositionLine) +
              " bytes";
      return false;
    }
    // The line feed read is counted but not stored; a NUL byte stays in the line and fails.
    line.assign(buffer, static_cast<size_t>(in.gcount()) - (in.eof() ? 0 : 1));
    size_t pos = 0;
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos == line.size()) continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (x.size() == n) {
      error = where + "more positions than the graph's " + std::to_string(n) + " vertices";
      return false;
    }
    double px, py;
    pos = 0;
    if (!NextNumber(line, pos, px) || !NextNumber(line, pos, py)) {
      error = where + "expected two numbers";
      return false;
    }
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos != line.size()) {
      error = where + "expected two numbers";
      return false;
    }
    if (!InRange(px) || !InRange(py)) {
      error = where + "coordinates must be finite and at most 1e9 in size";
      return false;
    }
    x.push_back(px);
    y.push_back(py);
  }
  if (x.size() != n) {
    error =
        "found " + std::to_string(x.size()) + " positions for the graph's " + std::to_string(n) + " vertices";
    return false;
  }
  return true;
}
