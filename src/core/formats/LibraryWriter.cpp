#include "formats/LibraryWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>

#include "formats/Descriptors.h"

namespace {

// Small enough to stay in the cache between the formatting and the copy into the file.
constexpr size_t kBufferSize = 1 << 18;
// Blanks reserved for the count: room for any 64-bit count.
constexpr size_t kCountWidth = 20;
// The most graphs a library index holds.
constexpr int64_t kMaxGraphs = std::numeric_limits<int32_t>::max();
// How often the buffer goes to the file at the latest, and how many graphs between looks at
// the clock.
constexpr auto kFlushInterval = std::chrono::seconds(1);
constexpr int64_t kGraphsPerClockRead = 1024;
// A number, its blank or line end: the most bytes one list entry takes.
constexpr size_t kEntryBytes = 12;

// "00" .. "99", for two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// "k " for the small numbers, padded to eight bytes so that one fixed copy writes any of them.
struct EntryTable {
  static constexpr uint32_t kSize = 10000;
  char text[kSize][8];
  uint8_t length[kSize];
  EntryTable() {
    for (uint32_t k = 0; k < kSize; ++k) {
      std::string s = std::to_string(k) + ' ';
      std::memset(text[k], ' ', 8);
      std::memcpy(text[k], s.data(), s.size());
      length[k] = static_cast<uint8_t>(s.size());
    }
  }
};
const EntryTable kEntries;

}  // namespace

LibraryWriter::~LibraryWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool LibraryWriter::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  Adopt(fd);
  return true;
}

void LibraryWriter::Adopt(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  buffer_.resize(kBufferSize);
  count_ = 0;
  failed_ = false;
  std::string reserved = "0" + std::string(kCountWidth - 1, ' ') + "\r\n";
  std::memcpy(buffer_.data(), reserved.data(), reserved.size());
  used_ = reserved.size();
  lastFlush_ = std::chrono::steady_clock::now();
}

// The buffer holds whole graphs only (each is reserved whole before it is written), so once it
// is in the file every graph counted so far is complete there.
void LibraryWriter::Flush() {
  if (!failed_ && !WriteAll(fd_, {buffer_.data(), used_})) failed_ = true;
  used_ = 0;
  if (count_ > 0) WriteCount();
  lastFlush_ = std::chrono::steady_clock::now();
}

// The count over the reserved blanks of the first line; it only grows, so it never leaves a
// digit of an earlier count behind.
void LibraryWriter::WriteCount() {
  const std::string count = std::to_string(count_);
  if (!failed_ && ::pwrite(fd_, count.data(), count.size(), 0) != static_cast<ssize_t>(count.size()))
    failed_ = true;
}

void LibraryWriter::Reserve(size_t bytes) {
  if (buffer_.size() - used_ < bytes) Flush();
  if (buffer_.size() < bytes) buffer_.resize(bytes);
}

namespace {

char* PutNumber(char* out, uint32_t value) {
  char digits[10];
  char* end = digits + sizeof digits;
  char* p = end;
  while (value >= 100) {
    uint32_t pair = value % 100;
    value /= 100;
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * pair, 2);
  }
  if (value >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * value, 2);
  } else {
    *--p = static_cast<char>('0' + value);
  }
  std::memcpy(out, p, static_cast<size_t>(end - p));
  return out + (end - p);
}

// The number and a blank.
char* PutEntry(char* out, uint32_t value) {
  if (value < EntryTable::kSize) {
    std::memcpy(out, kEntries.text[value], 8);
    return out + kEntries.length[value];
  }
  out = PutNumber(out, value);
  *out++ = ' ';
  return out;
}

char* PutText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* EndList(char* out) { return PutText(out, "0\r\n"); }

}  // namespace

// Reserves room for the whole graph (so the lists are written with a plain cursor) and writes
// the separator, the name line and the vertex count.
char* LibraryWriter::BeginGraph(std::string_view nameLine, int32_t n, int64_t entries) {
  Reserve(nameLine.size() + 4 * kEntryBytes + static_cast<size_t>(entries + n) * kEntryBytes);
  char* out = buffer_.data() + used_;
  if (count_ > 0) {
    // The separator's integer is the number of the graph it introduces.
    *out++ = '*';
    out = PutNumber(out, static_cast<uint32_t>(count_ + 1));
    out = PutText(out, "\r\n");
  }
  out = PutText(out, nameLine);
  out = PutText(out, "\r\n");
  out = PutNumber(out, static_cast<uint32_t>(n));
  out = PutText(out, "\r\n");
  ++count_;
  return out;
}

void LibraryWriter::EndGraph(const char* out) {
  used_ = static_cast<size_t>(out - buffer_.data());
  // A slow run (a tight filter) fills the buffer rarely; its graphs still reach the file every
  // second or so. The clock is read once per many graphs, so a fast run does not pay for it.
  if (count_ % kGraphsPerClockRead == 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFlush_ >= kFlushInterval) Flush();
  }
}

bool LibraryWriter::WriteGraph(std::string_view nameLine, int32_t n, const int32_t* offsets,
                               const int32_t* neighbours) {
  if (count_ >= kMaxGraphs || failed_) return false;
  char* out = BeginGraph(nameLine, n, offsets[n]);
  for (int32_t v = 1; v <= n; ++v) {
    for (int32_t i = offsets[v - 1]; i < offsets[v]; ++i)
      out = PutEntry(out, static_cast<uint32_t>(neighbours[i]));
    out = EndList(out);
  }
  EndGraph(out);
  return true;
}

bool LibraryWriter::WriteTree(std::string_view nameLine, const int32_t* parents, int32_t n) {
  if (count_ >= kMaxGraphs || failed_) return false;
  // Children lists, each in increasing order, linked through nextSibling_.
  firstChild_.assign(static_cast<size_t>(n) + 1, 0);
  nextSibling_.resize(static_cast<size_t>(n) + 1);
  int32_t* firstChild = firstChild_.data();
  int32_t* nextSibling = nextSibling_.data();
  for (int32_t u = n; u >= 1; --u) {
    if (parents[u] == 0) continue;
    nextSibling[u] = firstChild[parents[u]];
    firstChild[parents[u]] = u;
  }
  char* out = BeginGraph(nameLine, n, 2 * static_cast<int64_t>(n));
  for (int32_t v = 1; v <= n; ++v) {
    if (parents[v] != 0) out = PutEntry(out, static_cast<uint32_t>(parents[v]));
    for (int32_t c = firstChild[v]; c != 0; c = nextSibling[c]) out = PutEntry(out, static_cast<uint32_t>(c));
    out = EndList(out);
  }
  EndGraph(out);
  return true;
}

bool LibraryWriter::Close() {
  if (fd_ < 0) return false;
  Flush();
  // A library without graphs keeps the reserved "0".
  if (::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  return !failed_;
}
