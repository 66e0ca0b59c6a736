#pragma once
// Start positions for the force model: one line "x y" per vertex, in vertex
// order; blank lines are ignored, a carriage return before the line feed is
// accepted.

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// Largest coordinate accepted; keeps the model's arithmetic finite.
inline constexpr double kMaxPositionMagnitude = 1e9;
// Longest line accepted: two numbers need far less, and a longer line is never held whole.
inline constexpr size_t kMaxPositionLine = 4096;

// Reads exactly n positions into x and y. On failure returns false and sets error
// to a message naming the line ("line 3: expected two numbers", "line 2: longer than 4096
// bytes").
bool ReadPositions(std::istream& in, size_t n, std::vector<double>& x, std::vector<double>& y,
                   std::string& error);
