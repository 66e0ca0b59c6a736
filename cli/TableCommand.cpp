// table: one row of invariants per graph of a library; duplicates: its graphs grouped up to
// isomorphism. Both compute on every core.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

#include "Commands.h"
#include "GraphArgument.h"
#include "Options.h"
#include "StreamInput.h"
#include "formats/Descriptors.h"
#include "formats/GraphFormats.h"
#include "formats/LibraryFile.h"
#include "invariants/Filter.h"
#include "invariants/LibraryBatch.h"
#include "invariants/TableText.h"

namespace {

enum class Format { Tsv, Csv, Json };

struct TableOptions {
  std::string library;
  std::vector<Column> columns = DefaultColumns();
  Filter filter;
  std::optional<Column> sort;
  bool sortByName = false, descending = false;
  Format format = Format::Tsv;
};

// The graph6 line of a record; sparse6 where graph6 cannot hold it (loops, a pair listed
// twice, more than graph6's vertices); empty for lists that are not symmetric.
std::string NautyText(const TreeTag& g) {
  std::string line, error;
  if (!CheckSymmetricLists(g, error)) return {};
  if (!EncodeGraph6(g, line, error)) EncodeSparse6(g, line);
  return line;
}

nlohmann::ordered_json JsonValue(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Empty:
      return nullptr;
    case Value::Kind::Integer:
      return v.integer;
    case Value::Kind::Boolean:
      return v.integer != 0;
    case Value::Kind::BigInteger:  // beyond what JSON readers take as a number
    case Value::Kind::Text:
    case Value::Kind::Fraction:    // exact, as "p/q"
    case Value::Kind::Polynomial:  // exact coefficients, as in the other formats
      return v.text;
    case Value::Kind::Real:  // reads back to the same double; JSON has no infinity or NaN
      return std::isfinite(v.real) ? nlohmann::ordered_json(v.real) : nlohmann::ordered_json(v.Text());
    case Value::Kind::OverBudget:
      return v.Text();
  }
  return nullptr;
}

std::string Line(const TableOptions& o, int64_t number, const std::string& name,
                 const std::vector<Value>& row, const std::string& graph6) {
  if (o.format == Format::Json) {
    nlohmann::ordered_json object{{"number", number}, {"name", name}};
    for (size_t i = 0; i < o.columns.size(); ++i) object[InfoOf(o.columns[i]).name] = JsonValue(row[i]);
    object["graph6"] = graph6;
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  std::vector<std::string> fields{std::to_string(number), name};
  for (size_t i = 0; i < o.columns.size(); ++i) fields.push_back(row[i].Text());
  fields.push_back(graph6);
  return TableLine(fields, o.format == Format::Csv ? TableTextFormat::Csv : TableTextFormat::Tsv);
}

bool Refuse(const std::string& text) {
  Fail(text);
  return false;
}

bool ParseTableArgs(const Args& args, TableOptions& o) {
  std::string error;
  const std::vector<CliOption> options = {
      {"--columns", true,
       [&](const std::string& value) {
         return ParseColumnList(value, o.columns, error) ? Fault() : "--columns: " + error;
       }},
      {"--where", true,
       [&](const std::string& value) {
         return CompileFilter(value, o.filter, error) ? Fault() : "--where: " + error;
       }},
      {"--sort", true,
       [&](const std::string& value) {
         std::string name = value;
         o.descending = name.starts_with('-');
         if (o.descending) name.erase(0, 1);
         o.sortByName = name == "name";
         if (name != "number" && !o.sortByName) {
           o.sort = FindColumn(name);
           if (!o.sort) return "--sort: unknown column '" + name + "'";
         }
         return Fault();
       }},
      {"--format", true,
       [&](const std::string& f) {
         if (f != "tsv" && f != "csv" && f != "json") return "--format: tsv, csv or json, not '" + f + "'";
         o.format = f == "tsv" ? Format::Tsv : (f == "csv" ? Format::Csv : Format::Json);
         return Fault();
       }},
  };
  auto unexpected = [](const std::string& word) { return "unexpected argument '" + word + "'"; };
  const CliSyntax syntax{OptionWords::Dashed, UnknownOption::TakesAValue,
                         [](const std::string& option) { return option + " needs a value"; }, unexpected};
  const Fault fault = ReadOptions(args, options, syntax, [&](const std::string& word) {
    if (!o.library.empty()) return unexpected(word);
    o.library = word;
    return Fault();
  });
  if (!fault.empty()) return Refuse(fault);
  if (o.library.empty())
    return Refuse(
        "usage: table LIB|- [--columns a,b,...] [--where EXPR] [--sort [-]COL] [--format tsv|csv|json]");
  return true;
}

// Where each wanted column sits in the computed row, adding it when missing.
size_t Slot(std::vector<Column>& computed, Column c) {
  const auto found = std::find(computed.begin(), computed.end(), c);
  if (found != computed.end()) return static_cast<size_t>(found - computed.begin());
  computed.push_back(c);
  return computed.size() - 1;
}

// The table of a graph6/sparse6 stream on standard input: each block of rows written as soon as it
// and those before it are done, so that memory stays bounded and an interrupt leaves whole rows.
int StreamTable(const TableOptions& o) {
  if (o.sort || o.sortByName || o.descending)
    return Fail("--sort: a stream is written as it is read; sort a file instead");
  std::vector<Column> computed = o.columns;
  std::vector<size_t> filterSlots;
  for (Column c : o.filter.Columns()) filterSlots.push_back(Slot(computed, c));
  const std::atomic<bool>* stop = StopOnSignals();
  const TableTextFormat text = o.format == Format::Csv ? TableTextFormat::Csv : TableTextFormat::Tsv;
  bool written = true, first = true;
  if (o.format != Format::Json) {
    std::vector<std::string> header{"number", "name"};
    for (Column c : o.columns) header.emplace_back(InfoOf(c).name);
    header.emplace_back("graph6");
    written = WriteAll(1, TableLine(header, text) + "\n");
  }
  auto perGraph = [&](int64_t number, const TreeTag& graph, std::vector<Value>& row, StreamBlock& out) {
    std::vector<Value> cells;
    for (size_t slot : filterSlots) cells.push_back(row[slot]);
    if (!o.filter.Matches(cells)) return;
    if (o.format == Format::Json) out.text += ",\n";
    out.text += Line(o, number, "G" + std::to_string(number), row, NautyText(graph));
    if (o.format != Format::Json) out.text += '\n';
  };
  auto perBlock = [&](StreamBlock& block) {
    PrintStreamNotes(block);
    if (block.text.empty() || !written) return;
    if (o.format == Format::Json && first) block.text.replace(0, 2, "[\n");
    first = false;
    written = WriteAll(1, block.text);
  };
  const int status = StreamStatus(ForEachStreamGraph(0, computed, perGraph, perBlock, 0, stop));
  if (o.format == Format::Json && written) written = WriteAll(1, first ? "[]\n" : "\n]\n");
  if (!written) return Fail("cannot write the table");
  return status;
}

int StreamDuplicates() {
  const Column form = Column::CanonicalForm;
  std::map<std::string, std::vector<int64_t>, std::less<>> classes;
  nlohmann::ordered_json unjudged = nlohmann::ordered_json::array();
  int64_t count = 0;
  auto perGraph = [&](int64_t, const TreeTag&, std::vector<Value>& row, StreamBlock& out) {
    out.rows.push_back(std::move(row));
  };
  // A block's graphs are numbered one after the other.
  auto perBlock = [&](StreamBlock& block) {
    PrintStreamNotes(block);
    for (std::vector<Value>& row : block.rows) {
      ++count;
      if (row[0].text.empty())
        unjudged.push_back({{"number", count}, {"name", "G" + std::to_string(count)}});
      else
        classes[std::move(row[0].text)].push_back(count);
    }
  };
  const int status = StreamStatus(ForEachStreamGraph(0, {&form, 1}, perGraph, perBlock, 0, StopOnSignals()));
  if (status == 130) return status;
  std::vector<const std::vector<int64_t>*> repeated;
  for (const auto& [text, members] : classes)
    if (members.size() > 1) repeated.push_back(&members);
  std::sort(repeated.begin(), repeated.end(), [](auto* a, auto* b) { return a->front() < b->front(); });
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (const auto* members : repeated) {
    nlohmann::ordered_json group = nlohmann::ordered_json::array();
    for (int64_t k : *members) group.push_back({{"number", k}, {"name", "G" + std::to_string(k)}});
    groups.push_back(std::move(group));
  }
  const bool printed = PrintJson({{"fileName", kStandardInput},
                                  {"count", count},
                                  {"classes", classes.size()},
                                  {"groups", std::move(groups)},
                                  {"unjudged", std::move(unjudged)}});
  return printed ? status : 1;
}

}  // namespace

int RunTable(const Args& args) {
  TableOptions o;
  if (!ParseTableArgs(args, o)) return 1;
  if (o.library == kStandardInput) return StreamTable(o);
  LibraryIndex index;
  LibraryNotes notes;
  if (!ReadLibraryIndex(o.library, index, &notes)) return Fail("cannot open the library " + o.library);
  PrintNotes(o.library, notes);

  std::vector<Column> computed = o.columns;
  std::vector<size_t> filterSlots;
  for (Column c : o.filter.Columns()) filterSlots.push_back(Slot(computed, c));
  const size_t sortSlot = o.sort ? Slot(computed, *o.sort) : 0;

  // Rows are made a block at a time, so that an unsorted table streams in bounded memory.
  struct Row {
    bool kept = false;
    Value key;
    std::string line;
  };
  const int64_t count = static_cast<int64_t>(index.entries.size());
  const int64_t kBlock = int64_t{1} << 18;
  std::vector<Row> sorted;
  std::vector<Row> block;
  const bool sorting = o.sort || o.sortByName || o.descending;
  std::string out;
  bool first = true;
  auto emit = [&](const std::string& line) {
    if (o.format == Format::Json) out += first ? "[\n" : ",\n";
    out += line;
    if (o.format != Format::Json) out += '\n';
    first = false;
    if (out.size() > (1u << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  };
  if (o.format != Format::Json) {
    std::vector<std::string> header{"number", "name"};
    for (Column c : o.columns) header.emplace_back(InfoOf(c).name);
    header.emplace_back("graph6");
    out = TableLine(header, o.format == Format::Csv ? TableTextFormat::Csv : TableTextFormat::Tsv) + "\n";
  }
  for (int64_t begin = 0; begin < count; begin += kBlock) {
    const int64_t end = std::min(count, begin + kBlock);
    block.assign(static_cast<size_t>(end - begin), Row());
    auto sink = [&](int64_t k, const TreeTag& graph, std::vector<Value>& row) {
      std::vector<Value> cells;
      for (size_t slot : filterSlots) cells.push_back(row[slot]);
      Row& r = block[static_cast<size_t>(k - begin)];
      if (!o.filter.Matches(cells)) return;
      r.kept = true;
      const std::string name(index.entries.Name(static_cast<size_t>(k)));
      if (o.sort) r.key = row[sortSlot];
      if (o.sortByName) r.key = {Value::Kind::Text, 0, name};
      r.line = Line(o, k + 1, name, row, NautyText(graph));
    };
    if (!ForEachGraph(o.library, index.entries, begin, end, computed, sink))
      return Fail("cannot read the library " + o.library);
    for (Row& r : block) {
      if (!r.kept) continue;
      if (sorting)
        sorted.push_back(std::move(r));
      else
        emit(r.line);
    }
  }
  // Ties keep library order, also when descending.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Row& a, const Row& b) {
    const int c = CompareValues(a.key, b.key);
    return o.descending && !a.key.Empty() && !b.key.Empty() ? c > 0 : c < 0;
  });
  for (const Row& r : sorted) emit(r.line);
  if (o.format == Format::Json) out += first ? "[]\n" : "\n]\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int RunDuplicates(const Args& args) {
  if (args.size() != 1) return Fail("usage: duplicates LIB|-");
  if (args[0] == kStandardInput) return StreamDuplicates();
  LibraryIndex index;
  if (!ReadLibraryIndex(args[0], index)) return Fail("cannot open the library " + args[0]);
  const int64_t count = static_cast<int64_t>(index.entries.size());
  std::vector<std::string> forms(static_cast<size_t>(count));
  const Column form = Column::CanonicalForm;
  auto sink = [&](int64_t k, const TreeTag&, std::vector<Value>& row) { forms[k] = std::move(row[0].text); };
  if (!ForEachGraph(args[0], index.entries, 0, count, {&form, 1}, sink))
    return Fail("cannot read the library " + args[0]);
  // Graphs without a form (lists that are not symmetric, too large for nauty) are not judged.
  std::map<std::string_view, std::vector<int64_t>> classes;
  nlohmann::ordered_json unjudged = nlohmann::ordered_json::array();
  for (int64_t k = 0; k < count; ++k) {
    if (forms[k].empty())
      unjudged.push_back(
          {{"number", k + 1}, {"name", std::string(index.entries.Name(static_cast<size_t>(k)))}});
    else
      classes[forms[k]].push_back(k);
  }
  std::vector<const std::vector<int64_t>*> repeated;
  for (const auto& [text, members] : classes)
    if (members.size() > 1) repeated.push_back(&members);
  std::sort(repeated.begin(), repeated.end(), [](auto* a, auto* b) { return a->front() < b->front(); });
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (const auto* members : repeated) {
    nlohmann::ordered_json group = nlohmann::ordered_json::array();
    for (int64_t k : *members)
      group.push_back({{"number", k + 1}, {"name", std::string(index.entries.Name(static_cast<size_t>(k)))}});
    groups.push_back(std::move(group));
  }
  PrintJson({{"fileName", index.fileName},
             {"count", count},
             {"classes", classes.size()},
             {"groups", std::move(groups)},
             {"unjudged", std::move(unjudged)}});
  return 0;
}
