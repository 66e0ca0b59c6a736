/*
 * Gathers report text in memory and passes it to the C stream in blocks. Put and Room in the
 * header call Flush when free space runs out. A short write only sets failed_, and Close turns
 * that into the error text and the result.
 */
#include "ReportWriter.h"

#include <cerrno>
#include <charconv>
#include <cstring>

ReportWriter::~ReportWriter() {
  if (file_) std::fclose(file_);
}

bool ReportWriter::Open(const std::string& path) {
  path_ = path;
  // Cleared so that a code left by an earlier call is not printed as the reason.
  errno = 0;
  file_ = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = (path.empty() ? std::string("no report file was given") : path + ": cannot be written") +
             (errno && !path.empty() ? std::string(" (") + std::strerror(errno) + ")" : std::string());
    return false;
  }
  return true;
}

void ReportWriter::PutNumber(int64_t value) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Put(std::string_view(digits, end - digits));
}

void ReportWriter::Flush(size_t room) {
  if (file_ && used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) failed_ = true;
  used_ = 0;
  // One piece may exceed the buffer: 300000 bytes grow the initial 262144.
  if (buffer_.size() < room) buffer_.resize(room);
}

bool ReportWriter::Close() {
  if (!file_) return false;
  Flush(0);
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) error_ = path_ + ": write error";
  return !failed_;
}

bool WriteOneLineReport(const std::string& path, std::string_view text) {
  ReportWriter out;
  if (!out.Open(path)) return false;
  out.Line(text);
  return out.Close();
}
