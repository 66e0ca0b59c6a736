/*
 * Turns a search report into its count, its substitution lines and the two graphs stored behind
 * them, and checks a substitution against those graphs. Parse runs one LineReader over either a
 * file buffer or text in memory, so both sources follow the same rules. ReadReport adds the graphs
 * only when a count was found, through ReadReportData, which searches backwards from the end of
 * the file. ParseSubstitution turns one line into images, which SubstitutionMismatch compares with
 * pattern and host.
 */
#include "formats/ReportFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>

#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"
#include "graph/TreeChecks.h"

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
      // Characters past the limit are dropped but still consumed, so the next call starts at the
      // real next line.
      if (line.size() < kReportLineLength) line += c;
      // Text that stops without a line end still counts as a line.
      if (!Get(c)) return true;
    }
    if (c == '\r') {
      char after;
      // A line feed after the carriage return belongs to the same line end; any other character is
      // the first of the next line and is put back.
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
    // Takes characters straight from the buffer, which avoids the sentry object istream::get
    // builds for each call.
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
  // Only '+' is skipped above, so "-5" has no digits at this point and gives no count.
  if (digitsEnd == at) return false;
  // Stops at the last digit at the latest, so that "000" becomes "0" while "007" becomes "7".
  const size_t firstSignificant = std::min(line.find_first_not_of('0', at), digitsEnd - 1);
  report.countText = line.substr(firstSignificant, digitsEnd - firstSignificant);
  int64_t count = 0;
  for (char digit : report.countText) {
    const int value = digit - '0';
    // Tests for overflow before multiplying: with count at 922337203685477580 a next digit 7 still
    // fits, an 8 saturates. countText keeps the full number either way.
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
  // A saturated count also ends here, before any line is stored.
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
  // An empty result carries the status Unreadable, the default of ReportFile.
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  StreamSource source{*in.rdbuf()};
  ReportFile report = Parse(source);
  in.close();
  if (report.status == ReportStatus::Ok) report.data = ReadReportData(path);
  return report;
}

ReportFile ParseReport(std::string_view text) {
  TextSource source{text};
  return Parse(source);
}

namespace {

constexpr std::string_view kDataLine = "[Data]";

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Where "[Data]" stands as a whole line, the last first, at most `most` of them.
std::vector<int64_t> DataLines(const std::string& path, int64_t size, size_t most) {
  std::vector<int64_t> found;
  std::ifstream in(path, std::ios::binary);
  constexpr int64_t kBlock = int64_t{1} << 20;
  // One more than the marker's 6 characters. A marker starting on the last byte before end needs 5
  // bytes beyond it, plus one for the line end.
  const int64_t overlap = static_cast<int64_t>(kDataLine.size()) + 1;
  const int64_t floor = std::max<int64_t>(0, size - kReportDataReach);
  std::string block;
  for (int64_t end = size; end > floor && found.size() < most;) {
    // Each block reaches one character past the text on both sides, for the line ends.
    const int64_t start = std::max(floor, end - kBlock);
    const int64_t from = std::max<int64_t>(0, start - 1), to = std::min(size, end + overlap);
    block.resize(static_cast<size_t>(to - from));
    in.seekg(from);
    if (!in.read(block.data(), static_cast<std::streamsize>(block.size()))) break;
    // Searches the block from its back. The test for 0 is needed because at - 1 would wrap round
    // and start the search again from the block's end.
    for (size_t at = block.rfind(kDataLine); at != std::string::npos && found.size() < most;
         at = at == 0 ? std::string::npos : block.rfind(kDataLine, at - 1)) {
      const int64_t position = from + static_cast<int64_t>(at);
      // A marker that starts in the overlap belongs to the neighbouring block; this keeps it from
      // being found twice.
      if (position < start || position >= end) continue;
      const size_t after = at + kDataLine.size();
      const bool lineStart = position == 0 || IsLineEnd(block[at - 1]);
      // The overlap is long enough that after can equal the block's size only at the end of the
      // file.
      const bool lineEnd = after == block.size() || IsLineEnd(block[after]);
      if (lineStart && lineEnd) found.push_back(position);
    }
    end = start;
  }
  return found;
}

// One graph text at the reader's position: the stated count and all its lists.
bool ReadGraphText(LibraryReader& in, TreeTag& g) {
  // The name and the count are read ahead only to learn the stated size; LoadGraph gets the
  // position before the name.
  const int64_t start = in.Position();
  std::string name;
  int32_t stated = 0;
  if (!in.ReadWord(name, kMaxNameLength)) return false;
  in.SkipLine();
  if (!in.ReadInt(stated) || stated <= 0) return false;
  LoadGraph(in, start, g);
  return g.vertexCount == stated && in.SkipPast('*');
}

}  // namespace

ReportData ReadReportData(const std::string& path) {
  ReportData data;
  LibraryReader in;
  if (!in.Open(path)) return data;
  // Graph names are words, so only the two names after the section can also read "[Data]".
  for (int64_t position : DataLines(path, in.Size(), 3)) {
    // The order matters: the host is read from where the pattern's text left the reader. If either
    // fails, the next earlier marker is tried.
    if (in.Seek(position + static_cast<int64_t>(kDataLine.size())) && ReadGraphText(in, data.pattern) &&
        ReadGraphText(in, data.host)) {
      data.found = true;
      return data;
    }
  }
  // Returns a fresh record, since data may still hold a pattern from a marker whose host could not
  // be read.
  return ReportData{};
}

bool ParseSubstitution(std::string_view line, std::vector<int32_t>& images) {
  images.clear();
  // Parses a number at the front of line and cuts it off. line is a view passed by value, so the
  // caller's text stays as it is.
  auto number = [&](int32_t& value) {
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || end == line.data()) return false;
    line.remove_prefix(static_cast<size_t>(end - line.data()));
    return true;
  };
  auto skipBlanks = [&] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  while (!line.empty()) {
    int32_t from = 0, to = 0;
    // The size of images tells which vertex is due: "1->4 2->7" gives 4, 7, but "2->7 1->4" fails
    // at its first pair.
    if (!number(from) || from != static_cast<int32_t>(images.size()) + 1) return false;
    if (line.substr(0, 2) != "->") return false;
    line.remove_prefix(2);
    // from_chars would take a minus sign, so "1->-3" is refused here. The image 0 passes; its
    // range is checked in SubstitutionMismatch.
    if (line.empty() || line.front() == '-' || line.front() == '+' || !number(to)) return false;
    images.push_back(to);
    const size_t before = line.size();
    skipBlanks();
    // Without a blank between pairs the size is unchanged: "1->42->7" reads 42 and then fails at
    // "->7".
    if (!line.empty() && line.size() == before) return false;
  }
  return !images.empty();
}

std::string SubstitutionMismatch(const TreeTag& pattern, const TreeTag& host,
                                 const std::vector<int32_t>& images) {
  const int32_t k = pattern.vertexCount, n = host.vertexCount;
  // Must come first, as the loops below index images by pattern vertex up to k.
  if (static_cast<int64_t>(images.size()) != k) {
    return "the line maps " + std::to_string(images.size()) + " vertices, the pattern " + pattern.name +
           " has " + std::to_string(k);
  }
  // Indexed by host vertex 1..n, with 0 for one not yet used; it names the earlier vertex when two
  // collide.
  std::vector<int32_t> patternOf(static_cast<size_t>(std::max(0, n)) + 1, 0);
  for (int32_t v = 1; v <= k; ++v) {
    const int32_t h = images[v - 1];
    // Has to precede the lookup in patternOf, which has no element for a number outside 0..n.
    if (h < 1 || h > n) {
      return "vertex " + std::to_string(v) + " goes to " + std::to_string(h) + ", but the host " + host.name +
             " has " + std::to_string(n) + " vertices";
    }
    if (patternOf[h] != 0) {
      return "vertices " + std::to_string(patternOf[h]) + " and " + std::to_string(v) + " both go to " +
             std::to_string(h);
    }
    patternOf[h] = v;
  }
  for (int32_t a = 1; a <= k; ++a) {
    for (int32_t i = pattern.offsets[a - 1]; i < pattern.offsets[a]; ++i) {
      const int32_t b = pattern.neighbours[i];
      // b > a takes an edge listed at both ends once. Only pattern edges are tested, so extra host
      // edges between the images are no mismatch.
      if (b > a && IsAdjacent(host, images[a - 1], images[b - 1]) == 0) {
        return "the edge " + std::to_string(a) + "-" + std::to_string(b) + " goes to " +
               std::to_string(images[a - 1]) + "-" + std::to_string(images[b - 1]) +
               ", which is no edge of the host";
      }
    }
  }
  return {};
}
