#pragma once
// A census: every free tree of each order in a range, measured in the same process and summed up
// per order (counts, extremes with a witness each, exact histograms, a joint histogram of two
// columns, the trees that meet a condition). Tallies of disjoint parts add up.
//
// The work is split into pieces: runs of consecutive trees that share a prefix of their level
// sequence (FreeTrees::PieceKeyLength), numbered from 0 in the enumeration's order. Piece k
// belongs to part k mod parts, and a walker passes every other piece by one jump, so a part costs
// its share and the walk over the pieces' first trees. The threads of one part take its pieces
// one after another from a shared dealer. A witness is numbered within its piece while the walk
// goes on; once the sizes of all pieces are known, by its number within the order.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "census/FreeTrees.h"
#include "invariants/Filter.h"
#include "invariants/Invariants.h"

struct CensusRequest {
  int32_t minOrder = 1;
  int32_t maxOrder = 1;
  std::vector<std::string> columns;
  std::string where;              // empty: no condition
  std::vector<std::string> pair;  // empty or two column names
  int64_t part = 0;               // 0-based
  int64_t parts = 1;
};

inline constexpr size_t kCensusMatchesKept = 100;

// A tree of the census: its number (from 1) within its order, or within piece when piece >= 0,
// and its graph6 text.
struct CensusTree {
  int64_t index = 0;
  std::string graph6;
  int64_t piece = -1;
  bool Before(const CensusTree& other) const {
    return piece != other.piece ? piece < other.piece : index < other.index;
  }
};

struct ColumnTally {
  int64_t min = 0, max = 0;
  CensusTree minTree, maxTree;  // the first tree with each extreme
  // How many trees have each value: counts[v] for 0 <= v < kDenseValues, the rest in wide.
  std::vector<int64_t> counts;
  std::map<int64_t, int64_t> wide;
};
inline constexpr int64_t kDenseValues = int64_t{1} << 24;
std::map<int64_t, int64_t> Histogram(const ColumnTally& t);
void AddToHistogram(ColumnTally& t, int64_t value, int64_t count);

struct PairCell {
  int64_t count = 0;
  CensusTree first;
};

struct OrderTally {
  int32_t order = 0;
  int64_t trees = 0;
  std::vector<ColumnTally> columns;  // as CensusRequest::columns
  std::map<std::pair<int64_t, int64_t>, PairCell> pair;
  int64_t matches = 0;
  std::vector<CensusTree> firstMatches;  // the first kCensusMatchesKept, by index
  std::map<int64_t, int64_t> pieces;     // the trees of each piece walked, until the numbers are resolved
};

// One tally per order, minOrder first.
using CensusTally = std::vector<OrderTally>;

// Adds a tally of trees disjoint from into's; extremes and first trees go to the lower index.
void MergeTally(CensusTally& into, const CensusTally& from);
// Numbers every tree of the tally within its order, from the sizes of all pieces of each order
// (in sizes, or the tally's own when null); false and a message when the pieces do not cover
// the order or do not add up to its trees.
bool ResolveTreeNumbers(CensusTally& tally, const std::vector<std::map<int64_t, int64_t>>* sizes,
                        std::string& error);

// The prefix depth of the split of order n into parts: deep enough for some two thousand pieces
// a part where the order has them.
int32_t SplitDepth(int32_t n, int64_t parts);

// The checked form of a request; false and a message when a column is unknown or repeated, the
// condition does not parse, or the orders or the part are out of range.
struct CensusPlan {
  CensusRequest request;
  std::vector<Column> computed;  // every column measured: the request's, the pair's, the condition's
  std::vector<int32_t> columns;  // the request's columns as places in computed
  std::vector<int32_t> pair;     // two places in computed, or none
  std::optional<Filter> where;
  std::vector<int32_t> whereColumns;  // the condition's columns as places in computed
};
std::optional<CensusPlan> MakeCensusPlan(const CensusRequest& request, std::string& error);

// The columns a census counts: every integer and boolean column, whose values are exact whole
// numbers; the automorphism count only up to the order where it fits in 64 bits.
inline constexpr int32_t kMaxAutomorphismOrder = 21;
bool IsCensusColumn(Column c, int32_t maxOrder);
// Those it takes when none are named: the ones that vary between trees of one order.
std::vector<std::string> DefaultCensusColumns(int32_t maxOrder);

// The graph6 text of a tree given as a parent array (vertex v is graph6 vertex v - 1).
std::string TreeGraph6(const int32_t* parent, int32_t n);

// Deals the pieces of one part to the walkers of its threads: the j-th claim on an order gets
// the part's j-th piece there.
class CensusDealer {
 public:
  explicit CensusDealer(size_t orders) : next_(orders) {}
  int64_t Claim(size_t order) { return next_[order].fetch_add(1, std::memory_order_relaxed); }
  std::vector<int64_t> Claims() const;
  void SetClaims(const std::vector<int64_t>& claims);

 private:
  std::vector<std::atomic<int64_t>> next_;
};

// Walks the pieces of the plan's part that it claims from the dealer, order after order; can stop
// after any number of trees and go on later, also in another process, from what Save gives.
class alignas(64) CensusWalker {
 public:
  CensusWalker(const CensusPlan& plan, CensusDealer& dealer);

  // Walks past up to budget trees (its own and the others'); false once every order is done.
  // A piece passed counts as one tree.
  bool Step(int64_t budget);
  bool Done() const { return order_ > plan_->request.maxOrder; }
  const CensusTally& Tally() const { return tally_; }
  int64_t Measured() const { return measured_; }  // trees of this walker's class so far

  // Every tree that meets the condition goes to spill as a line: its graph6 text and the
  // request's columns, tab-separated. The lines of one piece are one run of bytes there.
  struct MatchRun {
    int32_t order = 0;
    int64_t piece = 0;
    int64_t begin = 0, end = 0;  // bytes of spill
  };
  void SpillMatches(std::FILE* spill) { spill_ = spill; }
  const std::vector<MatchRun>& MatchRuns() const { return runs_; }
  bool SpillFailed() const { return spillFailed_; }

  struct Saved {
    int32_t order = 0;     // the order being walked; past maxOrder when done
    bool started = false;  // the order's walk has begun: the fields below hold
    int64_t piece = 0;     // the current tree's piece
    int64_t target = 0;    // the piece claimed, from piece on
    int64_t index = 0;     // the trees of the target piece measured so far
    FreeTrees::State trees;
    CensusTally tally;
  };
  Saved Save() const;
  // False (and unchanged) when saved is not a state of this walker's plan.
  bool Restore(const Saved& saved);

 private:
  void Measure(const FreeTrees& t);
  void Claim();
  void TakeKey();
  bool SameKey() const;

  const CensusPlan* plan_;
  CensusDealer* dealer_;
  int32_t order_;
  bool started_ = false;
  int64_t piece_ = 0, target_ = 0, index_ = 0;
  int32_t depth_ = 0;
  std::vector<int32_t> key_;  // the levels that make the current piece
  FreeTrees trees_;
  CensusTally tally_;
  int64_t measured_ = 0;
  // The tree's parents for the invariants, and their values.
  std::vector<int32_t> parents_;
  std::vector<Value> whereValues_;
  std::vector<int64_t> row_;
  std::unique_ptr<InvariantScratch> scratch_;
  std::FILE* spill_ = nullptr;
  std::vector<MatchRun> runs_;
  int64_t spilled_ = 0;
  bool spillFailed_ = false;
  std::string line_;
};
