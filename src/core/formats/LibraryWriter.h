#pragma once
// Streams a graph library (.drg) of any length: the count line, the graph records and the `*`
// separators, CRLF line ends. The count is not known in advance, so the first line is reserved
// as blanks; each time the buffer goes to the file the count of the graphs written so far goes
// there too, so a run that is cut short (killed, a full disk) leaves a library that reads as the
// complete graphs it holds.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LibraryWriter {
 public:
  LibraryWriter() = default;
  LibraryWriter(const LibraryWriter&) = delete;
  LibraryWriter& operator=(const LibraryWriter&) = delete;
  ~LibraryWriter();

  // Creates or empties the file. False when it cannot be written.
  bool Open(const std::string& path);
  // Writes into the empty file open for writing at fd, which the writer then owns.
  void Adopt(int fd);

  // Appends one tree given by its parents: parents[v] for v = 1..n (parents[0] unused), the root
  // having parent 0. Each list holds the parent first, then the children in increasing order, so a
  // tree numbered in preorder gets ascending lists. nameLine is the name and an optional description.
  // False when the library already holds the most graphs a reader accepts, or once a write to
  // the file has failed (Failed()); nothing more is written then.
  bool WriteTree(std::string_view nameLine, const int32_t* parents, int32_t n);
  // Appends one graph given by its lists: the neighbours of v are
  // neighbours[offsets[v-1] .. offsets[v]-1], offsets having n+1 entries.
  bool WriteGraph(std::string_view nameLine, int32_t n, const int32_t* offsets, const int32_t* neighbours);

  // Flushes, writes the count and closes. False when any write failed.
  bool Close();

  int64_t GraphCount() const { return count_; }
  bool Failed() const { return failed_; }

 private:
  char* BeginGraph(std::string_view nameLine, int32_t n, int64_t entries);
  void EndGraph(const char* end);
  void Reserve(size_t bytes);
  void Flush();
  void WriteCount();

  int fd_ = -1;
  bool failed_ = false;
  int64_t count_ = 0;
  std::chrono::steady_clock::time_point lastFlush_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  std::vector<int32_t> firstChild_;   // scratch for WriteTree
  std::vector<int32_t> nextSibling_;  // scratch for WriteTree
};
