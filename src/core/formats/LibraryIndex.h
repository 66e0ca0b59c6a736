#pragma once
// The index of a library: each graph's name, where its record starts and the vertex count the
// file states, kept compactly for millions of graphs; what reading it skipped; and one graph
// named by its file and place.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

struct LibraryEntry {
  std::string name;
  int64_t offset = 0;  // stream position right after the integer before the name
  int32_t size = 0;    // vertex count as the file states it
};

// Storage for tables of several MiB, asked for in huge pages where the system gives them: a
// million index entries fill about 25 MB, and touching that much fresh memory 4 KiB at a time
// costs more than reading the library file.
void* AllocateLargeTable(std::size_t bytes);
void FreeLargeTable(void* p, std::size_t bytes);
template <typename T>
struct LargeTableAllocator {
  using value_type = T;
  LargeTableAllocator() = default;
  template <typename U>
  LargeTableAllocator(const LargeTableAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLargeTable(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeLargeTable(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const LargeTableAllocator<U>&) const {
    return true;
  }
};
// The entries of a library index, kept compactly: the names one after another in one text,
// the offsets and sizes in arrays, so that a million graphs take a few allocations. Element
// k-1 is handed out as the LibraryEntry of graph k.
class LibraryEntries {
 public:
  class Iterator {
   public:
    using value_type = LibraryEntry;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    Iterator(const LibraryEntries* entries, std::size_t i) : entries_(entries), i_(i) {}
    LibraryEntry operator*() const { return (*entries_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const LibraryEntries* entries_;
    std::size_t i_;
  };

  LibraryEntries() = default;
  LibraryEntries(std::initializer_list<LibraryEntry> entries);

  std::size_t size() const { return offsets_.size(); }
  bool empty() const { return offsets_.empty(); }
  LibraryEntry operator[](std::size_t i) const { return {std::string(Name(i)), offsets_[i], sizes_[i]}; }
  // As operator[], but throws std::out_of_range beyond the last entry.
  LibraryEntry at(std::size_t i) const;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  std::string_view Name(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : nameEnds_[i - 1];
    return std::string_view(names_).substr(start, nameEnds_[i] - start);
  }
  int64_t Offset(std::size_t i) const { return offsets_[i]; }
  int32_t Size(std::size_t i) const { return sizes_[i]; }

  void Append(std::string_view name, int64_t offset, int32_t size);
  void push_back(const LibraryEntry& entry) { Append(entry.name, entry.offset, entry.size); }
  // Appends other's entries from the first'th on.
  void Append(const LibraryEntries& other, std::size_t first);
  // Keeps the first count entries.
  void Truncate(std::size_t count);
  // Room for count entries whose names take nameBytes in all.
  void reserve(std::size_t count, std::size_t nameBytes = 0);

 private:
  template <typename T>
  using Table = std::vector<T, LargeTableAllocator<T>>;
  std::basic_string<char, std::char_traits<char>, LargeTableAllocator<char>> names_;
  Table<std::size_t> nameEnds_;  // entry i's name ends here in names_ and entry i+1's starts
  Table<int64_t> offsets_;
  Table<int32_t> sizes_;
};

struct LibraryIndex {
  LibraryEntries entries;
  int32_t count = 0;
  int32_t selected = 0;
  std::string fileName;
};

// One graph inside a library file, named without its index.
struct RunningProcDataTag {
  std::string fileName;
  int64_t offset = 0;
};

// Graph names are one word, of which this many characters are kept.
constexpr std::size_t kMaxNameLength = 39;

// What opening a library skipped, for the reader to show once: one text per skipped line
// of the file ("line 7: ..."), at most kMaxNotes of them, and how many there were in all.
struct LibraryNotes {
  static constexpr std::size_t kMaxNotes = 10;
  std::vector<std::string> skipped;
  int64_t skippedCount = 0;
  void Add(std::string note) {
    if (skipped.size() < kMaxNotes) skipped.push_back(std::move(note));
    ++skippedCount;
  }
  // "path: N lines hold no graph and were skipped:" and the notes, one a line.
  std::string Summary(const std::string& path) const;
};
