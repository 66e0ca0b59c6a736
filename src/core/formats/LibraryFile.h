#pragma once
// A library as an object (Library: the .drg format here, nauty's files in NautyLibrary.h),
// the .drg format's index reader, graph loader and graph-text writer, and the plug-in input
// files. Positions are byte offsets into the file; every reader stops at the end of data or at
// the first malformed number and keeps what it read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/LibraryIndex.h"
#include "graph/Graph.h"

class LibraryIndexReader;
class LibraryReader;
class NautyIndexReader;

// A library file of a format the program opens in place, named by its path. Each operation
// opens what it reads and closes it before it returns, so the object keeps no file handle or
// mapping: a file moved or replaced meanwhile is read as it then stands.
class Library {
 public:
  explicit Library(std::string path) : path_(std::move(path)) {}
  virtual ~Library() = default;
  const std::string& Path() const { return path_; }

  // As CountLibraryGraphs and ReadLibraryIndex below.
  virtual bool CountGraphs(int32_t& count, LibraryNotes& notes, int pieces) const = 0;
  virtual bool ReadIndex(LibraryIndex& index, LibraryNotes* notes, int pieces) const = 0;
  // The graph whose record starts at offset, named name (a nauty file's graph by its place in
  // the file when name is empty); through in, open on the path, when many are read.
  virtual void Load(int64_t offset, std::string_view name, TreeTag& g) const = 0;
  virtual void Load(LibraryReader& in, int64_t offset, std::string_view name, TreeTag& g) const = 0;
  // As CopyGraphText(path, offset, out) below.
  virtual bool CopyText(int64_t offset, std::string& out) const = 0;
  // Opens reader on the file's index; false when the file cannot be opened.
  virtual bool OpenIndex(LibraryIndexReader& reader) const = 0;

 private:
  std::string path_;
};

// The library at path, its format decided here once for every window and command: a .g6, .s6
// or .edges path (any letter case) is read as NautyLibrary.h describes, any other as a .drg
// library.
std::unique_ptr<Library> LibraryAt(const std::string& path);

// The library functions below take every format, through LibraryAt.

// The index read one graph at a time in file order, without keeping it: `quenlor-cli index`
// prints it as it goes.
class LibraryIndexReader {
 public:
  LibraryIndexReader();
  ~LibraryIndexReader();
  // False when the file cannot be opened.
  bool Open(const std::string& path);
  // Moves to the next graph of the index; false after the last. The first call gives graph 1.
  bool Next();
  // What the file's first number says, before the graphs are counted (0 when unreadable).
  int32_t Stated() const { return stated_; }
  // The room a stated count may reserve: no more records than the rest of the file can hold.
  int64_t MostRecords() const;
  int64_t FileSize() const;
  std::string_view Name() const { return name_; }
  int64_t Offset() const { return offset_; }
  int32_t Size() const { return size_; }
  // What was skipped so far (a .drg library skips nothing).
  const LibraryNotes& Notes() const;

 private:
  friend class DrgLibrary;
  friend class NautyFileLibrary;
  std::unique_ptr<LibraryReader> in_;
  std::unique_ptr<NautyIndexReader> nauty_;  // set for the formats of NautyLibrary.h
  int32_t stated_ = 0;
  int32_t read_ = 0;
  std::string name_;
  int64_t offset_ = 0;
  int32_t size_ = 0;
};

// Sets count to the number of graphs a LibraryIndexReader finds in path, and notes to what it
// skips; a large .drg library is read in pieces on threads of their own (pieces > 0: so many).
// False when the file cannot be opened.
bool CountLibraryGraphs(const std::string& path, int32_t& count, LibraryNotes& notes, int pieces = 0);
// Fills index from the file. count is the number of graphs actually found, at most what the
// file's first number says: 0 for a missing, unreadable or empty file, or a negative number.
// A vertex count that is negative or cannot be read gives size 0.
// Returns false when the file cannot be opened.
// notes, when given, gets what was skipped (graph6 and sparse6 lines that hold no graph).
// A large .drg library is read in pieces on threads of their own, as CountLibraryGraphs reads it.
bool ReadLibraryIndex(const std::string& path, LibraryIndex& index, LibraryNotes* notes = nullptr,
                      int pieces = 0);
// Fills g with graph k (1-based) of the file, read at entries[k-1].offset. A graph that
// cannot be read there, or whose vertex count is negative, loads with vertexCount 0; one
// whose lists end early holds the vertices whose lists were complete, without the neighbours
// beyond them. Numbers outside 1..N in a list are skipped.
void LoadGraph(TreeTag& g, const LibraryEntries& entries, int count, int k, const std::string& path);
// Reads the record at in's position into g (cleared before) as LoadGraph does, and leaves in
// after the last complete list: a name, its line, a vertex count, the lists.
enum class RecordRead {
  Whole,     // every list the count names (none for a count of 0 or less)
  NoName,    // the data ends before a name
  NoCount,   // no number where the vertex count belongs
  CutShort,  // the data ends, or holds what is no number, before the last list's closing 0
};
RecordRead ReadGraphRecord(LibraryReader& in, TreeTag& g);
// The same for the record at offset of in's file: many graphs of one file through one reader.
void LoadGraph(LibraryReader& in, int64_t offset, TreeTag& g);
// Skips past the next '*' and the integer after it, of any size. False at the end of data.
bool SkipToNextGraph(LibraryReader& in);
// Appends the graph text of the graph record at in's position to out: the name, the vertex
// count, one line per list with every number as read, and a "*" line. Lists cut off by the
// end of data are left out and the count line says how many were complete.
// False, with nothing appended, when no name can be read there.
bool CopyGraphText(LibraryReader& in, std::string& out);
// Writes the graph text of the graph at offset to out (appending). Returns false when the
// file cannot be read there.
bool CopyGraphText(const std::string& path, int64_t offset, std::string& out);
// What writing a plug-in input file came to.
enum class InputWrite : uint8_t {
  Written,
  GraphUnreadable,  // a graph cannot be read where its reference points; the file is left empty
  NotWritten,       // the file cannot be made or written
};

// Replace outputPath with one or two graph texts, as WriteReplacing writes a file. Never one
// graph where two belong: when a graph cannot be read the file is left empty.
InputWrite WritePairInput(const std::string& path1, int64_t offset1, const std::string& path2,
                          int64_t offset2, const std::string& outputPath);
InputWrite WriteSingleInput(const std::string& path, int64_t offset, const std::string& outputPath);
