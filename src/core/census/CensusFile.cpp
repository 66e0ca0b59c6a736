/*
 * Turns census results and checkpoints into JSON text and reads them back, checking the tallies
 * against the request before handing them on. Writers and readers come in pairs over one layout,
 * so a change on one side needs the same change on the other. OrdersJson and OrdersFromJson carry
 * the tallies for both kinds of file: a result puts them beside a manifest, while a checkpoint
 * repeats them for each walker and ends with a checksum. A result is read against the request in
 * its own manifest, a checkpoint against the head of the run that wants to resume.
 */
#include "census/CensusFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "census/FreeTreeCounts.h"
#include "text/Text.h"

namespace {

using Json = nlohmann::ordered_json;

const char kCensusFormatName[] = "quenlor-census";
const char kCheckpointFormatName[] = "quenlor-census-checkpoint";

// [number, graph6], and the piece third while the number counts within it.
Json TreeJson(const CensusTree& t) {
  Json j = Json::array({t.index, t.graph6});
  if (t.piece >= 0) j.push_back(t.piece);
  return j;
}

// The order must be a valid index into kFreeTreeCounts; callers pass orders of a request that
// MakeCensusPlan has accepted. A two-element array gives piece -1. On false t may be partly filled
// and must be dropped.
bool TreeFromJson(const Json& j, int32_t order, CensusTree& t) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3 || !j[0].is_number_integer() || !j[1].is_string())
    return false;
  t.index = j[0].get<int64_t>();
  t.graph6 = j[1].get<std::string>();
  t.piece = -1;
  if (j.size() == 3) {
    if (!j[2].is_number_integer() || j[2].get<int64_t>() < 0) return false;
    t.piece = j[2].get<int64_t>();
  }
  // The number of trees in the order also bounds a number that counts within a piece, as no piece
  // holds more than its order. For order 10, with 106 free trees, the numbers 0 and 107 are
  // refused.
  return t.index >= 1 && t.index <= kFreeTreeCounts[order] && t.graph6.size() < 1000;
}

// How the trees of each order were split into pieces.
Json SplitJson(const CensusRequest& request, int64_t parts) {
  Json depths = Json::array();
  // Both readers compare these depths with ones rebuilt from the request. Should SplitDepth come
  // to give another depth for the same order and parts, older files are refused instead of having
  // their pieces confused with new ones.
  for (int32_t n = request.minOrder; n <= request.maxOrder; ++n) depths.push_back(SplitDepth(n, parts));
  return {{"pieces", "level-sequence prefixes"}, {"depths", std::move(depths)}};
}

bool IsWhole(const Json& j) { return j.is_number_integer(); }

Json OptionsJson(const CensusRequest& request) {
  // An absent condition or pair is stored as null, which RequestFromManifest turns back into an
  // empty one. The order of the keys counts as well, since ordered_json keeps it and shards are
  // compared by the dumped text.
  Json j;
  j["orders"] = Json::array({request.minOrder, request.maxOrder});
  j["columns"] = request.columns;
  j["where"] = request.where.empty() ? Json(nullptr) : Json(request.where);
  j["pair"] = request.pair.empty() ? Json(nullptr) : Json(request.pair);
  return j;
}

// "R/M" as two whole numbers.
bool ParsePart(const std::string& text, int64_t& r, int64_t& m) {
  // "2/8" gives r = 2 and m = 8, still counted from 1; the caller checks the range and subtracts
  // one. Both numbers are parsed before either output is written, so a failure leaves r and m
  // alone.
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  const auto a = ParseInteger<int64_t>(text.substr(0, slash));
  const auto b = ParseInteger<int64_t>(text.substr(slash + 1));
  if (!a || !b) return false;
  r = *a;
  m = *b;
  return true;
}

Json OrdersJson(const CensusRequest& request, const CensusTally& tally) {
  // request.columns and o.columns are walked by one index, so the tally must hold its columns in
  // the request's order.
  Json orders = Json::array();
  for (const OrderTally& o : tally) {
    Json j;
    j["order"] = o.order;
    j["trees"] = o.trees;
    Json columns = Json::object();
    for (size_t c = 0; c < request.columns.size(); ++c) {
      const ColumnTally& t = o.columns[c];
      Json col;
      // With no trees there are no extremes, and null keeps the tally's initial values from being
      // taken for measured ones.
      const bool any = o.trees > 0;
      col["min"] = any ? Json(t.min) : Json(nullptr);
      col["min_tree"] = any ? TreeJson(t.minTree) : Json(nullptr);
      col["max"] = any ? Json(t.max) : Json(nullptr);
      col["max_tree"] = any ? TreeJson(t.maxTree) : Json(nullptr);
      Json h = Json::array();
      for (const auto& [value, count] : Histogram(t)) h.push_back(Json::array({value, count}));
      col["histogram"] = std::move(h);
      columns[request.columns[c]] = std::move(col);
    }
    j["columns"] = std::move(columns);
    if (!request.pair.empty()) {
      Json cells = Json::array();
      for (const auto& [key, cell] : o.pair)
        cells.push_back(
            Json::array({key.first, key.second, cell.count, cell.first.index, cell.first.graph6}));
      // While numbers count within pieces, each cell's first tree names its piece too.
      size_t i = 0;
      // cells was filled by walking the same map, so cells[i] belongs to the i-th key here. The
      // piece makes a cell six elements long instead of five, and the reader tells the two forms
      // apart by that length.
      for (const auto& [key, cell] : o.pair) {
        if (cell.first.piece >= 0) cells[i].push_back(cell.first.piece);
        ++i;
      }
      j["pair"] = {{"columns", request.pair}, {"cells", std::move(cells)}};
    }
    if (!request.where.empty()) {
      Json first = Json::array();
      for (const CensusTree& t : o.firstMatches) first.push_back(TreeJson(t));
      j["where"] = {{"condition", request.where}, {"count", o.matches}, {"first", std::move(first)}};
    }
    if (!o.pieces.empty()) {
      Json pieces = Json::array();
      for (const auto& [piece, size] : o.pieces) pieces.push_back(Json::array({piece, size}));
      j["pieces"] = std::move(pieces);
    }
    orders.push_back(std::move(j));
  }
  return orders;
}

// Reads what OrdersJson wrote for request; false and a message when it does not fit.
bool OrdersFromJson(const Json& orders, const CensusRequest& request, CensusTally& tally,
                    std::string& error) {
  // The tally is built up order by order and may hold the first orders when a later one fails, so
  // it counts only when true is returned.
  tally.clear();
  const size_t count = static_cast<size_t>(request.maxOrder - request.minOrder + 1);
  if (!orders.is_array() || orders.size() != count) {
    error = "the orders do not match the options";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const Json& j = orders[i];
    OrderTally o;
    // The order follows from the position and not from the file: with minOrder 4, entry 3 must
    // call itself order 7. This also keeps the index into kFreeTreeCounts within the request's
    // range.
    o.order = request.minOrder + static_cast<int32_t>(i);
    auto bad = [&](const std::string& what) {
      error = "order " + std::to_string(o.order) + ": " + what;
      return false;
    };
    if (!j.is_object() || j.value("order", Json()) != Json(o.order)) return bad("missing or out of place");
    const Json& trees = j.value("trees", Json());
    if (!IsWhole(trees) || trees.get<int64_t>() < 0 || trees.get<int64_t>() > kFreeTreeCounts[o.order])
      return bad("no valid tree count");
    o.trees = trees.get<int64_t>();
    if (j.contains("pieces")) {
      const Json& pieces = j["pieces"];
      int64_t sum = 0;
      if (!pieces.is_array()) return bad("a damaged list of pieces");
      for (const Json& e : pieces) {
        // Comparing with o.trees - sum, rather than adding first, keeps a huge size from
        // overflowing: with 10 trees and 7 already listed, the next piece may hold at most 3.
        // Piece numbers must rise strictly, which also rules out duplicates. A sum that falls
        // short passes here; ReadCensusResult then insists on equality.
        if (!e.is_array() || e.size() != 2 || !IsWhole(e[0]) || !IsWhole(e[1]) || e[0].get<int64_t>() < 0 ||
            e[1].get<int64_t>() < 1 || e[1].get<int64_t>() > o.trees - sum ||
            (!o.pieces.empty() && e[0].get<int64_t>() <= o.pieces.rbegin()->first))
          return bad("a damaged list of pieces");
        sum += e[1].get<int64_t>();
        o.pieces[e[0].get<int64_t>()] = e[1].get<int64_t>();
      }
    }
    const Json& columns = j.value("columns", Json());
    if (!columns.is_object() || columns.size() != request.columns.size())
      return bad("the columns do not match");
    for (const std::string& name : request.columns) {
      if (!columns.contains(name) || !columns[name].is_object()) return bad("no column " + name);
      const Json& c = columns[name];
      ColumnTally t;
      // For an order without trees the nulls that OrdersJson wrote are not read. Its histogram
      // must then be empty, as an entry counts at least 1, which is more than the 0 trees left.
      if (o.trees > 0) {
        if (!IsWhole(c.value("min", Json())) || !IsWhole(c.value("max", Json())) ||
            !TreeFromJson(c.value("min_tree", Json()), o.order, t.minTree) ||
            !TreeFromJson(c.value("max_tree", Json()), o.order, t.maxTree))
          return bad(name + ": no valid extremes");
        t.min = c["min"].get<int64_t>();
        t.max = c["max"].get<int64_t>();
      }
      const Json& h = c.value("histogram", Json());
      if (!h.is_array()) return bad(name + ": no histogram");
      int64_t sum = 0;
      for (const Json& e : h) {
        if (!e.is_array() || e.size() != 2 || !IsWhole(e[0]) || !IsWhole(e[1]) || e[1].get<int64_t>() < 1 ||
            e[1].get<int64_t>() > o.trees - sum)
          return bad(name + ": a damaged histogram");
        const int64_t value = e[0].get<int64_t>();
        if (value < t.min || value > t.max) return bad(name + ": a histogram value outside its extremes");
        sum += e[1].get<int64_t>();
        AddToHistogram(t, value, e[1].get<int64_t>());
      }
      // Each tree has one value in a column, so the counts must come to exactly the number of
      // trees. The joint histogram below is held to the same sum.
      if (sum != o.trees) return bad(name + ": the histogram does not add up to the trees");
      o.columns.push_back(std::move(t));
    }
    if (!request.pair.empty()) {
      const Json& p = j.value("pair", Json());
      if (!p.is_object() || p.value("columns", Json()) != Json(request.pair) ||
          !p.value("cells", Json()).is_array())
        return bad("no joint histogram of " + request.pair[0] + " and " + request.pair[1]);
      int64_t sum = 0;
      for (const Json& e : p["cells"]) {
        PairCell cell;
        // Size 0 stands for anything that is not an array, and the size is tested first, so
        // elements are indexed only where they exist. The elements from the fourth on are put back
        // together as the array TreeFromJson takes: a cell starting 2, 5, 9, 14 means 9 trees with
        // the values 2 and 5, the first of them number 14.
        const size_t size = e.is_array() ? e.size() : 0;
        if (size < 5 || size > 6 || !IsWhole(e[0]) || !IsWhole(e[1]) || !IsWhole(e[2]) ||
            !TreeFromJson(size == 5 ? Json::array({e[3], e[4]}) : Json::array({e[3], e[4], e[5]}), o.order,
                          cell.first) ||
            e[2].get<int64_t>() < 1 || e[2].get<int64_t>() > o.trees - sum)
          return bad("a damaged joint histogram");
        cell.count = e[2].get<int64_t>();
        sum += cell.count;
        // try_emplace leaves an existing key alone and reports it; an assignment would replace the
        // earlier cell although its count is already in sum.
        if (!o.pair.try_emplace({e[0].get<int64_t>(), e[1].get<int64_t>()}, cell).second)
          return bad("a joint histogram cell given twice");
      }
      if (sum != o.trees) return bad("the joint histogram does not add up to the trees");
    }
    if (!request.where.empty()) {
      const Json& w = j.value("where", Json());
      if (!w.is_object() || w.value("condition", Json()) != Json(request.where) ||
          !IsWhole(w.value("count", Json())) || !w.value("first", Json()).is_array())
        return bad("no count for the condition");
      o.matches = w["count"].get<int64_t>();
      if (o.matches < 0 || o.matches > o.trees) return bad("a condition count beyond the trees");
      for (const Json& e : w["first"]) {
        CensusTree t;
        if (!TreeFromJson(e, o.order, t) || o.firstMatches.size() >= kCensusMatchesKept ||
            (!o.firstMatches.empty() && !o.firstMatches.back().Before(t)))
          return bad("a damaged list of the trees that meet the condition");
        o.firstMatches.push_back(std::move(t));
      }
      // The list is capped, so its length follows from the count: it equals matches while these
      // are few, and kCensusMatchesKept beyond that.
      if (static_cast<int64_t>(o.firstMatches.size()) != std::min<int64_t>(o.matches, kCensusMatchesKept))
        return bad("the list of the trees that meet the condition does not fit its count");
    }
    tally.push_back(std::move(o));
  }
  return true;
}

// The options a result was made with, read back from its manifest.
bool RequestFromManifest(const Json& m, CensusRequest& request, std::string& error) {
  // at() throws on a missing key and get on a wrong type, and both end in the catch. Failures up
  // to there leave error empty, so ReadCensusResult reports the damage without a detail;
  // MakeCensusPlan at the end may supply one.
  try {
    const Json& o = m.at("options");
    const auto orders = o.at("orders").get<std::vector<int32_t>>();
    if (orders.size() != 2) return false;
    request.minOrder = orders[0];
    request.maxOrder = orders[1];
    request.columns = o.at("columns").get<std::vector<std::string>>();
    request.where = o.at("where").is_null() ? "" : o.at("where").get<std::string>();
    request.pair =
        o.at("pair").is_null() ? std::vector<std::string>() : o.at("pair").get<std::vector<std::string>>();
    int64_t r = 0, mod = 0;
    // The file counts parts from 1 and the request from 0: "2/8" becomes part 1 of 8, while "0/8"
    // and "9/8" are refused.
    if (!ParsePart(m.at("part").get<std::string>(), r, mod) || r < 1 || r > mod) return false;
    request.part = r - 1;
    request.parts = mod;
  } catch (const Json::exception&) {
    return false;
  }
  return MakeCensusPlan(request, error).has_value();
}

// Reads a whole file of at most maxBytes.
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
  std::error_code ec;
  // Asking for a regular file turns away directories and pipes, for which the size that bounds the
  // read below means nothing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + " is not a readable file";
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > maxBytes) {
    error = path + (ec ? " cannot be read" : " is larger than a census file can be");
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  text.assign(size, '\0');
  const size_t got = std::fread(text.data(), 1, size, f);
  std::fclose(f);
  // Keeps only the bytes that arrived, in case the file became shorter after its size was taken.
  text.resize(got);
  return true;
}

uint64_t Fnv1a(const std::string& text) {
  // Each byte is XORed in before the multiplication, which wraps modulo 2^64; unsigned char keeps
  // bytes above 127 from being sign-extended. The result is stored in checkpoints, so changing
  // either constant would make existing ones fail their checksum.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(uint64_t v) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
  return buffer;
}

Json SavedJson(const CensusRequest& request, const CensusWalker::Saved& s) {
  Json j;
  j["order"] = s.order;
  j["started"] = s.started;
  j["piece"] = s.piece;
  j["target"] = s.target;
  j["index"] = s.index;
  // A walker that has not started leaves its tree position out, and SavedFromJson looks for it
  // only when started is true. The six numbers of successor carry no names in the file, so their
  // order here must match the indexes used there.
  if (s.started) {
    j["level"] = s.trees.level;
    j["parent"] = s.trees.parent;
    j["successor"] = {s.trees.p, s.trees.q, s.trees.h1, s.trees.h2, s.trees.c, s.trees.r};
  }
  j["orders"] = OrdersJson(request, s.tally);
  return j;
}

bool SavedFromJson(const Json& j, const CensusRequest& request, CensusWalker::Saved& s, std::string& error) {
  try {
    s.order = j.at("order").get<int32_t>();
    s.started = j.at("started").get<bool>();
    s.piece = j.at("piece").get<int64_t>();
    s.target = j.at("target").get<int64_t>();
    s.index = j.at("index").get<int64_t>();
    if (s.started) {
      s.trees.level = j.at("level").get<std::vector<int32_t>>();
      s.trees.parent = j.at("parent").get<std::vector<int32_t>>();
      const auto successor = j.at("successor").get<std::vector<int32_t>>();
      if (successor.size() != 6) return false;
      s.trees.p = successor[0];
      s.trees.q = successor[1];
      s.trees.h1 = successor[2];
      s.trees.h2 = successor[3];
      s.trees.c = successor[4];
      s.trees.r = successor[5];
    }
  } catch (const Json::exception&) {
    error = "a damaged walker state";
    return false;
  }
  // j is known to be an object here, since at() would have thrown otherwise, so value() can be
  // called outside the try.
  return OrdersFromJson(j.value("orders", Json()), request, s.tally, error);
}

// Serves twice: CheckpointText starts the file with it, and ReadCheckpoint rebuilds it from the
// current run to compare. A field added here is compared only once kMustMatch names it too.
Json HeadJson(const CheckpointHead& head) {
  Json j;
  j["format"] = kCheckpointFormatName;
  j["format_version"] = kCensusFormat;
  j["version"] = head.version;
  j["options"] = OptionsJson(head.request);
  j["part"] = PartText(head.request);
  j["split"] = SplitJson(head.request, head.request.parts);
  j["threads"] = head.threads;
  return j;
}

}  // namespace

std::string CensusOptionsText(const CensusRequest& request) { return OptionsJson(request).dump(); }

std::string PartText(const CensusRequest& request) {
  return std::to_string(request.part + 1) + "/" + std::to_string(request.parts);
}

std::string CensusResultText(const CensusResult& result) {
  Json m;
  m["program"] = "quenlor-cli census";
  m["version"] = result.version;
  m["format_version"] = kCensusFormat;
  m["options"] = OptionsJson(result.request);
  m["part"] = PartText(result.request);
  // A merged result has parts set back to 1, but its pieces were cut for the number of shards, so
  // mergedParts describes the split. Four merged shards record the depths for 4 parts, and
  // ReadCensusResult chooses the number by the same rule.
  m["split"] = SplitJson(result.request, result.mergedParts > 0 ? result.mergedParts : result.request.parts);
  Json trees = Json::object();
  int64_t total = 0;
  for (const OrderTally& o : result.tally) {
    trees[std::to_string(o.order)] = o.trees;
    total += o.trees;
  }
  m["trees"] = std::move(trees);
  m["total_trees"] = total;
  m["seconds"] = result.seconds;
  if (result.mergedParts > 0) m["merged_parts"] = result.mergedParts;
  Json j;
  j["format"] = kCensusFormatName;
  j["manifest"] = std::move(m);
  j["orders"] = OrdersJson(result.request, result.tally);
  return j.dump(1) + "\n";
}

bool ReadCensusResult(const std::string& path, CensusResult& result, std::string& error) {
  result = {};
  std::string text;
  if (!ReadSmallFile(path, kMaxCensusFile, text, error)) return false;
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.value("format", Json()) != kCensusFormatName ||
      !j.value("manifest", Json()).is_object()) {
    error = path + " is not a census result";
    return false;
  }
  const Json& m = j["manifest"];
  // The format version is compared before the rest of the manifest is read, since the meaning of
  // the other fields depends on it.
  if (m.value("format_version", Json()) != Json(kCensusFormat)) {
    error = path + " is in another census format (" + m.value("format_version", Json()).dump() + ")";
    return false;
  }
  std::string why;
  if (!RequestFromManifest(m, result.request, why)) {
    error = path + ": the manifest is damaged" + (why.empty() ? "" : ": " + why);
    return false;
  }
  if (!OrdersFromJson(j.value("orders", Json()), result.request, result.tally, why)) {
    error = path + ": " + why;
    return false;
  }
  // A shard's pieces must account for all its trees: 12 trees need pieces that come to 12, and an
  // empty list fails. A census in one part may leave the list out, but a list that is there must
  // add up as well.
  for (const OrderTally& o : result.tally) {
    int64_t sum = 0;
    for (const auto& [piece, size] : o.pieces) sum += size;
    if (sum != o.trees && (result.request.parts > 1 || !o.pieces.empty())) {
      error = path + ": order " + std::to_string(o.order) + ": the pieces do not add up to the trees";
      return false;
    }
  }
  result.version = m.value("version", std::string());
  if (m.value("seconds", Json()).is_number()) result.seconds = m["seconds"].get<double>();
  if (IsWhole(m.value("merged_parts", Json()))) result.mergedParts = m["merged_parts"].get<int64_t>();
  const int64_t parts = result.mergedParts > 0 ? result.mergedParts : result.request.parts;
  if (result.mergedParts < 0 || result.mergedParts > 100000 ||
      m.value("split", Json()) != SplitJson(result.request, parts)) {
    error = path + " was split into pieces in another way (" + m.value("split", Json()).dump() +
            "); shards of one census share one split";
    return false;
  }
  return true;
}

std::string CheckpointText(const CheckpointHead& head, const std::vector<CensusWalker::Saved>& walkers,
                           const std::vector<int64_t>& claims, double seconds) {
  Json j = HeadJson(head);
  j["seconds"] = seconds;
  j["claims"] = claims;
  // Each walker keeps its own partial tallies, so the orders are written once per walker and are
  // not merged here.
  Json saved = Json::array();
  for (const CensusWalker::Saved& s : walkers) saved.push_back(SavedJson(head.request, s));
  j["walkers"] = std::move(saved);
  // The checksum covers the rest, so that a damaged checkpoint is refused rather than resumed.
  j["checksum"] = Hex(Fnv1a(j.dump()));
  return j.dump() + "\n";
}

bool ReadCheckpoint(const std::string& path, const CheckpointHead& head,
                    std::vector<CensusWalker::Saved>& walkers, std::vector<int64_t>& claims, double& seconds,
                    std::string& error) {
  std::string text;
  if (!ReadSmallFile(path, kMaxCensusFile, text, error)) return false;
  const std::string refused = "the checkpoint " + path + " ";
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.value("format", Json()) != kCheckpointFormatName) {
    error = refused + "is not a census checkpoint";
    return false;
  }
  // Undoes the last step of CheckpointText: with the checksum taken out, dumping the parsed value
  // has to give back the hashed text. That works because ordered_json keeps the keys in file order
  // and both sides dump in the same compact form; a difference in either would refuse undamaged
  // checkpoints.
  const std::string checksum = j.value("checksum", std::string());
  j.erase("checksum");
  if (checksum != Hex(Fnv1a(j.dump()))) {
    error = refused + "is damaged (its checksum does not match)";
    return false;
  }
  const Json expected = HeadJson(head);
  // Each key listed must exist in HeadJson, because operator[] on a const object may not be used
  // for a missing key. The thread count has to agree because the file holds one state per walker.
  const std::pair<const char*, const char*> kMustMatch[] = {
      {"format_version", "in another checkpoint format"},
      {"version", "by another version"},
      {"options", "with other options"},
      {"part", "for another part"},
      {"split", "under another split"},
      {"threads", "with another thread count"}};
  for (const auto& [key, what] : kMustMatch) {
    if (j.value(key, Json()) != expected[key]) {
      error = refused + "was written " + what + " (" + j.value(key, Json()).dump() + ", this run has " +
              expected[key].dump() + "): resume it as it was started, or start afresh with another file";
      return false;
    }
  }
  const Json& saved = j.value("walkers", Json());
  const Json& dealt = j.value("claims", Json());
  if (!saved.is_array() || saved.size() != walkers.size() || !j.value("seconds", Json()).is_number() ||
      !dealt.is_array() ||
      dealt.size() != static_cast<size_t>(head.request.maxOrder - head.request.minOrder + 1)) {
    error = refused + "is damaged";
    return false;
  }
  claims.clear();
  for (const Json& c : dealt) {
    if (!IsWhole(c) || c.get<int64_t>() < 0 || c.get<int64_t>() > kFreeTreeCounts[kMaxCensusOrder]) {
      error = refused + "is damaged";
      return false;
    }
    claims.push_back(c.get<int64_t>());
  }
  // Fills the walkers in place, so a failure at a later one leaves the earlier ones overwritten.
  // seconds is set last, once everything else has been accepted.
  for (size_t i = 0; i < walkers.size(); ++i) {
    std::string why;
    if (!SavedFromJson(saved[i], head.request, walkers[i], why)) {
      error = refused + "is damaged" + (why.empty() ? "" : ": " + why);
      return false;
    }
  }
  seconds = j["seconds"].get<double>();
  return true;
}
