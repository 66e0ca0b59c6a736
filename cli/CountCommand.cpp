// count: how many graphs of a library or of a graph6/sparse6 stream on standard input take each
// combination of values of the chosen columns, as nauty's countg counts by its keys.
#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include "Commands.h"
#include "GraphArgument.h"
#include "Options.h"
#include "StreamInput.h"
#include "formats/LibraryFile.h"
#include "invariants/Filter.h"
#include "invariants/LibraryBatch.h"

namespace {

// ValuesOf splits on this character, so a value's text must not contain it.
constexpr char kEnd = '\x1f';  // ends each value of a key

// The chosen cells as one string: each value's kind and text.
void AppendKey(const std::vector<Value>& row, size_t keys, std::string& key) {
  // The string is replaced, not extended. Cells past the first keys serve the condition alone and
  // stay out; with keys 0, every counted graph shares the empty key.
  key.clear();
  for (size_t i = 0; i < keys; ++i) {
    // The kind letter keeps values of different kinds but equal text apart. An integer 12 takes
    // four characters: its letter, 1, 2 and the end mark. Reals that print alike share a key.
    key += static_cast<char>('a' + static_cast<int>(row[i].kind));
    key += row[i].Text();
    key += kEnd;
  }
}

// Undoes AppendKey and gives no values for an empty key. The last value needs its end mark too,
// since the next start is computed from it.
std::vector<Value> ValuesOf(const std::string& key) {
  std::vector<Value> values;
  for (size_t at = 0; at < key.size();) {
    const size_t end = key.find(kEnd, at);
    const auto kind = static_cast<Value::Kind>(key[at] - 'a');
    const std::string text = key.substr(at + 1, end - at - 1);
    // Kinds not rebuilt below keep their text; the others are made anew so that sorting compares
    // values and not strings.
    Value v{kind, 0, text};
    if (kind == Value::Kind::Integer) v = Value::Int(std::stoll(text));
    if (kind == Value::Kind::Boolean) v = Value::Bool(text == "true");
    if (kind == Value::Kind::Real) v = Value::Real(std::strtod(text.c_str(), nullptr));
    if (kind == Value::Kind::Empty) v = Value();
    values.push_back(std::move(v));
    at = end + 1;
  }
  return values;
}

struct CountOptions {
  std::string library;
  std::vector<Column> by;
  Filter filter;
};

// An empty Fault means success. On false the fault has gone to Fail, and o may be partly filled.
bool ParseCountArgs(const Args& args, CountOptions& o) {
  std::string error;
  const std::vector<CliOption> options = {
      {"--by", true,
       [&](const std::string& value) {
         return ParseColumnList(value, o.by, error) ? Fault() : "--by: " + error;
       }},
      {"--where", true,
       [&](const std::string& value) {
         return CompileFilter(value, o.filter, error) ? Fault() : "--where: " + error;
       }},
  };
  auto unexpected = [](const std::string& word) { return "unexpected argument '" + word + "'"; };
  const CliSyntax syntax{OptionWords::Dashed, UnknownOption::TakesAValue,
                         [](const std::string& option) { return option + " needs a value"; }, unexpected};
  Fault fault = ReadOptions(args, options, syntax, [&](const std::string& word) {
    if (!o.library.empty()) return unexpected(word);
    o.library = word;
    return Fault();
  });
  if (fault.empty() && o.library.empty()) fault = "usage: count LIB|- [--by a,b,...] [--where EXPR]";
  if (!fault.empty()) Fail(fault);
  return fault.empty();
}

}  // namespace

int RunCount(const Args& args) {
  CountOptions o;
  if (!ParseCountArgs(args, o)) return 1;
  // The keys first, then what the condition reads beyond them.
  std::vector<Column> computed = o.by;
  // Holds the place of each condition column in a computed row. With --by a,b and a condition
  // reading b and c, computed becomes a, b, c and the slots are 1 and 2. For a new column, found
  // is the end, whose distance is the place push_back then fills.
  std::vector<size_t> filterSlots;
  for (Column c : o.filter.Columns()) {
    const auto found = std::find(computed.begin(), computed.end(), c);
    filterSlots.push_back(static_cast<size_t>(found - computed.begin()));
    if (found == computed.end()) computed.push_back(c);
  }
  const size_t keys = o.by.size();
  // A condition that reads no columns lets every graph through.
  auto matches = [&](const std::vector<Value>& row) {
    if (filterSlots.empty()) return true;
    std::vector<Value> cells;
    for (size_t slot : filterSlots) cells.push_back(row[slot]);
    return o.filter.Matches(cells);
  };

  std::unordered_map<std::string, int64_t> tally;
  int status = 0;
  if (o.library == kStandardInput) {
    const std::atomic<bool>* stop = StopOnSignals();
    // Graphs are counted in their block's own tally. perBlock adds that to the shared tally
    // without a lock, so its calls must not overlap.
    auto perGraph = [&](int64_t, const TreeTag&, std::vector<Value>& row, StreamBlock& out) {
      if (!matches(row)) return;
      std::string key;
      AppendKey(row, keys, key);
      ++out.tally[key];
    };
    auto perBlock = [&](StreamBlock& block) {
      PrintStreamNotes(block);
      for (const auto& [key, count] : block.tally) tally[key] += count;
    };
    status = StreamStatus(ForEachStreamGraph(0, computed, perGraph, perBlock, 0, stop));
    // 130 is the usual exit status after an interrupt, and partial counts are then not printed.
    // Other statuses still print the counts and are returned at the end.
    if (status == 130) return status;
  } else {
    LibraryIndex index;
    LibraryNotes notes;
    if (!ReadLibraryIndex(o.library, index, &notes)) return Fail("cannot open the library " + o.library);
    PrintNotes(o.library, notes);
    std::mutex mutex;
    auto sink = [&](int64_t, const TreeTag&, std::vector<Value>& row) {
      if (!matches(row)) return;
      std::string key;
      AppendKey(row, keys, key);
      // The key is built before locking, so the lock covers just the increment.
      const std::lock_guard lock(mutex);
      ++tally[key];
    };
    if (!ForEachGraph(o.library, index.entries, 0, static_cast<int64_t>(index.entries.size()), computed,
                      sink))
      return Fail("cannot read the library " + o.library);
  }

  // Lines in the order of the keys' values, the first key first.
  std::vector<std::pair<std::vector<Value>, int64_t>> lines;
  int64_t total = 0;
  for (const auto& [key, count] : tally) {
    lines.emplace_back(ValuesOf(key), count);
    total += count;
  }
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    // Rows have equally many values, one per key, so b can be indexed by the size of a.
    for (size_t i = 0; i < a.first.size(); ++i)
      if (const int c = CompareValues(a.first[i], b.first[i]); c != 0) return c < 0;
    return false;
  });
  // No count exceeds the total, so its width aligns them: with a total of 120, a count of 7 gets
  // two leading spaces.
  const int width = static_cast<int>(std::to_string(total).size());
  std::string out;
  for (const auto& [values, count] : lines) {
    // Without --by there is at most one group, and the total line already tells its count.
    if (keys == 0) break;
    char number[32];
    std::snprintf(number, sizeof number, "%*lld", width, static_cast<long long>(count));
    out += std::string(number) + " graphs :";
    for (size_t i = 0; i < keys; ++i) {
      out += std::string(i == 0 ? " " : "; ") + InfoOf(o.by[i]).name + "=";
      out += values[i].Empty() ? "none" : values[i].Text();
    }
    out += '\n';
  }
  out += std::to_string(total) + (total == 1 ? " graph" : " graphs") + " altogether\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? status : 1;
}
