/*
 * Gives the expected number of trees of one order for a handful of tree classes, so that a census
 * of such a class can be compared with a published count. A lookup first rejects orders outside
 * the tables, then compares the caller's bounds as a whole with the bounds of each known class in
 * turn. A match reads a table indexed by order, or for caterpillars evaluates a closed formula,
 * and pairs the number with the name of its sequence. The lookup keeps no state, so calls can come
 * in any order.
 */
#include "ClassCounts.h"

#include "census/FreeTreeCounts.h"

namespace {

// Indexed by order, with 0 at order 0, where the plain free-tree table has 1. Order 6 gives 5
// against 6 free trees, as the star's centre has degree 5. The array's size follows
// kMaxCensusOrder: if that is raised, this table and the next two need new entries, since C++
// fills missing initialisers with zeros and reports nothing.
constexpr int64_t kDegreeAtMost4[kMaxCensusOrder + 1] = {0,
                                                         1,
                                                         1,
                                                         1,
                                                         2,
                                                         3,
                                                         5,
                                                         9,
                                                         18,
                                                         35,
                                                         75,
                                                         159,
                                                         355,
                                                         802,
                                                         1858,
                                                         4347,
                                                         10359,
                                                         24894,
                                                         60523,
                                                         148284,
                                                         366319,
                                                         910726,
                                                         2278658,
                                                         5731580,
                                                         14490245,
                                                         36797588,
                                                         93839412,
                                                         240215803,
                                                         617105614,
                                                         1590507121,
                                                         4111846763,
                                                         10660307791,
                                                         27711253769,
                                                         72214088660,
                                                         188626236139,
                                                         493782952902,
                                                         1295297588128,
                                                         3404490780161,
                                                         8964747474595,
                                                         23647478933969,
                                                         62481801147341};
// Agrees with the table above up to order 4 and first differs at order 5, where the star has a
// centre of degree 4: 2 here, 3 there.
constexpr int64_t kDegreeAtMost3[kMaxCensusOrder + 1] = {0,
                                                         1,
                                                         1,
                                                         1,
                                                         2,
                                                         2,
                                                         4,
                                                         6,
                                                         11,
                                                         18,
                                                         37,
                                                         66,
                                                         135,
                                                         265,
                                                         552,
                                                         1132,
                                                         2410,
                                                         5098,
                                                         11020,
                                                         23846,
                                                         52233,
                                                         114796,
                                                         254371,
                                                         565734,
                                                         1265579,
                                                         2841632,
                                                         6408674,
                                                         14502229,
                                                         32935002,
                                                         75021750,
                                                         171404424,
                                                         392658842,
                                                         901842517,
                                                         2076217086,
                                                         4790669518,
                                                         11077270335,
                                                         25664800714,
                                                         59574334817,
                                                         138533927938,
                                                         322690700787,
                                                         752860182166};
// Not monotonic at the start: order 3 has 0, because its only tree is the path, whose middle
// vertex has degree 2. Order 4 has 1, the star.
constexpr int64_t kSeriesReduced[kMaxCensusOrder + 1] = {
    0,         1,         1,         0,          1,         1,        2,        2,        4,
    5,         10,        14,        26,         42,        78,       132,      249,      445,
    842,       1561,      2988,      5671,       10981,     21209,    41472,    81181,    160176,
    316749,    629933,    1256070,   2515169,    5049816,   10172638, 20543579, 41602425, 84440886,
    171794492, 350238175, 715497037, 1464407113, 3002638286};

// Takes a plain function pointer, so the lambdas passed in must capture nothing.
TreeBounds Only(void (*set)(TreeBounds&)) {
  // Starting from default bounds leaves whatever the setter doesn't touch at its default, so the
  // result stands for one restriction alone.
  TreeBounds b;
  set(b);
  return b;
}

}  // namespace

std::optional<KnownTreeCount> KnownClassCount(const TreeBounds& bounds, int32_t n) {
  // Must come before the lookups: it keeps n inside the tables, and the caterpillar shift at 36
  // bits or fewer.
  if (n < 0 || n > kMaxCensusOrder) return std::nullopt;
  if (bounds == TreeBounds{}) return KnownTreeCount{kFreeTreeCounts[n], "OEIS A000055"};
  // The match is on the bounds as written, not on the class they amount to. A maximum degree of 39
  // excludes no tree of order 10, yet it equals none of these bounds and gets no count.
  if (bounds == Only([](TreeBounds& b) { b.maxDegree = 4; }))
    return KnownTreeCount{kDegreeAtMost4[n], "OEIS A000602"};
  if (bounds == Only([](TreeBounds& b) { b.maxDegree = 3; }))
    return KnownTreeCount{kDegreeAtMost3[n], "OEIS A000672"};
  // The point and the edge have no inner vertex; the sequence counts them as series-reduced too.
  if (bounds == Only([](TreeBounds& b) { b.minInnerDegree = 3; }))
    return KnownTreeCount{kSeriesReduced[n], "OEIS A000014"};
  // A caterpillar of n >= 3 vertices is its spine's sequence of leaf counts read either way:
  // 2^(n-4) + 2^floor((n-4)/2), A005418(n-3).
  if (bounds == Only([](TreeBounds& b) { b.spine = 1; })) {
    // Reversal pairs up the 2^(n-3) sequences except the palindromes, so the count is half the sum
    // of both numbers. For n = 5 there are 4 sequences, 2 of them palindromes, giving (4 + 2) / 2
    // = 3, the same as 2^1 + 2^0. For n = 7 it is 8 + 2 = 10 of the 11 free trees. Orders up to 3
    // are set apart because n - 4 would be a negative shift, and the 64-bit one is needed because
    // n = 40 reaches 2^36.
    const int64_t trees = n <= 3 ? (n >= 1 ? 1 : 0) : (int64_t{1} << (n - 4)) + (int64_t{1} << ((n - 4) / 2));
    return KnownTreeCount{trees, "OEIS A005418"};
  }
  // Combined restrictions end here too, such as a degree bound together with a caterpillar spine,
  // even where each alone has a known count.
  return std::nullopt;
}
