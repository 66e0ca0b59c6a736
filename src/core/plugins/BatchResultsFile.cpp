/*
 * Follows a growing tab-separated file across calls. ReadNew resumes at the byte offset it kept,
 * adds the new bytes to the unfinished tail of the call before and cuts the whole lines out of
 * that buffer; the first becomes the header, later ones become rows or count as malformed.
 * FirstCellNumber works on the cells such a row carries.
 */
#include "plugins/BatchResultsFile.h"

#include <algorithm>
#include <charconv>

#include "text/Text.h"

bool FirstCellNumber(const std::string& cells, double& value) {
  const std::string first = cells.substr(0, cells.find('\t'));
  const std::optional<uint64_t> whole = ParseInteger<uint64_t>(first);
  if (whole) {
    value = static_cast<double>(*whole);
    return true;
  }
  // Text that is no unsigned integer, such as -3 or 2.5, is tried as a floating-point number that
  // must use up the cell; 5x returns false although value then holds 5.
  const char* end = first.data() + first.size();
  const auto [ptr, ec] = std::from_chars(first.data(), end, value);
  return !first.empty() && ec == std::errc() && ptr == end;
}

size_t BatchResultsFile::ReadNew(std::vector<BatchResultRow>& rows, int32_t limit, int64_t maxBytes) {
  more_ = false;
  if (!in_.is_open()) {
    in_.open(path_, std::ios::binary);
    if (!in_.is_open()) return 0;
  }
  // A call that ran to the end of the file left the stream's end and fail flags set, and without
  // clearing them no later read would succeed.
  in_.clear();
  in_.seekg(offset_);
  char buffer[65536];
  size_t appended = 0;
  for (int64_t taken = 0;;) {
    if (taken >= maxBytes) {
      more_ = true;
      break;
    }
    in_.read(buffer, static_cast<std::streamsize>(std::min<int64_t>(sizeof buffer, maxBytes - taken)));
    const std::streamsize got = in_.gcount();
    if (got <= 0) break;
    offset_ += got;
    taken += got;
    partial_.append(buffer, static_cast<size_t>(got));
  }
  size_t start = 0;
  for (size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = partial_.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!headerRead_) {
      headerRead_ = true;
      for (size_t from = 0;;) {
        const size_t tab = line.find('\t', from);
        // After the last tab, npos - from exceeds what is left, so substr takes the rest.
        header_.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
      }
      continue;
    }
    const size_t tab = line.find('\t');
    const std::optional<int32_t> number = ParseInteger<int32_t>(line.substr(0, tab));
    if (tab == std::string::npos || !number || *number < 1 || *number > limit) {
      ++malformed_;
      continue;
    }
    rows.push_back({*number, line.substr(tab + 1)});
    ++appended;
  }
  // An unfinished last line stays for the next call.
  partial_.erase(0, start);
  return appended;
}
