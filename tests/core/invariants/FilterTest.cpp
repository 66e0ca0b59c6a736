// The filter language: what it accepts, what a condition gives on a row, where a mistake is.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "invariants/Filter.h"

namespace {

// A row by column name; a name left out is an empty cell.
Truth On(const Filter& filter, const std::map<std::string, Value>& cells) {
  // Evaluate takes its values by position, so they are gathered in the order Columns() gives,
  // whatever order the map has. For "leaves > 2 and diameter < leaves" that is leaves, then
  // diameter.
  std::vector<Value> values;
  for (Column c : filter.Columns()) {
    const auto found = cells.find(InfoOf(c).name);
    values.push_back(found == cells.end() ? Value() : found->second);
  }
  return filter.Evaluate(values);
}

// Conditions use three-valued logic: a comparison with an empty cell is Unknown, and Unknown
// spreads unless the other operand settles the result. False settles "and", True settles "or", and
// "not" leaves Unknown as it is.
TEST(Filter, Conditions) {
  // The automorphisms cell is a decimal string because its value does not fit in 64 bits.
  const std::map<std::string, Value> tree{
      {"diameter", Value::Int(6)},
      {"leaves", Value::Int(9)},
      {"is_tree", Value::Bool(true)},
      {"max_degree", Value::Int(4)},
      {"automorphisms", {Value::Kind::BigInteger, 0, "99999999999999999999"}}};
  // Diameter is given as an explicitly empty cell, while leaves and automorphisms are left out.
  // On() turns both into an empty Value, so conditions on them come out Unknown on this row.
  const std::map<std::string, Value> cycle{
      {"diameter", Value()}, {"is_tree", Value::Bool(false)}, {"max_degree", Value::Int(2)}};
  struct Case {
    const char* text;
    Truth onTree, onCycle;
  };
  const Truth T = Truth::True, F = Truth::False, U = Truth::Unknown;
  // The last two columns are the results on the tree row and on the cycle row. For "leaves == 9 or
  // is_tree" the cycle row gives Unknown or False, which stays Unknown, while "is_tree and leaves
  // == 9" is already settled by the False. A blank text compiles to a condition that holds on both
  // rows, even where cells are empty.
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
      // Numbers are exact at any size.
      {"leaves == 99999999999999999999", F, U},
  };
  for (const Case& c : cases) {
    Filter filter;
    std::string error;
    // Compilation must succeed before the filter is evaluated; the stream adds the text and the
    // error so that a failing row can be found.
    ASSERT_TRUE(CompileFilter(c.text, filter, error)) << c.text << ": " << error;
    EXPECT_EQ(On(filter, tree), c.onTree) << c.text;
    EXPECT_EQ(On(filter, cycle), c.onCycle) << c.text;
  }
}

// Columns() tells a caller which cells to supply and in what order, so the order is part of the
// contract. Leaves occurs twice in the text and must be listed once, at its first place.
TEST(Filter, ColumnsInOrderOfFirstUse) {
  Filter filter;
  std::string error;
  ASSERT_TRUE(CompileFilter("leaves > 2 and diameter < leaves or is_tree", filter, error));
  EXPECT_EQ(filter.Columns(), (std::vector<Column>{Column::Leaves, Column::Diameter, Column::IsTree}));
}

// Positions count from 1 and point at the token to blame. When something is missing at the end,
// the position is one past the text: "diameter <=" has 11 characters and reports 12. A type
// mistake points at the operand or at the comparison operator, depending on the message.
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
      {"leaves == 9 leaves", "position 13: expected 'and', 'or' or the end, found 'leaves'"},
      {"leaves == 9 & order > 2", "position 13: unexpected character '&'"},
      {"\xc3\xa9t\xc3\xa9 == 1", "position 1: unexpected character '\xc3\xa9'"},
      {"order == 1 and \xc3\xa9", "position 16: unexpected character '\xc3\xa9'"},
      {"and", "position 1: expected a column, a number or '(', found 'and'"},
  };
  for (const auto& [text, message] : cases) {
    Filter filter;
    std::string first;
    // Gives the filter a known content first, so that the check after the refused text can tell
    // whether CompileFilter touched it.
    ASSERT_TRUE(CompileFilter("order > 1", filter, first));
    std::string error;
    EXPECT_FALSE(CompileFilter(text, filter, error)) << text;
    EXPECT_EQ(error, message) << text;
    // A refused text leaves the filter that was there.
    EXPECT_EQ(filter.Columns(), std::vector<Column>{Column::Order}) << text;
  }
}

// Arithmetic on one row of every kind of cell, exact at any size; then a row of empty cells.
TEST(Filter, ArithmeticIsExact) {
  // The row mixes integers, a big integer, reals, a fraction, a Boolean and a cell over its
  // budget, so that one expression can combine different kinds. Domination_number is 0 to test
  // division by a cell whose value is not known at compile time.
  const std::map<std::string, Value> row{
      {"order", Value::Int(10)},
      {"leaves", Value::Int(9)},
      {"diameter", Value::Int(6)},
      {"matching_number", Value::Int(4)},
      {"independence_number", Value::Int(5)},
      {"domination_number", Value::Int(0)},
      {"automorphisms", {Value::Kind::BigInteger, 0, "99999999999999999999"}},
      {"randic_index", Value::Real(3.5)},
      {"radius", Value::Real(0.1)},             // a real cell where the double is not 1/10
      {"wiener_index", Value::Fraction(7, 2)},  // a fraction cell
      {"hosoya_index", Value::OverBudget()},
      {"is_tree", Value::Bool(true)}};
  // onEmpty is the result when every column is empty. It stays True for conditions made of
  // constants alone, and where one operand of "or" is the constant true.
  struct Case {
    const char* text;
    Truth onRow, onEmpty;
  };
  const Truth T = Truth::True, F = Truth::False, U = Truth::Unknown;
  // Division keeps fractions: order / 3 * 3 is 10/3 * 3 = 10 again, where integer division would
  // give 9. Constants near 9223372036854775807, the largest signed 64-bit value, check that sums,
  // products, abs and division by -1 go on exactly past that limit. A real cell counts as the
  // exact value of its double, so 3.5 * 2 equals 7 but 0.1 is slightly more than 1/10. Operators
  // of equal rank group from the left: 100 / 10 / 5 is 2, not 50.
  const std::vector<Case> cases{
      {"2 * matching_number + leaves >= order", T, U},
      {"independence_number >= (order + 1) / 2", F, U},  // 5 >= 11/2
      {"independence_number >= order / 2", T, U},
      {"order / 4 == 5 / 2", T, U},
      {"order / 3 * 3 == order", T, U},
      {"1 + 2 * 3 == 7", T, T},
      {"(1 + 2) * 3 == 9", T, T},
      {"10 - 4 - 3 == 3", T, T},
      {"100 / 10 / 5 == 2", T, T},
      {"-2 * -3 == 6", T, T},
      {"- order == -10", T, U},
      {"--order == order", T, U},
      {"-(leaves - order) == 1", T, U},
      {"order - leaves * 2 < 0 and is_tree", T, U},
      {"min(leaves, diameter) == 6", T, U},
      {"max(leaves, diameter) == 9", T, U},
      {"abs(diameter - leaves) == 3", T, U},
      {"abs(-5) + min(-1, 1) * max(2, 3) == 2", T, T},
      {"min(order, automorphisms) == order", T, U},
      {"automorphisms > 9223372036854775808", T, U},
      {"automorphisms + 1 == 100000000000000000000", T, U},
      {"automorphisms - 99999999999999999998 == 1", T, U},
      {"automorphisms / 99999999999999999999 == 1", T, U},
      {"9223372036854775807 + 1 > 9223372036854775807", T, T},
      {"-9223372036854775807 - 2 < -9223372036854775808", T, T},
      {"4611686018427387904 * 4 == 18446744073709551616", T, T},
      {"abs(-9223372036854775807 - 1) == 9223372036854775808", T, T},
      {"-9223372036854775808 / -1 == 9223372036854775808", T, T},
      {"123456789012345678901234567890 * 10 == 1234567890123456789012345678900", T, T},
      {"randic_index > 3", T, U},
      {"randic_index * 2 == 7", T, U},
      {"randic_index == 7 / 2", T, U},
      {"radius == 1 / 10", F, U},
      {"radius > 1 / 10", T, U},
      {"radius > 1000000000000000055 / 10000000000000000000", T, U},  // 0.1000000000000000055511...
      {"radius < 1000000000000000056 / 10000000000000000000", T, U},
      {"wiener_index == 7 / 2", T, U},
      {"wiener_index * 2 == 7", T, U},
      {"wiener_index < randic_index + 1", T, U},
      {"wiener_index == randic_index", T, U},
      {"order / domination_number > 1", U, U},  // a cell that is zero divides nothing
      {"order / domination_number > 1 or true", T, T},
      {"order / (domination_number + 1) == 10", T, U},
      {"hosoya_index > 1", U, U},
      {"hosoya_index + 1 > 1 or order > 1", T, U},
      {"not (hosoya_index == 1)", U, U},
  };
  for (const Case& c : cases) {
    Filter filter;
    std::string error;
    ASSERT_TRUE(CompileFilter(c.text, filter, error)) << c.text << ": " << error;
    EXPECT_EQ(On(filter, row), c.onRow) << c.text;
    // An empty map makes On() supply an empty Value for each column, so the same compiled filter
    // is run a second time without any data.
    EXPECT_EQ(On(filter, {}), c.onEmpty) << c.text;
  }
}

// A divisor made of constants is worked out while compiling, so 2 - 2 * 1 is refused as zero. One
// that contains a column is left for evaluation, even leaves - leaves, which is why the third case
// reports the later 1 / 0 at position 37. The position is that of the divisor, not of the slash.
TEST(Filter, ArithmeticMistakesNameTheirPosition) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"order / 0 > 1", "position 9: division by zero"},
      {"order / (2 - 2 * 1) > 1", "position 9: division by zero"},
      {"order > 1 / (leaves - leaves) + 1 / 0", "position 37: division by zero"},
      {"independence_polynomial + 1 > 0",
       "position 1: column 'independence_polynomial' is a polynomial and cannot be compared or used in "
       "arithmetic"},
      {"order < matching_polynomial",
       "position 9: column 'matching_polynomial' is a polynomial and cannot be compared or used in "
       "arithmetic"},
      {"order + is_tree > 1", "position 9: '+' needs numbers, not a condition"},
      {"is_tree * 2 > 1", "position 1: '*' needs numbers, not a condition"},
      {"-is_tree", "position 2: '-' needs numbers, not a condition"},
      {"order - (leaves > 1) > 1", "position 9: '-' needs numbers, not a condition"},
      {"min(order) > 1", "position 1: 'min' takes two numbers, as in 'min(a, b)'"},
      {"max(order, 1, 2) > 1", "position 1: 'max' takes two numbers, as in 'max(a, b)'"},
      {"abs(order, 1) > 1", "position 1: 'abs' takes one number, as in 'abs(x)'"},
      {"min(order, is_tree) > 1", "position 12: 'min' needs numbers, not a condition"},
      {"max(order, leaves", "position 18: missing ')' for the '(' at position 4"},
      {"abs order > 1", "position 1: unknown column 'abs'"},
      {"mini(1, 2) > 1", "position 1: unknown column 'mini'"},
      {"order + > 1", "position 9: expected a column, a number or '(', found '>'"},
      {"order * ", "position 9: the condition ends too early"},
      {"order + 1", "position 1: a number is not a condition; compare it, as in 'diameter <= 6'"},
      {"order + leavs > 2", "position 9: unknown column 'leavs'"},
      {"order , 1", "position 7: expected 'and', 'or' or the end, found ','"},
      {"order + 1 == 2 == 3", "position 16: comparisons cannot be chained; join them with 'and'"},
  };
  for (const auto& [text, message] : cases) {
    Filter filter;
    std::string error;
    EXPECT_FALSE(CompileFilter(text, filter, error)) << text;
    // The whole message is compared, so a change of wording or of position has to be made in this
    // table too.
    EXPECT_EQ(error, message) << text;
  }
  // Deep arithmetic is refused, as deep parentheses are, rather than recursed into.
  std::string sum = "order";
  // A sum without parentheses still counts as deep, because each + takes everything before it as
  // its left operand. 5000 terms must therefore run into the same limit as nested parentheses.
  for (int i = 0; i < 5000; ++i) sum += " + 1";
  Filter filter;
  std::string error;
  EXPECT_FALSE(CompileFilter(sum + " > 1", filter, error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
  // Each minus sign applies to the rest of the operand, so a run of them nests as parentheses do.
  EXPECT_FALSE(CompileFilter(std::string(100000, '-') + "1 < 2", filter, error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
  // The long run of letters joins with "bs" into one name, which is not a known function. This is
  // a long token and not a nested one, so the test asks for refusal without fixing the message.
  EXPECT_FALSE(CompileFilter(std::string(100000, 'a') + "bs(1) < 2", filter, error));
  std::string calls;
  for (int i = 0; i < 100000; ++i) calls += "abs(";
  // The parentheses are left open on purpose. The error must still be about depth, which shows
  // that the limit stops the parser on the way in, before it could reach the end and miss a ')'.
  EXPECT_FALSE(CompileFilter(calls + "1", filter, error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

TEST(Filter, DeepNestingIsRefusedNotRecursedInto) {
  Filter filter;
  std::string error;
  // The parentheses balance around a valid condition, so depth is the sole reason to refuse this
  // text. Without a limit, a recursive parser could exhaust the stack here.
  EXPECT_FALSE(CompileFilter(std::string(100000, '(') + "is_tree" + std::string(100000, ')'), filter, error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos);
  // The letters run together into one unknown name, not into many "not" operators, so refusal is
  // all that is checked.
  EXPECT_FALSE(CompileFilter(std::string(100000, 'n') + "ot is_tree", filter, error));
  std::string nots;
  // The space after each word makes these 100000 separate operators, each nested in the one
  // before, and the depth message is required again.
  for (int i = 0; i < 100000; ++i) nots += "not ";
  EXPECT_FALSE(CompileFilter(nots + "is_tree", filter, error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

}  // namespace
