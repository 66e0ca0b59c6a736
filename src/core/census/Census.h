#pragma once
// A census: every free tree of each order in a range, measured in the same process and summed up
// per order (counts, extremes with a witness each, exact histograms, a joint histogram of two
// columns, the trees that meet a condition). A run may take one part of the trees: the k-th tree
// of an order (from 1) belongs to part (k - 1) mod parts. Tallies of disjoint parts add up.

#include <cstdint>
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

// A tree of the census: its number within its order (from 1) and its graph6 text.
struct CensusTree {
  int64_t index = 0;
  std::string graph6;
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
};

// One tally per order, minOrder first.
using CensusTally = std::vector<OrderTally>;

// Adds a tally of trees disjoint from into's; extremes and first trees go to the lower index.
void MergeTally(CensusTally& into, const CensusTally& from);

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

// Walks the trees of one residue class modulo a modulus (a part of the request's part, so that
// threads share a part), order after order; can stop after any number of trees and go on later,
// also in another process, from what Save gives.
class CensusWalker {
 public:
  CensusWalker(const CensusPlan& plan, int64_t residue, int64_t modulus);

  // Walks past up to budget trees (its own and the others'); false once every order is done.
  bool Step(int64_t budget);
  bool Done() const { return order_ > plan_->request.maxOrder; }
  const CensusTally& Tally() const { return tally_; }
  int64_t Measured() const { return measured_; }  // trees of this walker's class so far

  struct Saved {
    int32_t order = 0;  // the order being walked; past maxOrder when done
    int64_t index = 0;  // the current tree's number within it, 0 before its first tree
    FreeTrees::State trees;
    CensusTally tally;
  };
  Saved Save() const;
  // False (and unchanged) when saved is not a state of this walker's plan.
  bool Restore(const Saved& saved);

 private:
  void Measure(const FreeTrees& t);

  const CensusPlan* plan_;
  int64_t residue_, modulus_;
  int32_t order_;
  int64_t index_ = 0;
  int64_t skip_ = 0;  // trees to pass before the next of this class
  FreeTrees trees_;
  CensusTally tally_;
  int64_t measured_ = 0;
  // The tree's parents for the invariants, and their values.
  std::vector<int32_t> parents_;
  std::vector<Value> whereValues_;
  std::vector<int64_t> row_;
  std::unique_ptr<InvariantScratch> scratch_;
};
