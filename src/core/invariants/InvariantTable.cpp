/*
 * Keeps one typed array per column and marks empty and over-budget cells inside the arrays, so no
 * separate state is held for a cell. Reset must come first: it gives each held column exactly one
 * non-empty array, and every other method tells the kind of a column by testing which array is
 * non-empty. Store writes a cell or its mark, At turns it back into a Value, and Sort and Select
 * take the cheaper Number path for whole numbers and go through At for the rest. Whole numbers
 * that reach the top of 64 bits leave kBig in the array and their digits in big_, the one
 * structure that different rows share.
 */
#include "invariants/InvariantTable.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// The two lowest values of each width are taken as marks, so a real count must never equal them.
// Graph counts are not negative, which keeps them clear of both.
constexpr int32_t kEmpty32 = INT32_MIN;
constexpr int32_t kOver32 = INT32_MIN + 1;  // over budget
constexpr int64_t kEmpty64 = INT64_MIN;
constexpr int64_t kOver64 = INT64_MIN + 1;
constexpr int64_t kBig = INT64_MAX;  // the digits are in big_
// A real cell that is empty or over budget holds one of two NaNs that no computation gives.
constexpr uint64_t kEmptyReal = 0x7ff8'0000'0000'e001, kOverReal = 0x7ff8'0000'0000'e002;

// Compares bit patterns because a NaN is unequal to everything under ==, itself included, and
// because two different NaNs have to be told apart.
bool IsMark(double v, uint64_t mark) { return std::bit_cast<uint64_t>(v) == mark; }

}  // namespace

// Reset alone asks this; afterwards the choice is visible from which array is filled. A
// whole-number column left out here is cut to 32 bits in Store.
bool InvariantTable::Wide(Column c) {
  switch (c) {
    case Column::Automorphisms:
    case Column::WienerIndex:
    case Column::NumberOfSpanningTrees:
    case Column::MerrifieldSimmonsIndex:
    case Column::HosoyaIndex:
    case Column::FirstZagrebIndex:
    case Column::SecondZagrebIndex:
      return true;
    default:
      return false;
  }
}

void InvariantTable::Reset(int32_t rows, std::vector<Column> columns) {
  // A negative count becomes 0. With no rows every array stays empty, so the column kinds can no
  // longer be told from the arrays.
  rows_ = std::max(rows, 0);
  columns_ = std::move(columns);
  arrays_.assign(columns_.size(), {});
  const size_t n = static_cast<size_t>(rows_);
  for (size_t i = 0; i < columns_.size(); ++i) {
    const ColumnType type = InfoOf(columns_[i]).type;
    // Its four arrays all stay empty, which makes Store drop the value, At return an empty Value
    // and Number return false.
    if (columns_[i] == Column::CanonicalForm) continue;
    if (type == ColumnType::Real)
      arrays_[i].real.assign(n, std::bit_cast<double>(kEmptyReal));
    else if (type == ColumnType::Fraction || type == ColumnType::Polynomial || type == ColumnType::Text)
      arrays_[i].text.assign(n, std::string());
    else if (Wide(columns_[i]))
      arrays_[i].wide.assign(n, kEmpty64);
    else
      arrays_[i].narrow.assign(n, kEmpty32);
  }
  // big_ is keyed by column position and row, so digits left from an earlier table would be read
  // as belonging to the new one.
  const std::lock_guard lock(bigMutex_);
  big_.clear();
}

int InvariantTable::Find(Column c) const {
  const auto found = std::find(columns_.begin(), columns_.end(), c);
  return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

void InvariantTable::Store(int32_t row, std::span<const Value> values) {
  // Surplus values are ignored, and columns without a value keep what they hold.
  for (size_t i = 0; i < columns_.size() && i < values.size(); ++i) {
    const Value& v = values[i];
    Array& a = arrays_[i];
    // An empty value leaves the cell as it is; it does not erase something stored there before.
    if (v.Empty()) continue;
    const size_t r = static_cast<size_t>(row);
    const bool over = v.kind == Value::Kind::OverBudget;
    if (!a.narrow.empty()) {
      // Counts of vertices, edges and the like fit 32 bits: lists are indexed with them.
      a.narrow[r] = over ? kOver32 : static_cast<int32_t>(v.integer);
    } else if (!a.real.empty()) {
      a.real[r] = over ? std::bit_cast<double>(kOverReal) : v.real;
    } else if (!a.text.empty()) {
      // Text cells have no spare bit pattern, so the over-budget text itself is the mark, and the
      // empty string means an empty cell.
      a.text[r] = over ? std::string(kOverBudgetText) : v.text;
    } else if (!a.wide.empty() && over) {
      a.wide[r] = kOver64;
    } else if (!a.wide.empty()) {
      // A plain integer equal to INT64_MAX would look like the kBig mark, so its digits go to big_
      // as well. It then reads back as a BigInteger with the same digits.
      const bool big = v.kind == Value::Kind::BigInteger || v.integer == kBig;
      a.wide[r] = big ? kBig : v.integer;
      if (big) {
        // Threads storing different rows write to different array elements, but an insertion
        // rebalances the whole map and must be exclusive.
        const std::lock_guard lock(bigMutex_);
        big_[{static_cast<int>(i), row}] =
            v.kind == Value::Kind::BigInteger ? v.text : std::to_string(v.integer);
      }
    }
  }
}

Value InvariantTable::At(int32_t row, int column) const {
  const Array& a = arrays_[static_cast<size_t>(column)];
  const size_t r = static_cast<size_t>(row);
  if (!a.narrow.empty()) {
    if (a.narrow[r] == kEmpty32) return {};
    if (a.narrow[r] == kOver32) return Value::OverBudget();
    // Booleans share the 32-bit array with integers, so the column's type decides which kind comes
    // back.
    return InfoOf(columns_[column]).type == ColumnType::Boolean ? Value::Bool(a.narrow[r] != 0)
                                                                : Value::Int(a.narrow[r]);
  }
  if (!a.real.empty()) {
    if (IsMark(a.real[r], kEmptyReal)) return {};
    return IsMark(a.real[r], kOverReal) ? Value::OverBudget() : Value::Real(a.real[r]);
  }
  if (!a.text.empty()) {
    if (a.text[r].empty()) return {};
    if (a.text[r] == kOverBudgetText) return Value::OverBudget();
    const ColumnType type = InfoOf(columns_[column]).type;
    return {type == ColumnType::Fraction
                ? Value::Kind::Fraction
                : (type == ColumnType::Text ? Value::Kind::Text : Value::Kind::Polynomial),
            0, a.text[r]};
  }
  // Reached with no array at all for the canonical form, hence the test for an empty wide array
  // before the cell is read.
  if (a.wide.empty() || a.wide[r] == kEmpty64) return {};
  if (a.wide[r] == kOver64) return Value::OverBudget();
  if (a.wide[r] != kBig) return Value::Int(a.wide[r]);
  const std::lock_guard lock(bigMutex_);
  const auto found = big_.find({column, row});
  return {Value::Kind::BigInteger, 0, found == big_.end() ? std::string() : found->second};
}

// The value is written even when the result is false, and is then one of the marks, so callers
// must look at the result first.
bool InvariantTable::Number(int32_t row, int column, int64_t& value) const {
  const Array& a = arrays_[static_cast<size_t>(column)];
  const size_t r = static_cast<size_t>(row);
  if (!a.narrow.empty()) {
    value = a.narrow[r];
    return a.narrow[r] != kEmpty32 && a.narrow[r] != kOver32;
  }
  if (a.wide.empty()) return false;
  value = a.wide[r];
  return a.wide[r] != kEmpty64 && a.wide[r] != kOver64;
}

void InvariantTable::Sort(std::vector<int32_t>& rows, int column, bool descending) const {
  if (rows.empty()) return;
  const Array& array = arrays_[static_cast<size_t>(column)];
  if (array.narrow.empty() && array.wide.empty()) {
    // Reals, fractions, polynomials: by the cells' order, which puts over budget and empty last.
    std::vector<std::pair<Value, int32_t>> cells;
    cells.reserve(rows.size());
    for (int32_t r : rows) cells.push_back({At(r, column), r});
    std::stable_sort(cells.begin(), cells.end(), [&](const auto& a, const auto& b) {
      const int c = CompareValues(a.first, b.first);
      const bool values = a.first.kind != Value::Kind::OverBudget && !a.first.Empty() &&
                          b.first.kind != Value::Kind::OverBudget && !b.first.Empty();
      // Only two real values are swapped for descending order. A mark against a value keeps the
      // ascending result, so 5, empty, 7 sorts descending to 7, 5, empty.
      return descending && values ? c > 0 : c < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = cells[i].second;
    return;
  }
  // Keys with the position as the tie-break, so that an unstable sort keeps the given order.
  struct Key {
    int64_t value;
    int32_t position;
  };
  std::vector<Key> keys;
  std::vector<int32_t> over, empty;
  keys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    int64_t v = 0;
    if (Number(rows[i], column, v))
      keys.push_back({v, static_cast<int32_t>(i)});
    else
      (At(rows[i], column).Empty() ? empty : over).push_back(rows[i]);
  }
  // Key positions refer to the order on entry, and rows is cleared before it is refilled, so both
  // the comparison and the refill read this copy.
  std::vector<int32_t> given = rows;
  auto less = [&](const Key& a, const Key& b) {
    // Two kBig keys say only that both values are huge; their digits decide. Against any other key
    // kBig is already the largest.
    if (a.value == kBig && b.value == kBig) {
      const int c = CompareValues(At(given[a.position], column), At(given[b.position], column));
      if (c != 0) return descending ? c > 0 : c < 0;
    } else if (a.value != b.value) {
      return descending ? a.value > b.value : a.value < b.value;
    }
    return a.position < b.position;
  };
  std::sort(keys.begin(), keys.end(), less);
  rows.clear();
  for (const Key& k : keys) rows.push_back(given[static_cast<size_t>(k.position)]);
  rows.insert(rows.end(), over.begin(), over.end());
  rows.insert(rows.end(), empty.begin(), empty.end());
}

bool InvariantTable::Select(const Filter& filter, const std::vector<int32_t>& candidates,
                            std::vector<int32_t>& out, std::string& error) const {
  // Slots follow the order of filter.Columns(), and so do the values handed to Matches.
  std::vector<int> slots;
  for (Column c : filter.Columns()) {
    const int slot = Find(c);
    if (slot < 0) {
      error = std::string("the table has no column '") + InfoOf(c).name + "'";
      return false;
    }
    slots.push_back(slot);
  }
  out.clear();
  std::vector<Value> values(slots.size());
  for (int32_t row : candidates) {
    for (size_t i = 0; i < slots.size(); ++i) {
      int64_t v = 0;
      Value& cell = values[i];
      // At is needed for marks, for columns without whole numbers and for kBig, whose digits are
      // elsewhere. A 32-bit cell can never equal kBig.
      if (!Number(row, slots[i], v) || (v == kBig && arrays_[static_cast<size_t>(slots[i])].narrow.empty())) {
        cell = At(row, slots[i]);
      } else {
        // Only kind and integer are set, which avoids building a Value for each row; text or real
        // from an earlier row may remain in the cell.
        cell.kind = InfoOf(columns_[slots[i]]).type == ColumnType::Boolean ? Value::Kind::Boolean
                                                                           : Value::Kind::Integer;
        cell.integer = v;
      }
    }
    if (filter.Matches(values)) out.push_back(row);
  }
  return true;
}

// Counts the string objects but not the characters they allocate, nor the digits in big_. A table
// without rows gives 0.
size_t InvariantTable::BytesPerRow() const {
  size_t bytes = 0;
  for (const Array& a : arrays_)
    bytes += (a.narrow.empty() ? 0 : 4) + (a.wide.empty() ? 0 : 8) + (a.real.empty() ? 0 : 8) +
             (a.text.empty() ? 0 : sizeof(std::string));
  return bytes;
}
