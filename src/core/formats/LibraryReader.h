#pragma once
// A buffered reader of library files: the file is read in 128 KiB blocks and positions
// are byte offsets from the file's start. Words and decimal integers are read as a text
// stream reads them; a failed read is sticky, as a stream's fail state is, so every
// reading loop ends at the first malformed number or at the end of data.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "formats/Descriptors.h"

class LibraryReader {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 17;

  LibraryReader() = default;
  LibraryReader(const LibraryReader&) = delete;
  LibraryReader& operator=(const LibraryReader&) = delete;
  ~LibraryReader();

  // Opens an existing regular file; false when it cannot be opened.
  bool Open(const std::string& path);
  // Moves to a position in 0..Size() and clears a failed read; false, and failed, elsewhere.
  bool Seek(int64_t position);
  int64_t Position() const { return blockStart_ + static_cast<int64_t>(next_); }
  int64_t Size() const { return size_; }
  bool Failed() const { return failed_; }

  // Skips white space, then reads an optional sign and decimal digits. Fails at the end
  // of data, when no digit follows, and for a number outside the 32-bit range.
  bool ReadInt(int32_t& value) {
    // Most numbers lie inside the block with a character after them: read them in place.
    if (!failed_ && next_ < end_) {
      const char* p = block_.data() + next_;
      const char* const end = block_.data() + end_;
      while (p < end && IsSpace(*p)) ++p;
      const char* digits = p < end && (*p == '-' || *p == '+') ? p + 1 : p;
      const char* q = digits;
      int64_t magnitude = 0;
      while (q < end && q - digits < 10 && IsDigit(*q)) magnitude = magnitude * 10 + (*q++ - '0');
      if (q > digits && q < end && !IsDigit(*q)) {
        next_ = static_cast<std::size_t>(q - block_.data());
        if (*p == '-') magnitude = -magnitude;
        if (magnitude < INT32_MIN || magnitude > INT32_MAX) return Fail();
        value = static_cast<int32_t>(magnitude);
        return true;
      }
    }
    return ReadIntAcrossBlocks(value);
  }
  // Skips white space, then an optional sign and decimal digits of any number; fails as
  // ReadInt does, except that no number is too large.
  bool SkipInt() {
    // A number that ends inside the block is skipped in place.
    if (!failed_ && next_ < end_) {
      const char* p = block_.data() + next_;
      const char* const end = block_.data() + end_;
      while (p < end && IsSpace(*p)) ++p;
      const char* const digits = p < end && (*p == '-' || *p == '+') ? p + 1 : p;
      const char* q = digits;
      while (q < end && IsDigit(*q)) ++q;
      if (q > digits && q < end) {
        next_ = static_cast<std::size_t>(q - block_.data());
        return true;
      }
    }
    return SkipIntAcrossBlocks();
  }
  // Skips white space, then reads one word up to the next white space, of which the first
  // maxLength characters are kept. Fails at the end of data.
  bool ReadWord(std::string& word, std::size_t maxLength) {
    // A word that ends inside the block is taken in one piece.
    if (!failed_ && next_ < end_) {
      const char* p = block_.data() + next_;
      const char* const end = block_.data() + end_;
      while (p < end && IsSpace(*p)) ++p;
      const char* const start = p;
      while (p < end && !IsSpace(*p)) ++p;
      if (p < end) {
        word.assign(start, std::min(static_cast<std::size_t>(p - start), maxLength));
        next_ = static_cast<std::size_t>(p - block_.data());
        return true;
      }
    }
    return ReadWordAcrossBlocks(word, maxLength);
  }
  // Reads the rest of the line, without its line feed and a carriage return before it,
  // and moves past the line feed. Fails at the end of data.
  bool ReadLine(std::string& line);
  // Skips characters up to and including the next c; fails at the end of data.
  bool SkipPast(char c) {
    if (!failed_ && next_ < end_) {
      const void* found = std::memchr(block_.data() + next_, c, end_ - next_);
      if (found) {
        next_ = static_cast<std::size_t>(static_cast<const char*>(found) - block_.data()) + 1;
        return true;
      }
    }
    return SkipPastAcrossBlocks(c);
  }
  // Skips the rest of the line, its line feed included.
  void SkipLine() { SkipPast('\n'); }

 private:
  static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  bool ReadIntAcrossBlocks(int32_t& value);
  bool SkipIntAcrossBlocks();
  bool ReadWordAcrossBlocks(std::string& word, std::size_t maxLength);
  bool SkipPastAcrossBlocks(char c);
  // True when a character is available at next_, reading the next block if needed.
  bool Available() { return next_ < end_ || Refill(); }
  bool Refill();
  bool SkipSpace();
  bool Fail();

  int fd_ = -1;
  int64_t size_ = 0;
  int64_t blockStart_ = 0;  // file position of block_[0]
  ReadBlock block_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool failed_ = false;
};
