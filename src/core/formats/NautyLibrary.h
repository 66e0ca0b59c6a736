#pragma once
// Graph files of other tools opened in place as libraries: nauty's graph6 and sparse6
// (.g6, .s6; one graph a line, the two may be mixed) and edge lists (.edges). The index
// holds where each graph starts (its line, or its "n m" header) and the vertex count;
// loading decodes that one graph into library lists as convert writes them. Graphs are
// named G1, G2, ... in file order, as convert names them. The Library that LibraryAt
// (LibraryFile.h) gives for such a path comes here, so every window and command takes them.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "formats/GraphFormats.h"
#include "formats/LibraryIndex.h"
#include "formats/LibraryReader.h"

// True for a path whose extension (any case) is .g6, .s6 or .edges.
bool IsNautyLibrary(const std::string& path);
// "G" and the graph's number k (from 1).
std::string NautyGraphName(int64_t k);

// The graphs of such a file one at a time, in file order. A graph6/sparse6 line that holds
// no graph (incremental sparse6 and digraph6 included) is skipped and noted with its line
// number, as are empty lines, without a note; an edge list ends at the first graph that
// cannot be read, which is noted.
class NautyIndexReader {
 public:
  // False when the file cannot be opened (a missing or special file).
  bool Open(const std::string& path);
  bool Next();
  int64_t Number() const { return number_; }  // of the current graph, from 1
  int64_t Offset() const { return offset_; }
  int32_t Size() const { return size_; }
  // At most this many graphs: the lines of the file (counted as it opens), for an edge list
  // a quarter of its bytes.
  int64_t MostRecords() const { return records_; }
  int64_t FileSize() const { return lines_.Size(); }
  const LibraryNotes& Notes() const { return notes_; }

 private:
  bool edgeList_ = false;
  LibraryReader lines_;
  std::ifstream stream_;
  std::unique_ptr<EdgeListReader> edges_;
  std::string line_, error_;
  int64_t lineNumber_ = 0, number_ = 0, offset_ = 0, records_ = 0;
  int32_t size_ = 0;
  LibraryNotes notes_;
};

// The graph starting at offset, named name (or by its place in the file when name is
// empty); vertexCount 0 when none can be read there.
void LoadNautyGraph(const std::string& path, int64_t offset, const std::string& name, TreeTag& g);
// The same through in, open on path: many graphs of one file through one reader.
void LoadNautyGraph(LibraryReader& in, const std::string& path, int64_t offset, const std::string& name,
                    TreeTag& g);
// The graph text of the graph starting at offset, appended to out; false when none starts there.
bool CopyNautyGraphText(const std::string& path, int64_t offset, std::string& out);
