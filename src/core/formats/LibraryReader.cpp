/*
 * Moves a window of one block over a file and scans text in it. The block starts at file offset
 * blockStart_, holds end_ bytes and is read up to next_, so blockStart_ + next_ is the current
 * position. The inline readers in the header finish what lies inside the block; the AcrossBlocks
 * versions here take what touches its end. A failure sets failed_, which makes later reads fail
 * until Seek clears it, and Open must succeed before anything can be read.
 */
#include "formats/LibraryReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

LibraryReader::~LibraryReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LibraryReader::Open(const std::string& path) {
  // Non-blocking, so that a FIFO named as a library cannot hang the open.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return false;
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    // Keeps the destructor from closing the same descriptor number a second time.
    fd_ = -1;
    return false;
  }
  size_ = info.st_size;
  // A small file needs no more than its own size; at least one byte, so that reads near
  // the end see the end of data.
  block_.Allocate(static_cast<std::size_t>(std::clamp<int64_t>(size_, 1, static_cast<int64_t>(kBlockSize))));
  return Seek(0);
}

bool LibraryReader::Seek(int64_t position) {
  if (fd_ < 0 || position < 0 || position > size_) return Fail();
  failed_ = false;
  // A position inside the block in memory needs no new read.
  if (position >= blockStart_ && position < blockStart_ + static_cast<int64_t>(end_)) {
    next_ = static_cast<std::size_t>(position - blockStart_);
    return true;
  }
  // With end_ at 0 the block counts as empty, so the next Available() calls Refill, which adds 0
  // to blockStart_ and reads from exactly this position.
  blockStart_ = position;
  next_ = 0;
  end_ = 0;
  return true;
}

// Steps over the bytes just used before reading. At the end of data end_ becomes 0, so further
// calls stay at the same offset and return false again.
bool LibraryReader::Refill() {
  blockStart_ += static_cast<int64_t>(end_);
  next_ = 0;
  end_ = ReadAt(fd_, blockStart_, block_.data(), block_.size());
  return end_ > 0;
}

bool LibraryReader::Fail() {
  failed_ = true;
  return false;
}

// Each scan below runs over the characters in the block and reads the next block only
// when it reaches the block's end.

bool LibraryReader::SkipSpace() {
  while (Available()) {
    const char* p = block_.data() + next_;
    const char* const end = block_.data() + end_;
    while (p < end && IsSpace(*p)) ++p;
    next_ = static_cast<std::size_t>(p - block_.data());
    if (p < end) return true;
  }
  return false;
}

bool LibraryReader::ReadIntAcrossBlocks(int32_t& value) {
  if (failed_ || !SkipSpace()) return Fail();
  // Copied, because a refill during the digits overwrites the block the sign came from.
  const char sign = block_[next_];
  if (sign == '-' || sign == '+') ++next_;
  // One more than the largest int32_t, so that -2147483648 gets through the digit loop; the check
  // after the sign is applied turns away +2147483648. Stopping here also keeps magnitude far from
  // overflowing.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  bool digits = false;
  while (Available()) {
    const char* p = block_.data() + next_;
    const char* const end = block_.data() + end_;
    for (; p < end && IsDigit(*p); ++p) {
      magnitude = magnitude * 10 + (*p - '0');
      if (magnitude > kLimit) return Fail();
      digits = true;
    }
    next_ = static_cast<std::size_t>(p - block_.data());
    // A stop before the block's end means a character that is no digit ended the number. Otherwise
    // the number may go on: "12" at the end of one block and "34" at the start of the next give
    // 1234.
    if (p < end) break;
  }
  if (!digits) return Fail();
  if (sign == '-') magnitude = -magnitude;
  if (magnitude > std::numeric_limits<int32_t>::max()) return Fail();
  value = static_cast<int32_t>(magnitude);
  return true;
}

bool LibraryReader::SkipIntAcrossBlocks() {
  if (failed_ || !SkipSpace()) return Fail();
  if (block_[next_] == '-' || block_[next_] == '+') ++next_;
  bool digits = false;
  while (Available()) {
    const char* p = block_.data() + next_;
    const char* const end = block_.data() + end_;
    const char* const start = p;
    while (p < end && IsDigit(*p)) ++p;
    // Gathered over all blocks, since a number whose last digit ends a block finds no digit in the
    // following one.
    digits |= p > start;
    next_ = static_cast<std::size_t>(p - block_.data());
    if (p < end) break;
  }
  return digits || Fail();
}

bool LibraryReader::ReadWordAcrossBlocks(std::string& word, std::size_t maxLength) {
  word.clear();
  if (failed_ || !SkipSpace()) return Fail();
  while (Available()) {
    const char* const start = block_.data() + next_;
    const char* const end = block_.data() + end_;
    const char* p = start;
    while (p < end && !IsSpace(*p)) ++p;
    // The word never grows past maxLength, so the subtraction cannot wrap. With maxLength 39, a
    // word split 30 and 20 keeps 30 and then 9 characters; the other 11 are still passed over.
    word.append(start, std::min(static_cast<std::size_t>(p - start), maxLength - word.size()));
    next_ = static_cast<std::size_t>(p - block_.data());
    if (p < end) break;
  }
  return true;
}

bool LibraryReader::SkipPastAcrossBlocks(char c) {
  if (failed_) return false;
  while (Available()) {
    const char* start = block_.data() + next_;
    const void* found = std::memchr(start, c, end_ - next_);
    if (found) {
      next_ += static_cast<std::size_t>(static_cast<const char*>(found) - start) + 1;
      return true;
    }
    next_ = end_;
  }
  return Fail();
}

bool LibraryReader::ReadLine(std::string& line) {
  line.clear();
  if (failed_ || !Available()) return Fail();
  while (Available()) {
    const char* const start = block_.data() + next_;
    const void* found = std::memchr(start, '\n', end_ - next_);
    const char* const stop = found ? static_cast<const char*>(found) : block_.data() + end_;
    line.append(start, static_cast<std::size_t>(stop - start));
    next_ = static_cast<std::size_t>(stop - block_.data());
    if (found) {
      ++next_;
      break;
    }
  }
  // Done after the loop, so a carriage return that ends one block is removed even when its line
  // feed starts the next. A last line without a line feed is returned as well.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
