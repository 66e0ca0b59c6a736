/*
 * Turns command-line options into a TreeBounds value, checks that value for contradictions, and
 * writes it back as option words. ParseTreeBound takes one option a call and sets only its fields,
 * so the bounds build up over several calls. TreeBoundsConflict is for the finished bounds, and
 * relies on the decreasing order that parsing gives the degrees. Both return an empty string for
 * success and a message otherwise.
 */
#include "TreeBounds.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "text/Text.h"

namespace {

// Values above any size the enumerator reaches mean "no bound".
int32_t Clamp(int64_t value) { return static_cast<int32_t>(std::min<int64_t>(value, kAnyBound)); }

std::optional<int64_t> NonNegative(std::string_view text) {
  auto v = ParseInteger<int64_t>(text);
  if (!v || *v < 0) return std::nullopt;
  return v;
}

std::string Join(const std::vector<int32_t>& values) {
  std::string text;
  for (int32_t v : values) {
    // Each number adds at least one digit, so the text is empty only before the first value and no
    // comma leads.
    if (!text.empty()) text += ',';
    text += std::to_string(v);
  }
  return text;
}

}  // namespace

const std::vector<TreeBoundOption>& TreeBoundOptions() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<TreeBoundOption> options = {
      {"--max-degree", true}, {"--diameter", true},        {"--min-degree-non-leaf", true},
      {"--leaves", true},     {"--degree-sequence", true}, {"--caterpillar", false},
      {"--lobster", false}};
  return options;
}

std::string ParseTreeBound(std::string_view name, std::string_view value, TreeBounds& b) {
  const std::string option(name);
  if (name == "--max-degree" || name == "--min-degree-non-leaf") {
    auto v = NonNegative(value);
    if (!v) return option + " needs a whole number of at least 0";
    (name == "--max-degree" ? b.maxDegree : b.minInnerDegree) = Clamp(*v);
    return "";
  }
  if (name == "--diameter" || name == "--leaves") {
    // LO:HI; --leaves also takes nauty's forms L, L: and :H.
    const size_t colon = value.find(':');
    // Both stay empty when --diameter comes without a colon, which the check below then refuses.
    std::optional<int64_t> lo, hi;
    if (colon == std::string_view::npos) {
      if (name == "--leaves") lo = hi = NonNegative(value);
    } else if (name == "--leaves") {
      // An empty side is an open end: ":4" gives 0 to 4, "3:" gives 3 to kAnyBound, and a plain
      // "5" was taken above as 5 to 5.
      lo = colon == 0 ? std::optional<int64_t>(0) : NonNegative(value.substr(0, colon));
      hi = colon + 1 == value.size() ? std::optional<int64_t>(kAnyBound)
                                     : NonNegative(value.substr(colon + 1));
    } else {
      lo = NonNegative(value.substr(0, colon));
      hi = NonNegative(value.substr(colon + 1));
    }
    // Compared in 64 bits before clamping, so a reversed range is still seen when both ends exceed
    // kAnyBound.
    if (!lo || !hi || *hi < *lo)
      return option + (name == "--leaves" ? " needs L, L1:L2, L1: or :L2 with 0 <= L1 <= L2"
                                          : " needs LO:HI with 0 <= LO <= HI");
    (name == "--leaves" ? b.minLeaves : b.minDiameter) = Clamp(*lo);
    (name == "--leaves" ? b.maxLeaves : b.maxDiameter) = Clamp(*hi);
    return "";
  }
  if (name == "--degree-sequence") {
    std::vector<int32_t> degrees;
    size_t from = 0;
    for (;;) {
      const size_t comma = value.find(',', from);
      auto d = NonNegative(value.substr(from, comma == std::string_view::npos ? value.npos : comma - from));
      if (!d) return option + " needs whole numbers of at least 0 joined by commas, such as 3,1,1,1";
      degrees.push_back(Clamp(*d));
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    std::sort(degrees.begin(), degrees.end(), std::greater<>());
    // Stored only once every number has parsed, so a malformed list leaves the bounds as they
    // were; a repeated option replaces the earlier list.
    b.degrees = std::move(degrees);
    return "";
  }
  if (name == "--caterpillar" || name == "--lobster") {
    // Since 0 stands for no spine bound, it must stay out of the minimum below, or it would always
    // win.
    const int32_t spine = name == "--caterpillar" ? 1 : 2;
    // A caterpillar is a lobster too: the stricter of the two holds.
    b.spine = b.spine == 0 ? spine : std::min(b.spine, spine);
    return "";
  }
  return "unknown option '" + option + "'";
}

std::string TreeBoundsConflict(const TreeBounds& b, const std::vector<int32_t>& sizes) {
  if (b.minInnerDegree > b.maxDegree)
    return "--min-degree-non-leaf " + std::to_string(b.minInnerDegree) + " is above --max-degree " +
           std::to_string(b.maxDegree);
  // With no sizes the largest is 0, so asking for even one leaf is a conflict.
  const int32_t largest = sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
  if (b.minLeaves > largest)
    return "--leaves asks for at least " + std::to_string(b.minLeaves) + " leaves, more than the " +
           std::to_string(largest) + " vertices of the largest size";
  if (b.degrees.empty()) return "";
  const int64_t k = static_cast<int64_t>(b.degrees.size());
  const int64_t sum = std::accumulate(b.degrees.begin(), b.degrees.end(), int64_t{0});
  // A tree of k vertices has k - 1 edges, and each adds one to two degrees: 3,1,1,1 sums to 6 = 2
  // * 3. The sum alone is not enough: 2,2,0 gives 4 = 2 * 2 but leaves a vertex unattached, hence
  // the test of the last, smallest degree. A single vertex of degree 0 passes.
  const int64_t want = 2 * (k - 1);
  if (sum != want || (k > 1 && b.degrees.back() == 0))
    return "--degree-sequence: the degrees of " + std::to_string(k) + " vertices add up to " +
           std::to_string(sum) + ", not 2(n - 1) = " + std::to_string(want) +
           (sum == want ? " with every degree at least 1" : "");
  if (std::find(sizes.begin(), sizes.end(), k) == sizes.end())
    return "--degree-sequence gives " + std::to_string(k) +
           " vertices, which is none of the sizes of the run";
  if (b.degrees.front() > b.maxDegree)
    return "--degree-sequence has a degree of " + std::to_string(b.degrees.front()) +
           ", above --max-degree " + std::to_string(b.maxDegree);
  const int64_t leaves = std::count(b.degrees.begin(), b.degrees.end(), 1);
  if (leaves < b.minLeaves || leaves > b.maxLeaves)
    return "--degree-sequence has " + std::to_string(leaves) + " leaves, outside the range of --leaves";
  // Leaves are exempt from the inner bound: with a least inner degree of 3, the sequence 3,2,1,1,1
  // fails at the 2, not at the 1s.
  for (int32_t d : b.degrees) {
    if (d >= 2 && d < b.minInnerDegree)
      return "--degree-sequence has an inner vertex of degree " + std::to_string(d) +
             ", below --min-degree-non-leaf " + std::to_string(b.minInnerDegree);
  }
  return "";
}

std::vector<std::pair<std::string, std::string>> TreeBoundWords(const TreeBounds& b) {
  std::vector<std::pair<std::string, std::string>> words;
  if (b.maxDegree != kAnyBound) words.emplace_back("--max-degree", std::to_string(b.maxDegree));
  // Both ends are written even when one is at its default, because ParseTreeBound refuses an open
  // end for --diameter; --leaves below may leave its upper end empty.
  if (b.minDiameter != 0 || b.maxDiameter != kAnyBound)
    words.emplace_back("--diameter", std::to_string(b.minDiameter) + ":" + std::to_string(b.maxDiameter));
  if (b.minInnerDegree != 0) words.emplace_back("--min-degree-non-leaf", std::to_string(b.minInnerDegree));
  if (b.minLeaves != 0 || b.maxLeaves != kAnyBound)
    words.emplace_back("--leaves", std::to_string(b.minLeaves) + ":" +
                                       (b.maxLeaves == kAnyBound ? "" : std::to_string(b.maxLeaves)));
  if (!b.degrees.empty()) words.emplace_back("--degree-sequence", Join(b.degrees));
  if (b.spine == 1) words.emplace_back("--caterpillar", "");
  if (b.spine == 2) words.emplace_back("--lobster", "");
  return words;
}
