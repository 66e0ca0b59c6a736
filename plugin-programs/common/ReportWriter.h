#pragma once
// Buffered writing of a plug-in's report: the file is replaced, lines end in CR LF.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class ReportWriter {
 public:
  ReportWriter() = default;
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  ~ReportWriter();

  // Creates or empties the file; false (with error set) when it cannot be written.
  bool Open(const std::string& path);
  void Put(std::string_view text) {
    if (buffer_.size() - used_ < text.size()) Flush(text.size());
    text.copy(buffer_.data() + used_, text.size());
    used_ += text.size();
  }
  void PutNumber(int64_t value);
  // Room for up to size bytes at the end of the text; Advance(n) keeps the first n written there.
  char* Room(size_t size) {
    if (buffer_.size() - used_ < size) Flush(size);
    return buffer_.data() + used_;
  }
  void Advance(size_t written) { used_ += written; }
  void EndLine() { Put("\r\n"); }
  void Line(std::string_view text) {
    Put(text);
    EndLine();
  }
  // Flushes and closes; false (with error set) when any write failed.
  bool Close();
  const std::string& Error() const { return error_; }

 private:
  void Flush(size_t room);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;
  std::vector<char> buffer_ = std::vector<char>(1 << 18);
  size_t used_ = 0;
  bool failed_ = false;
};

// Writes a report that is the single line text (for failures); false when even that fails.
bool WriteOneLineReport(const std::string& path, std::string_view text);
