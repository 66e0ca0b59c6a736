// The filter language: what it accepts, what a condition gives on a row, where a mistake is.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "invariants/Filter.h"

namespace {

// A row by column name; a name left out is an empty cell.
Truth On(const Filter& filter, const std::map<std::string, Value>& cells) {
  std::vector<Value> values;
  for (Column c : filter.Columns()) {
    const auto found = cells.find(InfoOf(c).name);
    values.push_back(found == cells.end() ? Value() : found->second);
  }
  return filter.Evaluate(values);
}

TEST(Filter, Conditions) {
  const std::map<std::string, Value> tree{
      {"diameter", Value::Int(6)},
      {"leaves", Value::Int(9)},
      {"is_tree", Value::Bool(true)},
      {"max_degree", Value::Int(4)},
      {"automorphisms", {Value::Kind::BigInteger, 0, "99999999999999999999"}}};
  const std::map<std::string, Value> cycle{
      {"diameter", Value()}, {"is_tree", Value::Bool(false)}, {"max_degree", Value::Int(2)}};
  struct Case {
    const char* text;
    Truth onTree, onCycle;
  };
  const Truth T = Truth::True, F = Truth::False, U = Truth::Unknown;
  const std::vector<Case> cases{
      {"diameter <= 6 and leaves == 9", T, U},
      {"is_tree and max_degree <= 4", T, F},
      {"not is_tree", F, T},
      {"not (diameter < 6 or leaves != 9)", T, U},
      {"diameter > 6", F, U},
      {"diameter >= 6", T, U},
      {"leaves == 9 or is_tree", T, U},
      {"is_tree and leaves == 9", T, F},  // false and unknown: false
      {"is_tree or diameter == 1", T, U},
      {"not diameter == 6", F, U},  // not binds looser than the comparison
      {"automorphisms > 9223372036854775807", T, U},
      {"automorphisms < -5", F, U},
      {"is_tree == false", F, T},
      {"true", T, T},
      {"false or not false", T, T},
      {"  ", T, T},
      {"((((max_degree))) == 2)", F, T},
      {"-1 < max_degree", T, T},
  };
  for (const Case& c : cases) {
    Filter filter;
    std::string error;
    ASSERT_TRUE(CompileFilter(c.text, filter, error)) << c.text << ": " << error;
    EXPECT_EQ(On(filter, tree), c.onTree) << c.text;
    EXPECT_EQ(On(filter, cycle), c.onCycle) << c.text;
  }
}

TEST(Filter, ColumnsInOrderOfFirstUse) {
  Filter filter;
  std::string error;
  ASSERT_TRUE(CompileFilter("leaves > 2 and diameter < leaves or is_tree", filter, error));
  EXPECT_EQ(filter.Columns(), (std::vector<Column>{Column::Leaves, Column::Diameter, Column::IsTree}));
}

TEST(Filter, MistakesNameTheirPosition) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"diamter <= 6", "position 1: unknown column 'diamter'"},
      {"diameter <= 6 and leavs == 9", "position 19: unknown column 'leavs'"},
      {"diameter = 6", "position 10: '=' is not an operator; use '=='"},
      {"diameter <=", "position 12: the condition ends too early"},
      {"(diameter <= 6", "position 15: missing ')' for the '(' at position 1"},
      {"diameter <= 6)", "position 14: ')' without '('"},
      {"diameter", "position 1: a number is not a condition; compare it, as in 'diameter <= 6'"},
      {"diameter and is_tree", "position 1: 'and' needs a condition here, not a number"},
      {"is_tree or 3", "position 12: 'or' needs a condition here, not a number"},
      {"not leaves", "position 5: 'not' needs a condition here, not a number"},
      {"is_tree < 3", "position 9: '<' compares a condition with a number"},
      {"is_tree < true", "position 9: conditions can only be compared with == or !="},
      {"1 < leaves < 3", "position 12: comparisons cannot be chained; join them with 'and'"},
      {"canonical_form == 3", "position 1: column 'canonical_form' is text and cannot be compared"},
      {"leaves == 99999999999999999999", "position 11: number out of range: 99999999999999999999"},
      {"leaves == 9 leaves", "position 13: expected 'and', 'or' or the end, found 'leaves'"},
      {"leaves == 9 & order > 2", "position 13: unexpected character '&'"},
      {"\xc3\xa9t\xc3\xa9 == 1", "position 1: unexpected character '\xc3\xa9'"},
      {"order == 1 and \xc3\xa9", "position 16: unexpected character '\xc3\xa9'"},
      {"and", "position 1: expected a column, a number or '(', found 'and'"},
  };
  for (const auto& [text, message] : cases) {
    Filter filter;
    std::string first;
    ASSERT_TRUE(CompileFilter("order > 1", filter, first));
    std::string error;
    EXPECT_FALSE(CompileFilter(text, filter, error)) << text;
    EXPECT_EQ(error, message) << text;
    // A refused text leaves the filter that was there.
    EXPECT_EQ(filter.Columns(), std::vector<Column>{Column::Order}) << text;
  }
}

TEST(Filter, DeepNestingIsRefusedNotRecursedInto) {
  Filter filter;
  std::string error;
  EXPECT_FALSE(CompileFilter(std::string(100000, '(') + "is_tree" + std::string(100000, ')'), filter, error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos);
  EXPECT_FALSE(CompileFilter(std::string(100000, 'n') + "ot is_tree", filter, error));
  std::string nots;
  for (int i = 0; i < 100000; ++i) nots += "not ";
  EXPECT_FALSE(CompileFilter(nots + "is_tree", filter, error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

}  // namespace
