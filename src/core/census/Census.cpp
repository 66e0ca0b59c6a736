/*
 * Enumerates free trees order by order, measures whole-number invariants of each and sums them
 * into tallies. MakeCensusPlan first checks a request and lists every column to compute once. Each
 * CensusWalker then claims pieces from a shared CensusDealer, and its Step either jumps over a
 * piece or measures the trees of a claimed one. MergeTally joins the tallies of different walkers,
 * and ResolveTreeNumbers comes last, because it needs the size of every piece to turn numbers
 * within a piece into numbers within the order. Save and Restore let a walk stop between two trees
 * and go on later.
 */
#include "census/Census.h"

#include <algorithm>

#include "census/FreeTreeCounts.h"
#include "formats/GraphFormats.h"

// Starts from a copy of the sparse part and adds the nonzero dense counts, so the result is one
// map sorted by value.
std::map<int64_t, int64_t> Histogram(const ColumnTally& t) {
  std::map<int64_t, int64_t> h = t.wide;
  for (size_t v = 0; v < t.counts.size(); ++v) {
    if (t.counts[v] != 0) h[static_cast<int64_t>(v)] += t.counts[v];
  }
  return h;
}

// Negative values and those from kDenseValues up go to the map, which bounds the vector. The
// vector grows only as far as the value needs: a 5 put into an empty one makes it 6 long.
void AddToHistogram(ColumnTally& t, int64_t value, int64_t count) {
  if (value < 0 || value >= kDenseValues) {
    t.wide[value] += count;
    return;
  }
  if (static_cast<size_t>(value) >= t.counts.size()) t.counts.resize(static_cast<size_t>(value) + 1, 0);
  t.counts[static_cast<size_t>(value)] += count;
}

namespace {

// The lower-numbered of two trees with the same value wins.
void KeepMin(int64_t& value, CensusTree& tree, int64_t otherValue, const CensusTree& other) {
  // On equal values Before decides, so the witness does not depend on the order in which tallies
  // are merged.
  if (otherValue < value || (otherValue == value && other.Before(tree))) {
    value = otherValue;
    tree = other;
  }
}
void KeepMax(int64_t& value, CensusTree& tree, int64_t otherValue, const CensusTree& other) {
  if (otherValue > value || (otherValue == value && other.Before(tree))) {
    value = otherValue;
    tree = other;
  }
}

// Piece sizes are added before the early returns, so they are kept in every case.
void MergeOrder(OrderTally& into, const OrderTally& from) {
  for (const auto& [piece, size] : from.pieces) into.pieces[piece] += size;
  if (from.trees == 0) return;
  // With no trees yet, the zeros in min and max are not measured values and must not be compared;
  // the whole tally is copied instead. The piece map is set aside because it already includes the
  // sizes from the other side.
  if (into.trees == 0) {
    auto pieces = std::move(into.pieces);
    into = from;
    into.pieces = std::move(pieces);
    return;
  }
  into.trees += from.trees;
  for (size_t c = 0; c < into.columns.size(); ++c) {
    ColumnTally& a = into.columns[c];
    const ColumnTally& b = from.columns[c];
    KeepMin(a.min, a.minTree, b.min, b.minTree);
    KeepMax(a.max, a.maxTree, b.max, b.maxTree);
    for (size_t v = 0; v < b.counts.size(); ++v) {
      if (b.counts[v] != 0) AddToHistogram(a, static_cast<int64_t>(v), b.counts[v]);
    }
    for (const auto& [v, n] : b.wide) AddToHistogram(a, v, n);
  }
  for (const auto& [key, cell] : from.pair) {
    // A new key takes over the whole cell, count included, so only a key already present needs
    // adding up.
    auto [it, fresh] = into.pair.try_emplace(key, cell);
    if (fresh) continue;
    it->second.count += cell.count;
    if (cell.first.Before(it->second.first)) it->second.first = cell.first;
  }
  into.matches += from.matches;
  std::vector<CensusTree> both = into.firstMatches;
  both.insert(both.end(), from.firstMatches.begin(), from.firstMatches.end());
  std::sort(both.begin(), both.end(), [](const CensusTree& x, const CensusTree& y) { return x.Before(y); });
  // Each side holds the earliest matches of its own trees, so the earliest of both together are
  // sure to be in this joined list.
  if (both.size() > kCensusMatchesKept) both.resize(kCensusMatchesKept);
  into.firstMatches = std::move(both);
}

CensusTally EmptyTally(const CensusRequest& request) {
  CensusTally tally;
  for (int32_t n = request.minOrder; n <= request.maxOrder; ++n) {
    OrderTally t;
    t.order = n;
    t.columns.resize(request.columns.size());
    tally.push_back(std::move(t));
  }
  return tally;
}

}  // namespace

// Orders are paired by position, so both tallies must start at the same order.
void MergeTally(CensusTally& into, const CensusTally& from) {
  for (size_t i = 0; i < into.size() && i < from.size(); ++i) MergeOrder(into[i], from[i]);
}

// Works through the orders in turn and changes the tally in place, so after a false return some
// orders may already be renumbered.
bool ResolveTreeNumbers(CensusTally& tally, const std::vector<std::map<int64_t, int64_t>>* sizes,
                        std::string& error) {
  for (size_t i = 0; i < tally.size(); ++i) {
    OrderTally& o = tally[i];
    const std::map<int64_t, int64_t>& pieces = sizes ? (*sizes)[i] : o.pieces;
    // Where each piece begins within the order.
    std::vector<int64_t> start;
    int64_t total = 0;
    for (const auto& [piece, size] : pieces) {
      // The map is sorted, so each key must equal the number of pieces seen so far. Keys 0, 1, 3
      // stop at 3 with the message that piece 2 is missing.
      if (piece != static_cast<int64_t>(start.size()) || size < 1) {
        error = "order " + std::to_string(o.order) + ": piece " + std::to_string(start.size()) +
                " of the split is missing";
        return false;
      }
      start.push_back(total);
      total += size;
    }
    if (total != kFreeTreeCounts[o.order]) {
      error = "order " + std::to_string(o.order) + ": the pieces hold " + std::to_string(total) +
              " trees where there are " + std::to_string(kFreeTreeCounts[o.order]) + " (OEIS A000055)";
      return false;
    }
    bool inside = true;
    auto resolve = [&](CensusTree& t) {
      // A negative piece means the number already counts within the order, so it is not shifted
      // again.
      if (t.piece < 0) return;
      if (t.piece >= static_cast<int64_t>(start.size()) || t.index > pieces.at(t.piece)) {
        inside = false;
        return;
      }
      // With piece sizes 4, 3 and 5 the starts are 0, 4 and 7, so tree 2 of piece 2 becomes tree 9
      // of the order.
      t.index += start[static_cast<size_t>(t.piece)];
      t.piece = -1;
    };
    for (ColumnTally& c : o.columns) {
      resolve(c.minTree);
      resolve(c.maxTree);
    }
    for (auto& [key, cell] : o.pair) resolve(cell.first);
    for (CensusTree& t : o.firstMatches) resolve(t);
    if (!inside) {
      error = "order " + std::to_string(o.order) + ": a tree numbered beyond its piece";
      return false;
    }
    o.pieces.clear();
  }
  return true;
}

// One part wants 2048 pieces and stays at depth 12. Four parts want 8192: the estimate goes 3000,
// 7500, 18750, which gives depth 14. An order below 12 is capped at its own size.
int32_t SplitDepth(int32_t n, int64_t parts) {
  // Some 3000 pieces at depth 12, about 2.5 times as many a level deeper, until the order runs out.
  const double wanted = 2048.0 * static_cast<double>(parts);
  int32_t depth = 12;
  for (double pieces = 3000; pieces < wanted && depth < n; pieces *= 2.5) ++depth;
  return std::min(depth, n);
}

// The counters are read one by one, so the result is a consistent state only while no walker is
// claiming.
std::vector<int64_t> CensusDealer::Claims() const {
  std::vector<int64_t> claims;
  for (const auto& c : next_) claims.push_back(c.load());
  return claims;
}

void CensusDealer::SetClaims(const std::vector<int64_t>& claims) {
  for (size_t i = 0; i < next_.size() && i < claims.size(); ++i) next_[i].store(claims[i]);
}

bool IsCensusColumn(Column c, int32_t maxOrder) {
  const ColumnInfo& info = InfoOf(c);
  if ((info.type != ColumnType::Integer && info.type != ColumnType::Boolean) || info.forEveryGraph)
    return false;
  // The star on 21 vertices has 20! automorphisms, about 2.4e18, which fits a signed 64-bit
  // integer; on 22 vertices 21! does not.
  return c != Column::Automorphisms || maxOrder <= kMaxAutomorphismOrder;
}

std::vector<std::string> DefaultCensusColumns(int32_t maxOrder) {
  // Those that vary between trees of one order.
  std::vector<std::string> names;
  for (const Column c : DefaultColumns()) {
    const ColumnInfo& info = InfoOf(c);
    if ((info.treeOnly || info.column == Column::MaxDegree || info.column == Column::Automorphisms) &&
        IsCensusColumn(info.column, maxOrder))
      names.emplace_back(info.name);
  }
  return names;
}

// Places the request's columns first, then the pair's, then the condition's. The first failed
// check fills error and ends the work.
std::optional<CensusPlan> MakeCensusPlan(const CensusRequest& request, std::string& error) {
  if (request.minOrder < 1 || request.maxOrder < request.minOrder || request.maxOrder > kMaxCensusOrder) {
    error = "the orders must satisfy 1 <= N1 <= N2 <= " + std::to_string(kMaxCensusOrder) +
            " (the known counts of free trees, which check every census, end there)";
    return std::nullopt;
  }
  if (request.parts < 1 || request.part < 0 || request.part >= request.parts) {
    error = "the part must lie between 1 and the number of parts";
    return std::nullopt;
  }
  CensusPlan plan;
  plan.request = request;
  // Gives the place of a column in computed, appending it if absent, so a column used by the list,
  // the pair and the condition is measured once.
  auto place = [&plan](Column c) {
    auto at = std::find(plan.computed.begin(), plan.computed.end(), c);
    if (at != plan.computed.end()) return static_cast<int32_t>(at - plan.computed.begin());
    plan.computed.push_back(c);
    return static_cast<int32_t>(plan.computed.size() - 1);
  };
  std::string known;
  for (const ColumnInfo& info : AllColumns()) {
    // Asks with the automorphism limit instead of the requested order, so the message lists that
    // column too; a request above the limit gets its own message below.
    if (IsCensusColumn(info.column, kMaxAutomorphismOrder))
      known += (known.empty() ? "" : ", ") + std::string(info.name);
  }
  // A named column, checked; false with the message in error.
  auto column = [&](const std::string& name, const char* where, Column& c) {
    std::optional<Column> found = FindColumn(name);
    if (!found || InfoOf(*found).forEveryGraph) {  // the census walks trees
      error = "unknown column '" + name + "'" + where + " (the census columns are " + known + ")";
      return false;
    }
    if (InfoOf(*found).type == ColumnType::Text) {
      error = "the column '" + name + "' is text; a census counts whole-number columns";
      return false;
    }
    if (InfoOf(*found).type != ColumnType::Integer && InfoOf(*found).type != ColumnType::Boolean) {
      error = "the column '" + name + "' is not a whole number; a census counts whole-number columns";
      return false;
    }
    if (!IsCensusColumn(*found, request.maxOrder)) {
      error = "the column '" + name + "' can exceed 64 bits above " + std::to_string(kMaxAutomorphismOrder) +
              " vertices; a census takes it up to that order";
      return false;
    }
    c = *found;
    return true;
  };
  for (const std::string& name : request.columns) {
    Column c;
    if (!column(name, "", c)) return std::nullopt;
    const size_t before = plan.computed.size();
    const int32_t at = place(c);
    // If the list did not grow, the column was already there. Only the requested columns have been
    // placed so far, so that means a repeat; this loop must stay ahead of the pair and the
    // condition.
    if (plan.computed.size() == before) {
      error = "the column '" + name + "' is named twice";
      return std::nullopt;
    }
    plan.columns.push_back(at);
  }
  if (!request.pair.empty()) {
    if (request.pair.size() != 2) {
      error = "--pair needs two columns, as a,b";
      return std::nullopt;
    }
    for (const std::string& name : request.pair) {
      Column c;
      if (!column(name, " in --pair", c)) return std::nullopt;
      plan.pair.push_back(place(c));
    }
  }
  if (!request.where.empty()) {
    Filter filter;
    std::string why;
    if (!CompileFilter(request.where, filter, why)) {
      error = "--where: " + why;
      return std::nullopt;
    }
    for (Column c : filter.Columns()) {
      if (!IsCensusColumn(c, request.maxOrder)) {
        error = std::string("--where: the column '") + InfoOf(c).name +
                "' cannot be used in a census of these orders";
        return std::nullopt;
      }
      // Keeps the sequence of filter.Columns(), in which Measure later hands the values to
      // Matches.
      plan.whereColumns.push_back(place(c));
    }
    plan.where = std::move(filter);
  }
  return plan;
}

// The parent array is read from 1: entry 0 is unused and vertex 1 is the root, so edges start at v
// = 2 and a single vertex has none.
std::string TreeGraph6(const int32_t* parent, int32_t n) {
  TreeTag g;
  FillLists(n, g, [&](auto add) {
    for (int32_t v = 2; v <= n; ++v) add(parent[v] - 1, v - 1);
  });
  std::string line, error;
  EncodeGraph6(g, line, error);  // a tree is a simple graph
  return line;
}

// The plan and the dealer are held by pointer and must outlive the walker. The one-vertex
// enumerator is a placeholder until Step begins an order.
CensusWalker::CensusWalker(const CensusPlan& plan, CensusDealer& dealer)
    : plan_(&plan),
      dealer_(&dealer),
      order_(plan.request.minOrder),
      trees_(1),
      tally_(EmptyTally(plan.request)),
      scratch_(std::make_unique<InvariantScratch>()) {}

// Adds the current tree to the tally of its order. Step must have raised index_ already, since
// witnesses are stored under it and numbers start at 1.
void CensusWalker::Measure(const FreeTrees& t) {
  const int32_t n = t.Size();
  const int32_t* parent = t.Parents();
  // The enumerator's parents from 0: vertex v is v - 1, the root's parent -1.
  parents_.resize(n);
  for (int32_t v = 1; v <= n; ++v) parents_[v - 1] = parent[v] - 1;
  ComputeTreeIntegers(parents_, plan_->computed, row_, *scratch_);
  OrderTally& o = tally_[order_ - plan_->request.minOrder];
  // Read before the count goes up: for the first tree, min and max still hold zeros that stand for
  // no tree.
  const bool first = o.trees == 0;
  ++o.trees;
  ++measured_;
  const int32_t* place = plan_->columns.data();
  for (size_t c = 0; c < o.columns.size(); ++c) {
    ColumnTally& col = o.columns[c];
    const int64_t v = row_[place[c]];
    // New extremes are rare once an order has begun.
    if (first || v < col.min || v > col.max) [[unlikely]] {
      // The strict comparison keeps the earliest tree as witness, and the graph6 text is built
      // only when an extreme changes.
      if (first || v < col.min) {
        col.min = v;
        col.minTree = {index_, TreeGraph6(parent, n), piece_};
      }
      if (first || v > col.max) {
        col.max = v;
        col.maxTree = {index_, TreeGraph6(parent, n), piece_};
      }
    }
    // The cast turns a negative value into a huge one, so a single comparison sends both negative
    // and too large values to AddToHistogram.
    if (static_cast<uint64_t>(v) < col.counts.size()) [[likely]] {
      ++col.counts[static_cast<size_t>(v)];
    } else {
      AddToHistogram(col, v, 1);
    }
  }
  if (!plan_->pair.empty()) {
    // A new cell starts with count 0 and takes this tree as its first; the increment below serves
    // new and old cells alike.
    auto [it, fresh] = o.pair.try_emplace({row_[plan_->pair[0]], row_[plan_->pair[1]]});
    if (fresh) it->second.first = {index_, TreeGraph6(parent, n), piece_};
    ++it->second.count;
  }
  // Stays false when the plan has no condition, so nothing is then counted or spilled as a match.
  bool holds = false;
  if (plan_->where) {
    whereValues_.resize(plan_->whereColumns.size());
    for (size_t i = 0; i < whereValues_.size(); ++i) {
      const int32_t at = plan_->whereColumns[i];
      const int64_t v = row_[at];
      // Row values are plain integers, so a boolean column is turned back into a boolean Value for
      // the filter.
      whereValues_[i] =
          InfoOf(plan_->computed[at]).type == ColumnType::Boolean ? Value::Bool(v != 0) : Value::Int(v);
    }
    holds = plan_->where->Matches(whereValues_);
  }
  if (holds && spill_) {
    line_ = TreeGraph6(parent, n);
    for (size_t c = 0; c < plan_->columns.size(); ++c) {
      const int32_t at = plan_->columns[c];
      line_ += '\t';
      if (InfoOf(plan_->computed[at]).type == ColumnType::Boolean)
        line_ += row_[at] != 0 ? "true" : "false";
      else
        line_ += std::to_string(row_[at]);
    }
    line_ += '\n';
    // A run opens empty at the current byte offset when the order or piece changes, and its end
    // moves on with each line written.
    if (runs_.empty() || runs_.back().order != order_ || runs_.back().piece != piece_)
      runs_.push_back({order_, piece_, spilled_, spilled_});
    // Once set, the failure flag stays set through later successful writes.
    spillFailed_ |= std::fwrite(line_.data(), 1, line_.size(), spill_) != line_.size();
    spilled_ += static_cast<int64_t>(line_.size());
    runs_.back().end = spilled_;
  }
  if (holds) {
    ++o.matches;
    if (o.firstMatches.size() < kCensusMatchesKept)
      o.firstMatches.push_back({index_, TreeGraph6(parent, n), piece_});
  }
}

// In part 1 of 4, counted from 0, the claims 0, 1, 2 give the pieces 1, 5, 9. The target may lie
// beyond the last piece; Step then runs out of pieces while jumping.
void CensusWalker::Claim() {
  const CensusRequest& r = plan_->request;
  target_ = r.part + dealer_->Claim(static_cast<size_t>(order_ - r.minOrder)) * r.parts;
}

// Copies the levels that the trees of the current piece share. Needs trees_ and depth_ to be set
// for the current order.
void CensusWalker::TakeKey() {
  key_.resize(static_cast<size_t>(trees_.PieceKeyLength(depth_)));
  for (size_t v = 0; v < key_.size(); ++v) key_[v] = trees_.Level(static_cast<int32_t>(v) + 1);
}

// The key length can differ between trees, so it is compared before the levels.
bool CensusWalker::SameKey() const {
  if (trees_.PieceKeyLength(depth_) != static_cast<int32_t>(key_.size())) return false;
  for (size_t v = 0; v < key_.size(); ++v) {
    if (key_[v] != trees_.Level(static_cast<int32_t>(v) + 1)) return false;
  }
  return true;
}

// Each turn begins an order if needed, then jumps one piece or measures trees of the claimed one.
// When the budget runs out, trees_ stands on the next tree to measure and index_ counts those done
// in its piece, so the next call carries on from there.
bool CensusWalker::Step(int64_t budget) {
  while (budget > 0 && !Done()) {
    if (!started_) {
      trees_ = FreeTrees(order_);
      depth_ = SplitDepth(order_, plan_->request.parts);
      started_ = true;
      piece_ = 0;
      index_ = 0;
      TakeKey();
      Claim();
    }
    bool more = true;
    if (piece_ < target_) {
      // Another part's or thread's piece: passed by one jump.
      --budget;
      more = trees_.NextPiece(depth_);
      if (more) {
        ++piece_;
        TakeKey();
      }
    } else {
      bool ended = false;
      while (budget > 0) {
        --budget;
        ++index_;
        Measure(trees_);
        if (!trees_.Next()) {
          more = false;
          ended = true;
          break;
        }
        // The levels are compared only when Changed() lies within the key's length, which spares
        // the other trees the comparison.
        if (trees_.Changed() <= static_cast<int32_t>(key_.size()) && !SameKey()) {
          ended = true;
          break;
        }
      }
      if (ended) {
        // Recorded only when the piece is finished, so the map holds full sizes and no partial
        // ones.
        tally_[order_ - plan_->request.minOrder].pieces[piece_] = index_;
        index_ = 0;
        if (more) {
          ++piece_;
          TakeKey();
          Claim();
        }
      }
    }
    // Clearing started_ makes the next turn set up the following order, with a new enumerator,
    // depth and claim.
    if (!more) {
      ++order_;
      started_ = false;
    }
  }
  return !Done();
}

// The position fields are filled only for an order under way. Spill runs and offsets are not part
// of the state.
CensusWalker::Saved CensusWalker::Save() const {
  Saved s;
  s.order = order_;
  s.started = started_;
  if (started_) {
    s.piece = piece_;
    s.target = target_;
    s.index = index_;
    s.trees = trees_.Save();
  }
  s.tally = tally_;
  return s;
}

// Makes every check before the first assignment, so a refused state changes nothing. The dealer is
// not touched: its counters must be set through SetClaims for later claims to continue correctly.
bool CensusWalker::Restore(const Saved& s) {
  const CensusRequest& request = plan_->request;
  // One past maxOrder is accepted, because that is where a finished walker stands.
  if (s.order < request.minOrder || s.order > request.maxOrder + 1) return false;
  if (s.tally.size() != tally_.size()) return false;
  for (size_t i = 0; i < s.tally.size(); ++i) {
    if (s.tally[i].order != request.minOrder + static_cast<int32_t>(i) ||
        s.tally[i].columns.size() != request.columns.size())
      return false;
  }
  FreeTrees trees(1);
  if (s.started) {
    // The target must belong to this part: for part 1 of 4, piece 5 passes and piece 6 does not.
    // Trees are counted only inside the claimed piece, so a nonzero index requires piece and
    // target to be equal.
    if (s.order > request.maxOrder || s.piece < 0 || s.target < s.piece || s.index < 0 ||
        s.index > kFreeTreeCounts[s.order] || s.target % request.parts != request.part ||
        (s.index > 0 && s.piece != s.target))
      return false;
    if (!FreeTrees::Restore(s.order, s.trees, trees)) return false;
  }
  order_ = s.order;
  started_ = s.started;
  piece_ = s.piece;
  target_ = s.target;
  index_ = s.index;
  trees_ = std::move(trees);
  depth_ = SplitDepth(order_, request.parts);
  // The key is not saved; the current tree gives it even in mid-piece, since all trees of a piece
  // share it. depth_ and trees_ must be set first.
  if (started_) TakeKey();
  tally_ = s.tally;
  // Rebuilt from the tally, as the saved state has no count of its own.
  measured_ = 0;
  for (const OrderTally& o : tally_) measured_ += o.trees;
  return true;
}
