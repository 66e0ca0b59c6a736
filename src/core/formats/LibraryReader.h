#pragma once
// A buffered reader of library files: the file is read in 1 MiB blocks and positions
// are byte offsets from the file's start. Words and decimal integers are read as a text
// stream reads them; a failed read is sticky, as a stream's fail state is, so every
// reading loop ends at the first malformed number or at the end of data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LibraryReader {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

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
  bool ReadInt(int32_t& value);
  // Skips white space, then an optional sign and decimal digits of any number; fails as
  // ReadInt does, except that no number is too large.
  bool SkipInt();
  // Skips white space, then reads one word up to the next white space, of which the first
  // maxLength characters are kept. Fails at the end of data.
  bool ReadWord(std::string& word, std::size_t maxLength);
  // Skips characters up to and including the next c; fails at the end of data.
  bool SkipPast(char c);
  // Skips the rest of the line, its line feed included.
  void SkipLine() { SkipPast('\n'); }

 private:
  // True when a character is available at next_, reading the next block if needed.
  bool Available() { return next_ < end_ || Refill(); }
  bool Refill();
  bool SkipSpace();
  bool Fail();

  int fd_ = -1;
  int64_t size_ = 0;
  int64_t blockStart_ = 0;  // file position of block_[0]
  std::vector<char> block_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool failed_ = false;
};
