#pragma once
// Conditions over the invariant columns, as the table's filter box and `--where` take them:
//
//   diameter <= 6 and leaves == 9
//   is_tree and max_degree <= 4
//   not (radius == 2 or automorphisms > 1000)
//
// Names are the columns' machine names; numbers are whole and decimal, of any size; the
// comparisons are == != < <= > >=, the connectives not, and, or (in that order of binding), and
// parentheses group; true and false are the two truth values. A boolean column is a condition
// by itself. Either side of a comparison may be arithmetic over the number columns (whole,
// fraction and real) and numbers: + - * / (binding as usual, / exact rational division), unary
// minus, min(a, b), max(a, b), abs(x). Arithmetic is exact at any size: a real cell counts as
// the exact value of its double.
//
//   2 * matching_number + leaves >= order
//   independence_number >= (order + 1) / 2
//
// A comparison with an empty cell, a cell over budget, or a division by a cell that is zero, is
// unknown, and unknown passes through not, and, or as in SQL: a row matches only when its
// condition is true.
//
//   Filter filter;
//   std::string error;
//   if (!CompileFilter(text, filter, error)) fail(error);  // "position 10: unknown column 'diamter'"
//   // compute filter.Columns() for each graph (ComputeInvariants), then
//   if (filter.Matches(values)) ...  // values[i] belongs to filter.Columns()[i]
//
// Blank text compiles to a filter that every row matches. A compiled filter is read-only: one may serve any
// number of threads.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "invariants/Invariants.h"

enum class Truth : uint8_t { False, True, Unknown };

class Filter {
 public:
  // The columns the condition reads, in order of first use.
  const std::vector<Column>& Columns() const { return columns_; }
  Truth Evaluate(std::span<const Value> values) const;
  bool Matches(std::span<const Value> values) const { return Evaluate(values) == Truth::True; }

 private:
  friend bool CompileFilter(std::string_view text, Filter& filter, std::string& error);
  friend class FilterParser;
  friend class FilterArithmetic;
  struct Node {
    enum class Kind : uint8_t {
      Number,
      Truth,
      Cell,
      Compare,
      Not,
      And,
      Or,
      // Arithmetic.
      BigNumber,  // digits in numbers_[slot]
      Negate,
      Add,
      Subtract,
      Multiply,
      Divide,
      Min,
      Max,
      Abs,
    };
    enum class Op : uint8_t { Eq, Ne, Lt, Le, Gt, Ge };
    Kind kind = Kind::Number;
    Op op = Op::Eq;
    bool condition = false;  // a truth value rather than a number
    int32_t left = -1, right = -1;
    int32_t slot = -1;   // Cell: index into Columns()
    int64_t number = 0;  // Number; Truth as 0 or 1
  };
  Truth Condition(int32_t node, std::span<const Value> values) const;
  std::vector<Node> nodes_;
  int32_t root_ = -1;
  std::vector<Column> columns_;
  std::vector<std::string> numbers_;  // whole numbers beyond 64 bits
};

// Compiles text; on a mistake returns false, leaves filter as it was and says in error where
// ("position P: ...", P counting characters from 1) and what is wrong: an unknown column, a
// text or polynomial column, a missing operand or parenthesis, a comparison of a condition with
// a number, a condition in arithmetic, a division by a constant zero.
bool CompileFilter(std::string_view text, Filter& filter, std::string& error);
