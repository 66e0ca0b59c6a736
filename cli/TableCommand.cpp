// table: one row of invariants per graph of a library; duplicates: its graphs grouped up to
// isomorphism. Both compute on every core.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "Commands.h"
#include "GraphArgument.h"
#include "JsonStream.h"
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

// The defaults describe a call that names only the library: default columns, library order,
// tab-separated text. ParseTableArgs overwrites what the arguments mention and leaves the rest.
struct TableOptions {
  std::string library;
  std::vector<Column> columns = DefaultColumns();
  Filter filter;
  std::optional<Column> sort;
  bool sortByName = false, descending = false;
  Format format = Format::Tsv;
};

// The length of the graph6 line of an n-vertex graph: the order, then six bits a byte of the
// upper triangle.
int64_t Graph6Length(int64_t n) { return (n <= 62 ? 1 : n <= 258047 ? 4 : 8) + (n * (n - 1) / 2 + 5) / 6; }

// The shorter of a record's graph6 and sparse6 lines (graph6 on a tie), sparse6 where graph6
// cannot hold it (loops, a pair listed twice, more than graph6's vertices); empty for lists that
// are not symmetric. A star of 100,000 vertices takes 0.3 MB so, not 833 MB of graph6.
std::string NautyText(const TreeTag& g) {
  std::string line, error;
  if (!CheckSymmetricLists(g, error)) return {};
  EncodeSparse6(g, line);
  std::string dense;
  if (Graph6Length(g.vertexCount) <= static_cast<int64_t>(line.size()) && EncodeGraph6(g, dense, error))
    return dense;
  return line;
}

// Exact counts that may pass 2^53, past which JSON readers round a number.
bool MayPassDoubles(Column c) {
  return c == Column::Automorphisms || c == Column::WienerIndex || c == Column::MerrifieldSimmonsIndex ||
         c == Column::HosoyaIndex;
}

// One JSON type a column: a number, a boolean or a string, or null for a cell without one. The
// counts that may pass 2^53 are strings of digits whatever their size; a cell over budget is
// null where the column is no string (the text formats say "over budget").
nlohmann::ordered_json JsonValue(const Value& v, Column c) {
  const ColumnType type = InfoOf(c).type;
  const bool text = type == ColumnType::Text || type == ColumnType::Fraction ||
                    type == ColumnType::Polynomial || (type == ColumnType::Integer && MayPassDoubles(c));
  switch (v.kind) {
    case Value::Kind::Empty:
      return nullptr;
    case Value::Kind::Integer:
      return text ? nlohmann::ordered_json(std::to_string(v.integer)) : nlohmann::ordered_json(v.integer);
    case Value::Kind::Boolean:
      return v.integer != 0;
    case Value::Kind::BigInteger:  // only in the columns of digits
    case Value::Kind::Text:
    case Value::Kind::Fraction:    // exact, as "p/q"
    case Value::Kind::Polynomial:  // exact coefficients, as in the other formats
      return v.text;
    case Value::Kind::Real:  // reads back to the same double; JSON has no infinity or NaN
      return std::isfinite(v.real) ? nlohmann::ordered_json(v.real) : nlohmann::ordered_json(nullptr);
    case Value::Kind::OverBudget:
      return text ? nlohmann::ordered_json(v.Text()) : nlohmann::ordered_json(nullptr);
  }
  return nullptr;
}

std::string Line(const TableOptions& o, int64_t number, const std::string& name,
                 const std::vector<Value>& row, const std::string& graph6) {
  if (o.format == Format::Json) {
    nlohmann::ordered_json object{{"number", number}, {"name", name}};
    for (size_t i = 0; i < o.columns.size(); ++i)
      object[InfoOf(o.columns[i]).name] = JsonValue(row[i], o.columns[i]);
    object["graph6"] = graph6;
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  std::vector<std::string> fields{std::to_string(number), name};
  for (size_t i = 0; i < o.columns.size(); ++i) fields.push_back(row[i].Text());
  fields.push_back(graph6);
  return TableLine(fields, o.format == Format::Csv ? TableTextFormat::Csv : TableTextFormat::Tsv);
}

// Lets the bool parser report and leave in one statement. Fail's own result is an exit code, which
// RunTable supplies itself when parsing fails.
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
  // Columns are only ever appended, so slots handed out earlier and the leading display columns
  // keep their positions.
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
  // A failed write stays marked on the stream, whichever block it was.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0
                                                          : Fail("cannot write the table to standard output");
}

// Grouping keeps one class number a graph and one form a class; the document is written as it
// goes, so that 20 million graphs do not build a tree of 20 million JSON objects.
int RunDuplicates(const Args& args) {
  if (args.size() != 1) return Fail("usage: duplicates LIB|-");
  if (args[0] == kStandardInput) return StreamDuplicates();
  LibraryIndex index;
  if (!ReadLibraryIndex(args[0], index)) return Fail("cannot open the library " + args[0]);
  const int64_t count = static_cast<int64_t>(index.entries.size());
  // Classes are numbered as their first graph comes; graphs without a form (lists that are not
  // symmetric, too large for nauty) are not judged and get -1.
  constexpr int32_t kUnjudged = -1;
  std::vector<int32_t> classOf(static_cast<size_t>(count), kUnjudged);
  std::vector<int64_t> classSize;
  std::unordered_map<std::string, int32_t> classes;
  const Column form = Column::CanonicalForm;
  const int64_t kBlock = int64_t{1} << 18;
  std::vector<std::string> forms;
  for (int64_t begin = 0; begin < count; begin += kBlock) {
    const int64_t end = std::min(count, begin + kBlock);
    forms.assign(static_cast<size_t>(end - begin), {});
    auto sink = [&](int64_t k, const TreeTag&, std::vector<Value>& row) {
      forms[static_cast<size_t>(k - begin)] = std::move(row[0].text);
    };
    if (!ForEachGraph(args[0], index.entries, begin, end, {&form, 1}, sink))
      return Fail("cannot read the library " + args[0]);
    for (int64_t k = begin; k < end; ++k) {
      std::string& text = forms[static_cast<size_t>(k - begin)];
      if (text.empty()) continue;
      const auto [at, added] = classes.try_emplace(std::move(text), static_cast<int32_t>(classSize.size()));
      if (added) classSize.push_back(0);
      ++classSize[static_cast<size_t>(at->second)];
      classOf[static_cast<size_t>(k)] = at->second;
    }
  }
  const size_t classCount = classes.size();
  classes = {};
  forms = {};
  // The graphs of the repeated classes in class order (which is the order of their first
  // graphs), each class's in library order: a counting sort.
  std::vector<int64_t> start(classSize.size() + 1, 0);
  for (size_t c = 0; c < classSize.size(); ++c)
    start[c + 1] = start[c] + (classSize[c] > 1 ? classSize[c] : 0);
  std::vector<int64_t> grouped(static_cast<size_t>(start.back()));
  std::vector<int64_t> fill(start.begin(), start.end() - 1);
  for (int64_t k = 0; k < count; ++k) {
    const int32_t c = classOf[static_cast<size_t>(k)];
    if (c != kUnjudged && classSize[static_cast<size_t>(c)] > 1) grouped[static_cast<size_t>(fill[c]++)] = k;
  }

  JsonStream json(stdout);
  auto member = [&](int64_t k) {
    json.BeginObject();
    json.Key("number");
    json.Int(k + 1);
    json.Key("name");
    json.String(index.entries.Name(static_cast<size_t>(k)));
    json.EndObject();
  };
  json.BeginObject();
  json.Key("fileName");
  json.String(index.fileName);
  json.Key("count");
  json.Int(count);
  json.Key("classes");
  json.Int(static_cast<int64_t>(classCount));
  json.Key("groups");
  json.BeginArray();
  for (size_t c = 0; c < classSize.size() && !json.Failed(); ++c) {
    if (classSize[c] < 2) continue;
    json.BeginArray();
    for (int64_t i = start[c]; i < start[c + 1]; ++i) member(grouped[static_cast<size_t>(i)]);
    json.EndArray();
  }
  json.EndArray();
  json.Key("unjudged");
  json.BeginArray();
  for (int64_t k = 0; k < count && !json.Failed(); ++k) {
    if (classOf[static_cast<size_t>(k)] == kUnjudged) member(k);
  }
  json.EndArray();
  json.EndObject();
  return json.Finish() ? 0 : Fail("cannot write to standard output");
}
