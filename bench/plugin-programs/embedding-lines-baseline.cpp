// The cost of writing embedding lines alone: reads a tree-embed report, keeps its images as
// numbers, then writes the same lines again to OUTPUT and prints the processor seconds the
// writing took.
// usage: embedding-lines-baseline REPORT OUTPUT
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReportWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embedding-lines-baseline REPORT OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string line;
  std::getline(in, line);
  const std::string count = line.substr(0, line.find('\r'));
  std::vector<int32_t> images;
  size_t lines = 0, k = 0;
  while (std::getline(in, line) && !line.empty() && line != "\r") {
    size_t before = images.size();
    for (size_t at = line.find("->"); at != std::string::npos; at = line.find("->", at + 2))
      images.push_back(std::atoi(line.c_str() + at + 2));
    k = images.size() - before;
    ++lines;
  }
  const std::clock_t start = std::clock();
  ReportWriter out;
  if (!out.Open(argv[2])) return 3;
  out.Line(count);
  for (size_t i = 0; i < lines; ++i) {
    for (size_t v = 0; v < k; ++v) {
      if (v > 0) out.Put(" ");
      out.PutNumber(static_cast<int64_t>(v + 1));
      out.Put("->");
      out.PutNumber(images[i * k + v]);
    }
    out.EndLine();
  }
  if (!out.Close()) return 3;
  std::printf("%.6f\n", static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  return 0;
}
