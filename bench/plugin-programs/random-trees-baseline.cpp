// The floor for random-trees: draw Prüfer sequences, decode them and write the library text,
// with nothing else (no argument checks, no exact draws, no shared writer).
// usage: random-trees-baseline OUT N COUNT
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Writes COUNT random labelled trees on N vertices, each drawn as a sequence of n - 2 labels and
// decoded in linear time. Degrees come from the sequence, their running sums give each vertex a
// slice of one flat adjacency array, and joining leaves fills the slices. The buffers are reused
// from tree to tree, and text is collected and written in blocks.
int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int n = std::atoi(argv[2]);
  const long count = std::atol(argv[3]);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || n < 2) return 2;
  std::mt19937_64 rng(1);
  std::vector<int> code(n), degree(n + 1), start(n + 2), fill(n + 2), adjacency(2 * n);
  std::string text;
  auto number = [&](long v, char after) {
    char digits[24];
    char* end = std::to_chars(digits, digits + 20, v).ptr;
    *end++ = after;
    text.append(digits, end);
  };
  std::fprintf(out, "%ld\r\n", count);
  for (long t = 0; t < count; ++t) {
    for (int i = 0; i < n - 2; ++i) code[i] = static_cast<int>(rng() % n) + 1;
    std::fill(degree.begin(), degree.end(), 1);
    for (int i = 0; i < n - 2; ++i) ++degree[code[i]];
    start[1] = 0;
    // Vertex v owns adjacency[start[v]] up to start[v + 1]; fill[v] is its next free slot.
    for (int v = 1; v <= n; ++v) start[v + 1] = start[v] + degree[v];
    for (int v = 1; v <= n; ++v) fill[v] = start[v];
    int pointer = 1;
    while (degree[pointer] != 1) ++pointer;
    int leaf = pointer;
    auto join = [&](int a, int b) {
      adjacency[fill[a]++] = b;
      adjacency[fill[b]++] = a;
    };
    for (int i = 0; i < n - 2; ++i) {
      const int x = code[i];
      join(leaf, x);
      // A vertex that becomes a leaf behind the pointer must be used at once, since the pointer
      // never goes back. With n = 4 and code 2, 2 the edges are 1-2, 3-2 and 2-4.
      if (--degree[x] == 1 && x < pointer) {
        leaf = x;
      } else {
        do ++pointer;
        while (degree[pointer] != 1);
        leaf = pointer;
      }
    }
    join(leaf, n);
    if (t > 0) {
      text += '*';
      number(t + 1, '\r');
      text += '\n';
    }
    text += 'T';
    number(n, '\r');
    text += '\n';
    number(n, '\r');
    text += '\n';
    for (int v = 1; v <= n; ++v) {
      for (int i = start[v]; i < start[v + 1]; ++i) number(adjacency[i], ' ');
      text += "0\r\n";
    }
    if (text.size() > (1 << 18)) {
      std::fwrite(text.data(), 1, text.size(), out);
      text.clear();
    }
  }
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
