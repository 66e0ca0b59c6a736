#pragma once
// Whole reads and writes on a file descriptor: the system calls may do part of the work or be
// interrupted by a signal, so each is repeated until it is done, the file ends or it fails.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

// Writes all of text at fd; false on a failed write.
bool WriteAll(int fd, std::string_view text);

// A buffer to read blocks of a file into: the kernel copies into a buffer aligned to less than 32
// bytes several times slower, so it is aligned to 64.
class ReadBlock {
 public:
  void Allocate(std::size_t size) {
    data_.reset(new (kAlignment) char[size]);
    size_ = size;
  }
  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  char operator[](std::size_t i) const { return data_[i]; }

 private:
  static constexpr std::align_val_t kAlignment{64};
  struct Free {
    void operator()(char* p) const { ::operator delete[](p, kAlignment); }
  };
  std::unique_ptr<char[], Free> data_;
  std::size_t size_ = 0;
};

// Reads up to size bytes at offset into into and returns how many it got: fewer only at the end
// of the file or on a read error, which ends the data as the end of the file does.
std::size_t ReadAt(int fd, int64_t offset, char* into, std::size_t size);
