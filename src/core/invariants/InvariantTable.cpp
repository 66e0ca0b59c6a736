/*
 * Holds invariants column by column and reads, sorts and filters them by row. Reset gives each
 * column that is not text a 32-bit or 64-bit array filled with an "empty" marker; Store overwrites
 * cells, and At, Number, Sort and Select read them back. An integer too large for a 64-bit cell
 * leaves INT64_MAX there and its digits in big_, a map guarded by bigMutex_. Reset comes first and
 * must not overlap other calls, since it replaces the arrays without a lock.
 */
#include "invariants/InvariantTable.h"

#include <algorithm>

namespace {

constexpr int32_t kEmpty32 = INT32_MIN;
constexpr int64_t kEmpty64 = INT64_MIN;
constexpr int64_t kBig = INT64_MAX;  // the digits are in big_

}  // namespace

void InvariantTable::Reset(int32_t rows, std::vector<Column> columns) {
  rows_ = std::max(rows, 0);
  columns_ = std::move(columns);
  arrays_.assign(columns_.size(), {});
  for (size_t i = 0; i < columns_.size(); ++i) {
    // A text column keeps both arrays empty, which is how the other methods recognise that it
    // holds nothing.
    if (InfoOf(columns_[i]).type == ColumnType::Text) continue;
    if (Wide(columns_[i]))
      arrays_[i].wide.assign(static_cast<size_t>(rows_), kEmpty64);
    else
      arrays_[i].narrow.assign(static_cast<size_t>(rows_), kEmpty32);
  }
  const std::lock_guard lock(bigMutex_);
  big_.clear();
}

int InvariantTable::Find(Column c) const {
  const auto found = std::find(columns_.begin(), columns_.end(), c);
  return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

void InvariantTable::Store(int32_t row, std::span<const Value> values) {
  for (size_t i = 0; i < columns_.size() && i < values.size(); ++i) {
    const Value& v = values[i];
    Array& a = arrays_[i];
    // An empty value leaves the cell as it was, so storing a row again does not clear what an
    // earlier call wrote.
    if (v.Empty()) continue;
    if (!a.narrow.empty()) {
      // Counts of vertices, edges and the like fit 32 bits: lists are indexed with them.
      a.narrow[static_cast<size_t>(row)] = static_cast<int32_t>(v.integer);
    } else if (!a.wide.empty()) {
      // INT64_MAX itself collides with the marker, so it also goes to big_, as
      // 9223372036854775807, and At returns it as a BigInteger. Cells of different rows can be
      // written without the lock; the map cannot, because an insertion changes its shared
      // structure.
      const bool big = v.kind == Value::Kind::BigInteger || v.integer == kBig;
      a.wide[static_cast<size_t>(row)] = big ? kBig : v.integer;
      if (big) {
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
    return InfoOf(columns_[column]).type == ColumnType::Boolean ? Value::Bool(a.narrow[r] != 0)
                                                                : Value::Int(a.narrow[r]);
  }
  if (a.wide.empty() || a.wide[r] == kEmpty64) return {};
  if (a.wide[r] != kBig) return Value::Int(a.wide[r]);
  const std::lock_guard lock(bigMutex_);
  const auto found = big_.find({column, row});
  return {Value::Kind::BigInteger, 0, found == big_.end() ? std::string() : found->second};
}

bool InvariantTable::Number(int32_t row, int column, int64_t& value) const {
  const Array& a = arrays_[static_cast<size_t>(column)];
  const size_t r = static_cast<size_t>(row);
  if (!a.narrow.empty()) {
    value = a.narrow[r];
    return a.narrow[r] != kEmpty32;
  }
  if (a.wide.empty()) return false;
  value = a.wide[r];
  return a.wide[r] != kEmpty64;
}

void InvariantTable::Sort(std::vector<int32_t>& rows, int column, bool descending) const {
  // Keys with the position as the tie-break, so that an unstable sort keeps the given order.
  struct Key {
    int64_t value;
    int32_t position;
  };
  std::vector<Key> keys;
  std::vector<int32_t> empty;
  keys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    int64_t v = 0;
    if (Number(rows[i], column, v))
      keys.push_back({v, static_cast<int32_t>(i)});
    else
      empty.push_back(rows[i]);
  }
  // Positions refer to the order before sorting, so it is copied before rows is cleared. With rows
  // {4, 7, 2} holding 5, empty and 5, the keys are (5, 0) and (5, 2), and the result is {4, 2, 7}
  // in either direction.
  std::vector<int32_t> given = rows;
  auto less = [&](const Key& a, const Key& b) {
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
  rows.insert(rows.end(), empty.begin(), empty.end());
}

bool InvariantTable::Select(const Filter& filter, const std::vector<int32_t>& candidates,
                            std::vector<int32_t>& out, std::string& error) const {
  std::vector<int> slots;
  for (Column c : filter.Columns()) {
    const int slot = Find(c);
    if (slot < 0) {
      error = std::string("the table has no column '") + InfoOf(c).name + "'";
      return false;
    }
    slots.push_back(slot);
  }
  // Cleared only once every column is found, so a failed call leaves out as it was. It must not be
  // the same vector as candidates, which would then be emptied before it is read.
  out.clear();
  std::vector<Value> values(slots.size());
  for (int32_t row : candidates) {
    for (size_t i = 0; i < slots.size(); ++i) {
      int64_t v = 0;
      Value& cell = values[i];
      if (!Number(row, slots[i], v)) {
        cell.kind = Value::Kind::Empty;
      } else if (v == kBig && arrays_[static_cast<size_t>(slots[i])].narrow.empty()) {
        // Only a marker cell pays for the lock and the copy of the digits in At.
        cell = At(row, slots[i]);
      } else {
        cell.kind = InfoOf(columns_[slots[i]]).type == ColumnType::Boolean ? Value::Kind::Boolean
                                                                           : Value::Kind::Integer;
        cell.integer = v;
      }
    }
    if (filter.Matches(values)) out.push_back(row);
  }
  return true;
}

// Order, wiener_index and canonical_form together give 4 + 8 + 0 = 12. Digits in big_ are not
// counted, and a table without rows gives 0 because its arrays are empty.
size_t InvariantTable::BytesPerRow() const {
  size_t bytes = 0;
  for (const Array& a : arrays_) bytes += (a.narrow.empty() ? 0 : 4) + (a.wide.empty() ? 0 : 8);
  return bytes;
}
