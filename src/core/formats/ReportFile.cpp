#include "formats/ReportFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Reads lines from any character source with get(char&) -> bool.
template <typename Source>
class LineReader {
 public:
  explicit LineReader(Source& source) : source_(source) {}

  // Reads the next line into line; false at the end of the data.
  bool Next(std::string& line) {
    line.clear();
    char c;
    if (!Get(c)) return false;
    while (c != '\r' && c != '\n') {
      if (line.size() < kReportLineLength) line += c;
      if (!Get(c)) return true;
    }
    if (c == '\r') {
      char after;
      if (Get(after) && after != '\n') Unget(after);
    }
    return true;
  }

 private:
  bool Get(char& c) {
    if (hasPending_) {
      c = pending_;
      hasPending_ = false;
      return true;
    }
    return source_.get(c);
  }
  void Unget(char c) {
    pending_ = c;
    hasPending_ = true;
  }

  Source& source_;
  char pending_ = 0;
  bool hasPending_ = false;
};

struct StreamSource {
  std::streambuf& buffer;
  bool get(char& c) {
    const auto value = buffer.sbumpc();
    if (value == std::char_traits<char>::eof()) return false;
    c = std::char_traits<char>::to_char_type(value);
    return true;
  }
};

struct TextSource {
  std::string_view text;
  size_t at = 0;
  bool get(char& c) {
    if (at >= text.size()) return false;
    c = text[at++];
    return true;
  }
};

// Line 1: optional blanks, an optional '+', digits; the rest of the line is ignored.
bool ParseCount(const std::string& line, ReportFile& report) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos) return false;
  if (line[at] == '+') ++at;
  const size_t digitsEnd =
      std::find_if(line.begin() + at, line.end(), [](char c) { return c < '0' || c > '9'; }) - line.begin();
  if (digitsEnd == at) return false;
  const size_t firstSignificant = std::min(line.find_first_not_of('0', at), digitsEnd - 1);
  report.countText = line.substr(firstSignificant, digitsEnd - firstSignificant);
  int64_t count = 0;
  for (char digit : report.countText) {
    const int value = digit - '0';
    if (count > (std::numeric_limits<int64_t>::max() - value) / 10) {
      count = std::numeric_limits<int64_t>::max();
      break;
    }
    count = count * 10 + value;
  }
  report.count = count;
  return true;
}

template <typename Source>
ReportFile Parse(Source& source) {
  ReportFile report;
  LineReader<Source> reader(source);
  std::string line;
  // Without a count the lines are read as for the count 0: the window fills its grid all the same.
  report.status = reader.Next(line) && ParseCount(line, report) ? ReportStatus::Ok : ReportStatus::NoCount;
  if (report.count > kReportLineLimit) return report;
  const int64_t wanted = std::max<int64_t>(report.count, 1);
  while (static_cast<int64_t>(report.lines.size()) < wanted && reader.Next(line))
    report.lines.push_back(line);
  return report;
}

}  // namespace

ReportFile ReadReport(const std::string& path) {
  // A named pipe or device would keep the open waiting: only regular files are read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  StreamSource source{*in.rdbuf()};
  return Parse(source);
}

ReportFile ParseReport(std::string_view text) {
  TextSource source{text};
  return Parse(source);
}
