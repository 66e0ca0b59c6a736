#pragma once
// Reading a batch results file as a batch plug-in writes it: a TSV file whose first line is
// the header ("No." and the names of the result columns), then one line per library graph, its
// number and its result cells. The file is read as it grows; a line is taken once it is whole.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct BatchResultRow {
  int32_t number = 0;  // of the graph in the library, from 1
  std::string cells;   // the result cells, tab-separated
};

// The first cell of cells as a whole number; false when it is text ("not a tree").
bool FirstCellNumber(const std::string& cells, double& value);

class BatchResultsFile {
 public:
  // Starts reading path from its beginning (the file may not exist yet).
  explicit BatchResultsFile(std::string path) : path_(std::move(path)) {}

  // Appends the whole lines written since the last call to rows, reading at most maxBytes of
  // the file, so that a reader in an event loop takes a large file in slices; More() then says
  // whether the slice stopped short of what the file held. The header fills Header(). A line
  // that is not "number TAB cells" with a number in 1..limit is counted in Malformed().
  // Returns the count of rows appended.
  size_t ReadNew(std::vector<BatchResultRow>& rows, int32_t limit, int64_t maxBytes = INT64_MAX);
  bool More() const { return more_; }
  const std::vector<std::string>& Header() const { return header_; }
  int64_t Malformed() const { return malformed_; }

 private:
  std::string path_;
  std::ifstream in_;
  int64_t offset_ = 0;
  std::string partial_;
  bool headerRead_ = false;
  std::vector<std::string> header_;
  int64_t malformed_ = 0;
  bool more_ = false;
};
