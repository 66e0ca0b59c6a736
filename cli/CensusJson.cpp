/*
 * Turns census options and per-order tallies into JSON and rebuilds tallies from such JSON. A tree
 * is stored as its index and graph6 text, a histogram as value and count pairs, and an order has
 * its pair and where parts just when the request asks for them. The request fixes the range of
 * orders and the column names in both directions, so reading needs the options the tallies were
 * written for. The reader checks the counts against the tree total of each order and stops at the
 * first mismatch.
 */
#include "CensusJson.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "census/FreeTreeCounts.h"

namespace {

Json TreeJson(const CensusTree& t) { return Json::array({t.index, t.graph6}); }

// The index limit comes from the table of free tree counts, so order must be a valid place in it.
// On false, t may already hold the rejected values.
bool TreeFromJson(const Json& j, int32_t order, CensusTree& t) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_string()) return false;
  t.index = j[0].get<int64_t>();
  t.graph6 = j[1].get<std::string>();
  return t.index >= 1 && t.index <= kFreeTreeCounts[order] && t.graph6.size() < 1000;
}

bool IsWhole(const Json& j) { return j.is_number_integer(); }

}  // namespace

Json CensusOptionsJson(const CensusRequest& request) {
  Json j;
  j["orders"] = Json::array({request.minOrder, request.maxOrder});
  j["columns"] = request.columns;
  // An absent condition or pair is written as null, so the same four keys are there for every
  // request.
  j["where"] = request.where.empty() ? Json(nullptr) : Json(request.where);
  j["pair"] = request.pair.empty() ? Json(nullptr) : Json(request.pair);
  return j;
}

// The request counts parts from 0: part 0 of 4 gives 1/4.
std::string PartText(const CensusRequest& request) {
  return std::to_string(request.part + 1) + "/" + std::to_string(request.parts);
}

Json OrdersJson(const CensusRequest& request, const CensusTally& tally) {
  Json orders = Json::array();
  for (const OrderTally& o : tally) {
    Json j;
    j["order"] = o.order;
    j["trees"] = o.trees;
    Json columns = Json::object();
    for (size_t c = 0; c < request.columns.size(); ++c) {
      // Columns are matched to names by position, so o.columns must follow the sequence of
      // request.columns.
      const ColumnTally& t = o.columns[c];
      Json col;
      // Without trees there are no extremes, so null replaces whatever the tally holds, and
      // OrdersFromJson skips these four fields.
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
      j["pair"] = {{"columns", request.pair}, {"cells", std::move(cells)}};
    }
    if (!request.where.empty()) {
      Json first = Json::array();
      for (const CensusTree& t : o.firstMatches) first.push_back(TreeJson(t));
      j["where"] = {{"condition", request.where}, {"count", o.matches}, {"first", std::move(first)}};
    }
    orders.push_back(std::move(j));
  }
  return orders;
}

// Appends an order to tally once its checks have passed. On false, tally still holds the orders
// before the faulty one, so use it only after true.
bool OrdersFromJson(const Json& orders, const CensusRequest& request, CensusTally& tally,
                    std::string& error) {
  tally.clear();
  const size_t count = static_cast<size_t>(request.maxOrder - request.minOrder + 1);
  if (!orders.is_array() || orders.size() != count) {
    error = "the orders do not match the options";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const Json& j = orders[i];
    OrderTally o;
    o.order = request.minOrder + static_cast<int32_t>(i);
    auto bad = [&](const std::string& what) {
      error = "order " + std::to_string(o.order) + ": " + what;
      return false;
    };
    // The object test comes first because value() throws on other JSON types. Each order must sit
    // at its own place: with minOrder 5, entry 2 has to say 7.
    if (!j.is_object() || j.value("order", Json()) != Json(o.order)) return bad("missing or out of place");
    const Json& trees = j.value("trees", Json());
    if (!IsWhole(trees) || trees.get<int64_t>() < 0 || trees.get<int64_t>() > kFreeTreeCounts[o.order])
      return bad("no valid tree count");
    o.trees = trees.get<int64_t>();
    const Json& columns = j.value("columns", Json());
    if (!columns.is_object() || columns.size() != request.columns.size())
      return bad("the columns do not match");
    for (const std::string& name : request.columns) {
      if (!columns.contains(name) || !columns[name].is_object()) return bad("no column " + name);
      const Json& c = columns[name];
      ColumnTally t;
      // Without trees the extremes keep their defaults, and no histogram entry can pass below,
      // since its count would have to be at least 1 and at most 0.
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
        // Comparing with the trees still left keeps the sum from overflowing. With 6 trees and a
        // first count of 4, a second count of 3 exceeds the remaining 2 and is refused.
        if (!e.is_array() || e.size() != 2 || !IsWhole(e[0]) || !IsWhole(e[1]) || e[1].get<int64_t>() < 1 ||
            e[1].get<int64_t>() > o.trees - sum)
          return bad(name + ": a damaged histogram");
        const int64_t value = e[0].get<int64_t>();
        if (value < t.min || value > t.max) return bad(name + ": a histogram value outside its extremes");
        sum += e[1].get<int64_t>();
        AddToHistogram(t, value, e[1].get<int64_t>());
      }
      if (sum != o.trees) return bad(name + ": the histogram does not add up to the trees");
      o.columns.push_back(std::move(t));
    }
    if (!request.pair.empty()) {
      const Json& p = j.value("pair", Json());
      // The names are compared in sequence, so the same two columns swapped do not match.
      if (!p.is_object() || p.value("columns", Json()) != Json(request.pair) ||
          !p.value("cells", Json()).is_array())
        return bad("no joint histogram of " + request.pair[0] + " and " + request.pair[1]);
      int64_t sum = 0;
      for (const Json& e : p["cells"]) {
        PairCell cell;
        if (!e.is_array() || e.size() != 5 || !IsWhole(e[0]) || !IsWhole(e[1]) || !IsWhole(e[2]) ||
            !TreeFromJson(Json::array({e[3], e[4]}), o.order, cell.first) || e[2].get<int64_t>() < 1 ||
            e[2].get<int64_t>() > o.trees - sum)
          return bad("a damaged joint histogram");
        cell.count = e[2].get<int64_t>();
        sum += cell.count;
        // For a repeated key try_emplace keeps the earlier cell and reports false, which turns a
        // duplicate into an error.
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
        // Strictly rising indices also rule out duplicates, and testing the cap before each push
        // keeps the list within it.
        if (!TreeFromJson(e, o.order, t) || o.firstMatches.size() >= kCensusMatchesKept ||
            (!o.firstMatches.empty() && t.index <= o.firstMatches.back().index))
          return bad("a damaged list of the trees that meet the condition");
        o.firstMatches.push_back(std::move(t));
      }
      // The list must be as long as the count and the cap allow: 3 matches need 3 trees, unless
      // the cap is lower.
      if (static_cast<int64_t>(o.firstMatches.size()) != std::min<int64_t>(o.matches, kCensusMatchesKept))
        return bad("the list of the trees that meet the condition does not fit its count");
    }
    tally.push_back(std::move(o));
  }
  return true;
}

// The size is checked before the buffer is allocated, so it stays within maxBytes. On false, text
// is left as it was.
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
  std::error_code ec;
  // Turns away pipes and devices before fopen, which could wait for a writer on a pipe.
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
  // If fread got less than size, this cuts off the zero filling.
  text.resize(got);
  return true;
}
