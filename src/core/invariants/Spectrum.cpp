/*
 * Builds dense n by n matrices from a graph's neighbour lists and reads numbers off them. Both
 * eigenvalue functions fill a matrix of doubles and share one symmetric solver, while the nullity
 * eliminates over big integers, so no rounding can blur a zero pivot.
 */
#include "invariants/Spectrum.h"

#include <gmpxx.h>

#include <Eigen/Eigenvalues>

namespace {

std::vector<double> Eigenvalues(const Eigen::MatrixXd& m) {
  if (m.rows() == 0) return {};
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(m, Eigen::EigenvaluesOnly);
  const Eigen::VectorXd& values = solver.eigenvalues();  // ascending
  return {values.data(), values.data() + values.size()};
}

Eigen::MatrixXd Adjacency(const SimpleGraph& g) {
  Eigen::MatrixXd m = Eigen::MatrixXd::Zero(g.n, g.n);
  for (int32_t v = 0; v < g.n; ++v)
    for (int32_t w : g.Neighbours(v)) m(v, w) = 1;
  return m;
}

}  // namespace

std::vector<double> AdjacencyEigenvalues(const SimpleGraph& g) { return Eigenvalues(Adjacency(g)); }

std::vector<double> LaplacianEigenvalues(const SimpleGraph& g) {
  Eigen::MatrixXd m = -Adjacency(g);
  for (int32_t v = 0; v < g.n; ++v) m(v, v) = g.Degree(v);
  return Eigenvalues(m);
}

int64_t AdjacencyNullity(const SimpleGraph& g) {
  const int32_t n = g.n;
  std::vector<mpz_class> m(static_cast<size_t>(n) * n, 0);
  auto at = [&](int32_t r, int32_t c) -> mpz_class& { return m[static_cast<size_t>(r) * n + c]; };
  for (int32_t v = 0; v < n; ++v)
    for (int32_t w : g.Neighbours(v)) at(v, w) = 1;
  // Bareiss elimination with column pivoting: the rank is the number of pivots found.
  mpz_class previous = 1;
  int32_t rank = 0;
  for (int32_t c = 0; c < n && rank < n; ++c) {
    int32_t r = rank;
    while (r < n && at(r, c) == 0) ++r;
    // No pivot in this column: rank stays while c moves on, so the same row is tried against the
    // next column. The path on three vertices finds pivots in columns 0 and 1 and none in column
    // 2, giving nullity 1.
    if (r == n) continue;
    if (r != rank)
      for (int32_t k = 0; k < n; ++k) std::swap(at(r, k), at(rank, k));
    for (int32_t i = rank + 1; i < n; ++i) {
      for (int32_t k = c + 1; k < n; ++k) {
        at(i, k) = at(i, k) * at(rank, c) - at(i, c) * at(rank, k);
        mpz_divexact(at(i, k).get_mpz_t(), at(i, k).get_mpz_t(), previous.get_mpz_t());
      }
      // Cleared only now, because the inner loop reads at(i, c) for every k.
      at(i, c) = 0;
    }
    previous = at(rank, c);
    ++rank;
  }
  return n - rank;
}
