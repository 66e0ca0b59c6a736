#pragma once
// The invariants of a whole library held as one array per column, for the table window: 4 bytes
// a cell (8 for the wide counts and the real numbers, a string for fractions and polynomials),
// values beyond 64 bits kept apart.
// Rows are graphs 0..Rows()-1. Store may run on many threads at once for different rows; the
// readers run once the storing is done.

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "invariants/Filter.h"
#include "invariants/Invariants.h"

class InvariantTable {
 public:
  // rows empty rows of the given columns (the canonical form is not held: it stays empty).
  void Reset(int32_t rows, std::vector<Column> columns);
  int32_t Rows() const { return rows_; }
  const std::vector<Column>& Columns() const { return columns_; }
  // The position of c among Columns(), or -1.
  int Find(Column c) const;

  // values[i] belongs to Columns()[i].
  void Store(int32_t row, std::span<const Value> values);
  Value At(int32_t row, int column) const;
  // A whole number for plotting and sorting: false for an empty cell, a cell over budget and a
  // column that is not whole numbers; a value beyond 64 bits gives INT64_MAX.
  bool Number(int32_t row, int column, int64_t& value) const;

  // Orders rows by the column, ties in their given order, cells over budget and then empty cells
  // last.
  void Sort(std::vector<int32_t>& rows, int column, bool descending) const;
  // The rows of candidates (in their order) for which filter holds. False, with a message,
  // when the filter reads a column the table does not hold.
  bool Select(const Filter& filter, const std::vector<int32_t>& candidates, std::vector<int32_t>& out,
              std::string& error) const;

  // What one row takes in the arrays.
  size_t BytesPerRow() const;

 private:
  struct Array {
    std::vector<int32_t> narrow;    // most columns
    std::vector<int64_t> wide;      // counts that may exceed 32 bits (Wide)
    std::vector<double> real;       // real columns
    std::vector<std::string> text;  // fractions, polynomials: the cell's text
  };
  static bool Wide(Column c);

  int32_t rows_ = 0;
  std::vector<Column> columns_;
  std::vector<Array> arrays_;
  mutable std::mutex bigMutex_;
  std::map<std::pair<int, int32_t>, std::string> big_;  // (column, row) -> digits
};
