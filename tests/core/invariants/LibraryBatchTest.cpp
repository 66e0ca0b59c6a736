// A library's invariants on several threads: every graph once, the rows one thread gives, and
// a cancel that stops the work.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <vector>

#include "formats/LibraryFile.h"
#include "formats/LibraryWriter.h"
#include "invariants/LibraryBatch.h"
#include "support/TempFile.h"

namespace {

// n random trees (by parents) of 1..60 vertices.
void WriteTrees(const std::string& path, int count) {
  LibraryWriter writer;
  ASSERT_TRUE(writer.Open(path));
  std::mt19937 random(17);
  for (int i = 0; i < count; ++i) {
    const int32_t n = 1 + static_cast<int32_t>(random() % 60);
    // Parents are 1-based here: entry 0 is unused, vertex 1 keeps 0 as the root, and vertex v from
    // 2 on gets a parent from 1 to v - 1.
    std::vector<int32_t> parents(n + 1, 0);
    for (int32_t v = 2; v <= n; ++v) parents[v] = 1 + static_cast<int32_t>(random() % (v - 1));
    ASSERT_TRUE(writer.WriteTree("T" + std::to_string(i + 1), parents.data(), n));
  }
  ASSERT_TRUE(writer.Close());
}

TEST(LibraryBatch, VisitsEveryGraphOnceWithTheRowsOfOneThread) {
  TempFile file;
  WriteTrees(file.path(), 5000);
  LibraryIndex index;
  ASSERT_TRUE(ReadLibraryIndex(file.path(), index));
  const std::vector<Column> columns = DefaultColumns();
  std::vector<std::vector<std::string>> parallel(index.entries.size());
  // Both vectors have their full size before the threads start, so the sink can write to slot k
  // without a lock. The counters are atomic so that a graph handed to two threads is counted
  // twice.
  std::vector<std::atomic<int>> visits(index.entries.size());
  auto sink = [&](int64_t k, const TreeTag&, std::vector<Value>& row) {
    ++visits[k];
    for (const Value& v : row) parallel[k].push_back(v.Text());
  };
  std::atomic<int64_t> done{0};
  ASSERT_TRUE(ForEachGraph(file.path(), index.entries, 0, 5000, columns, sink, {nullptr, &done, 4}));
  EXPECT_EQ(done, 5000);
  TreeTag g;
  InvariantScratch scratch;
  std::vector<Value> row;
  for (int k = 0; k < 5000; ++k) {
    ASSERT_EQ(visits[k], 1) << k;
    // LoadGraph numbers graphs from 1, while the sink's k starts at 0.
    LoadGraph(g, index.entries, index.count, k + 1, file.path());
    ComputeInvariants(ViewOf(g), columns, row, scratch);
    std::vector<std::string> serial;
    for (const Value& v : row) serial.push_back(v.Text());
    EXPECT_EQ(parallel[k], serial) << k;
  }
}

TEST(LibraryBatch, CancelStopsTheWork) {
  TempFile file;
  WriteTrees(file.path(), 20000);
  LibraryIndex index;
  ASSERT_TRUE(ReadLibraryIndex(file.path(), index));
  std::atomic<bool> cancel{false};
  std::atomic<int64_t> done{0};
  // Asks for the stop from inside the work, once 100 graphs are counted.
  auto sink = [&](int64_t, const TreeTag&, std::vector<Value>&) {
    if (done >= 100) cancel = true;
  };
  EXPECT_FALSE(
      ForEachGraph(file.path(), index.entries, 0, 20000, DefaultColumns(), sink, {&cancel, &done, 4}));
  // More than 100 may be done, since other threads finish what they have begun; 1000 of 20000
  // leaves room for that.
  EXPECT_LT(done, 1000);
  // No cancel flag is passed here, so the false comes from the missing file.
  EXPECT_FALSE(ForEachGraph(file.path() + ".missing", index.entries, 0, 10, DefaultColumns(), sink));
}

}  // namespace
