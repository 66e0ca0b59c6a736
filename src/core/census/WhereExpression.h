#pragma once
// Conditions over a row of whole-number columns: comparisons (== != < <= > >=) of sums and
// products of column names and numbers, joined with and, or, not and parentheses, as in
// "diameter <= 6 and leaves == 9" or "not (independence_number >= matching_number)".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WhereExpression {
 public:
  // slotOf gives a column's place in the rows that Holds will read, or -1 for no such column.
  // On a mistake returns nothing and sets error to the position (from 1) and what is wrong.
  static std::optional<WhereExpression> Parse(std::string_view text,
                                              const std::function<int32_t(std::string_view)>& slotOf,
                                              std::string& error);
  bool Holds(const int64_t* row) const;

 private:
  enum class Op : uint8_t {
    Number,
    Column,
    Negate,
    Not,
    Add,
    Subtract,
    Multiply,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Equal,
    NotEqual,
    And,
    Or
  };
  struct Step {
    Op op;
    int64_t value;  // the number, or the column's slot
  };
  std::vector<Step> program_;  // postfix
  size_t depth_ = 0;           // the deepest stack the program needs
  friend class WhereParser;
};
