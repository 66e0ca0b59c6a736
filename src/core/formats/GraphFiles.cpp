#include "formats/GraphFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "formats/Descriptors.h"
#include "formats/LibraryFile.h"
#include "formats/LibraryReader.h"
#include "formats/NautyLibrary.h"

namespace {

bool ReadNautyFile(const std::string& path, const GraphSink& sink, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  TreeTag g;
  int64_t count = 0;
  for (int64_t lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!DecodeNautyLine(line, g, error)) {
      error = path + " line " + std::to_string(lineNumber) + ": " + error;
      return false;
    }
    g.name = NautyGraphName(++count);
    if (!sink(g, EdgeOrder::ByLargerEnd, error)) return false;
  }
  return true;
}

bool ReadEdgeListFile(const std::string& path, const GraphSink& sink, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  EdgeListReader reader{in};
  TreeTag g;
  int64_t count = 0;
  for (;;) {
    switch (ReadEdgeListGraph(reader, g, error)) {
      case ReadOutcome::End:
        return true;
      case ReadOutcome::Error:
        error = path + " " + error;
        return false;
      case ReadOutcome::Graph:
        g.name = NautyGraphName(++count);
        if (!sink(g, reader.Edges(), error)) return false;
    }
  }
}

// A library read front to back, record by record, as its index and LoadGraph read it. A record
// that lies wholly in the block in memory and holds only plain numbers (digits without a sign,
// at most nine) is parsed there; any other goes through the index's and the loader's own reads.
class LibraryScan {
 public:
  ~LibraryScan() {
    if (fd_ >= 0) ::close(fd_);
  }
  // False when the file cannot be read.
  bool Open(const std::string& path) {
    if (!in_.Open(path) || !heads_.Open(path)) return false;
    if (!heads_.ReadInt(stated_) || stated_ < 0) stated_ = 0;
    next_ = heads_.Position();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // No larger than the file; one byte more for the end mark.
    blockSize_ = static_cast<std::size_t>(std::clamp<int64_t>(heads_.Size(), 1, kBlock));
    block_.Allocate(blockSize_ + 1);
    entries_.resize(blockSize_ / 2 + 2);
    ends_.resize(blockSize_ / 2 + 2);
    return fd_ >= 0;
  }
  // The next record into g (name and lists; no other field is read), and the vertex count its
  // head states (0 when negative or unreadable); false after the last.
  bool Next(TreeTag& g, int32_t& stated) {
    if (read_ >= stated_ || next_ < 0) return false;
    const bool more = read_ + 1 < stated_;
    int64_t after = -1;
    if (!Parse(g, stated, more, after) && !Read(g, stated, more, after)) return false;
    ++read_;
    next_ = after;
    return true;
  }

 private:
  static constexpr int64_t kBlock = int64_t{1} << 20;
  static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  // The first c in [p, end), or null. It is mostly a few bytes on: those are looked at first.
  static const char* Find(const char* p, const char* end, char c) {
    for (const char* const near = std::min(end, p + 8); p < near; ++p) {
      if (*p == c) return p;
    }
    return p < end ? static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p))) : nullptr;
  }

  // The block from position at on; false when nothing can be read there.
  bool Fill(int64_t at) {
    start_ = at;
    length_ = ReadAt(fd_, start_, block_.data(), blockSize_);
    atEnd_ = start_ + static_cast<int64_t>(length_) >= heads_.Size();
    block_.data()[length_] = '\0';
    return length_ > 0;
  }

  // The record at next_ parsed in the block, read again from there when the block ends
  // inside it; false when it holds anything else or is larger than a block.
  bool Parse(TreeTag& g, int32_t& stated, bool more, int64_t& after) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if ((next_ < start_ || next_ >= start_ + static_cast<int64_t>(length_)) && !Fill(next_)) return false;
      switch (ParseInBlock(g, stated, more, after)) {
        case Parsed::Whole:
          return true;
        case Parsed::Other:
          return false;
        case Parsed::BlockEnds:
          if (atEnd_ || start_ == next_ || !Fill(next_)) return false;
      }
    }
    return false;
  }

  enum class Parsed { Whole, Other, BlockEnds };
  Parsed ParseInBlock(TreeTag& g, int32_t& stated, bool more, int64_t& after) {
    const char* p = block_.data() + (next_ - start_);
    const char* const end = block_.data() + length_;
    // A number of at most nine digits, with a character after it in the block.
    int32_t value = 0;
    // The block ends in a byte that is neither space nor digit, so these loops stop there.
    auto number = [&]() -> Parsed {
      while (IsSpace(*p)) ++p;
      const char* const digits = p;
      uint32_t v = 0;
      while (IsDigit(*p)) v = v * 10 + static_cast<uint32_t>(*p++ - '0');
      if (p == end) return Parsed::BlockEnds;
      if (p == digits || p - digits > 9) return Parsed::Other;
      value = static_cast<int32_t>(v);
      return Parsed::Whole;
    };
    while (p < end && IsSpace(*p)) ++p;
    const char* const name = p;
    while (p < end && !IsSpace(*p)) ++p;
    if (p == end) return Parsed::BlockEnds;
    const char* const nameEnd = p;
    p = Find(p, end, '\n');
    if (!p) return Parsed::BlockEnds;
    ++p;
    if (const Parsed got = number(); got != Parsed::Whole) return got;
    const int32_t n = value;
    g.name.assign(name, std::min<std::size_t>(static_cast<std::size_t>(nameEnd - name), kMaxNameLength));
    g.vertexCount = 0;
    g.offsets.clear();
    g.neighbours.clear();
    g.vertices.clear();
    if (n > 0) {
      // Each list takes two bytes at least: lists that cannot all be in the block are not.
      if (n > (end - p) / 2 + 1) return Parsed::BlockEnds;
      // Into scratch as large as a block's numbers can be many, with few branches: an entry
      // is stored before it is known to be kept, and the current list's end is written each time.
      int32_t* const entries = entries_.data();
      int32_t* const ends = ends_.data();
      ends[0] = 0;
      int32_t kept = 0, lists = 0;
      while (lists < n) {
        while (IsSpace(*p)) ++p;
        const uint32_t first = static_cast<uint32_t>(static_cast<unsigned char>(p[0])) - '0';
        if (first > 9) return p >= end ? Parsed::BlockEnds : Parsed::Other;
        uint32_t v = first;
        const char* q = p + 1;
        while (IsDigit(*q)) v = v * 10 + static_cast<uint32_t>(*q++ - '0');
        if (q >= end) return Parsed::BlockEnds;
        if (q - p > 9) return Parsed::Other;
        p = q;
        entries[kept] = static_cast<int32_t>(v);
        kept += v != 0 && v <= static_cast<uint32_t>(n);
        ends[lists + 1] = kept;
        lists += v == 0;
      }
      g.offsets.assign(ends, ends + n + 1);
      g.neighbours.assign(entries, entries + kept);
      g.vertexCount = n;
    }
    stated = n;
    after = -1;
    if (!more) return Parsed::Whole;
    // The next record starts after the next '*' and the number after it; none, and the
    // index ends here.
    const char* star = Find(p, end, '*');
    if (!star) return atEnd_ ? Parsed::Whole : Parsed::BlockEnds;
    p = star + 1;
    while (p < end && IsSpace(*p)) ++p;
    if (p < end && (*p == '-' || *p == '+')) ++p;
    const char* const digits = p;
    while (p < end && IsDigit(*p)) ++p;
    if (p == end) return Parsed::BlockEnds;
    if (p > digits) after = start_ + (p - block_.data());
    return Parsed::Whole;
  }

  // The record at next_ as the index and the loader read it; false when no record is there.
  bool Read(TreeTag& g, int32_t& stated, bool more, int64_t& after) {
    std::string name;
    if (!heads_.Seek(next_) || !heads_.ReadWord(name, kMaxNameLength)) return false;
    heads_.SkipLine();
    int32_t size = 0;
    stated = heads_.ReadInt(size) && size > 0 ? size : 0;
    after = more && SkipToNextGraph(heads_) ? heads_.Position() : -1;
    LoadGraph(in_, next_, g);
    return true;
  }

  LibraryReader in_, heads_;
  int fd_ = -1;
  std::size_t blockSize_ = 0;
  ReadBlock block_;
  std::vector<int32_t> entries_, ends_;  // a record's lists while they are parsed
  int64_t start_ = 0;                    // file position of block_[0]
  std::size_t length_ = 0;               // bytes held
  bool atEnd_ = false;                   // the block reaches the end of the file
  int32_t stated_ = 0, read_ = 0;
  int64_t next_ = 0;  // where the next record starts; -1 after the last
};

bool ReadLibrary(const std::string& path, const GraphSink& sink, std::string& error) {
  int64_t stated = 0;
  if (!(std::ifstream(path, std::ios::binary) >> stated) || stated < 0) {
    error = path + ": does not start with a graph count";
    return false;
  }
  // A library that holds fewer graphs than it states is refused as such, whatever else is
  // wrong in it; the graphs are counted again only when something is.
  auto refuse = [&](int64_t held) {
    error = path + ": states " + std::to_string(stated) + " graphs but holds " + std::to_string(held);
  };
  auto heldTooFew = [&] {
    LibraryIndexReader index;
    int64_t held = 0;
    if (index.Open(path)) {
      while (index.Next()) ++held;
    }
    if (held >= stated) return false;
    refuse(held);
    return true;
  };
  LibraryScan scan;
  if (!scan.Open(path)) {
    if (!heldTooFew()) error = path + ": cannot be read";
    return false;
  }
  TreeTag tree;
  int32_t size = 0;
  int64_t k = 0;
  while (scan.Next(tree, size)) {
    ++k;
    if (tree.vertexCount != size) {
      error = "states " + std::to_string(size) + " vertices but holds " + std::to_string(tree.vertexCount) +
              " complete adjacency lists";
    }
    if (!error.empty() || !CheckSymmetricLists(tree, error)) {
      if (!heldTooFew()) error = path + " graph " + std::to_string(k) + " (" + tree.name + "): " + error;
      return false;
    }
    if (!sink(tree, EdgeOrder::BySmallerEnd, error)) {
      heldTooFew();
      return false;
    }
  }
  if (k < stated) refuse(k);
  return k >= stated;
}

}  // namespace

bool ReadGraphFile(const std::string& path, GraphFormat format, const GraphSink& sink, std::string& error) {
  switch (format) {
    case GraphFormat::Library:
      return ReadLibrary(path, sink, error);
    case GraphFormat::EdgeList:
      return ReadEdgeListFile(path, sink, error);
    case GraphFormat::Graph6:
    case GraphFormat::Sparse6:
      return ReadNautyFile(path, sink, error);
  }
  return false;
}
