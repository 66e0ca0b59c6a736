#pragma once
// Eigenvalues of the adjacency and Laplacian matrices (Eigen's symmetric solver, to about 1e-12),
// and the nullity of the adjacency matrix, exact from its rank over the rationals.

#include <cstdint>
#include <vector>

#include "graph/SimpleGraph.h"

// Ascending; loops are left out.
std::vector<double> AdjacencyEigenvalues(const SimpleGraph& g);
std::vector<double> LaplacianEigenvalues(const SimpleGraph& g);
// n minus the rank of the adjacency matrix, by fraction-free elimination in exact integers.
int64_t AdjacencyNullity(const SimpleGraph& g);
