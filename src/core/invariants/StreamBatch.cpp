#include "invariants/StreamBatch.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "formats/GraphFormats.h"
#include "program/UsableCores.h"

namespace {

constexpr size_t kBlockLines = 4096;
constexpr size_t kReadSize = size_t{1} << 20;

// Whole lines of a block: their text one after the other, each with its line number.
struct Lines {
  std::string text;
  struct Line {
    // An offset into text rather than a view, since text may reallocate while the block is still
    // growing.
    size_t begin, size;
    int64_t lineNumber, graphNumber;
  };
  std::vector<Line> lines;
};

struct Job {
  Lines in;
  StreamBlock out;
  bool done = false;
};

// Splits the descriptor's bytes into blocks of whole lines.
class LineReader {
 public:
  LineReader(int fd, const std::atomic<bool>* stop) : fd_(fd), stop_(stop) {}

  // The next block; false once there is nothing more.
  bool Next(Lines& block, std::vector<std::string>& notes) {
    block.text.clear();
    block.lines.clear();
    while (block.lines.size() < kBlockLines) {
      const size_t newline = buffer_.find('\n', scan_);
      if (newline == std::string::npos) {
        // The bytes searched so far hold no newline, so the next search starts behind them instead
        // of rescanning a long line after every read.
        scan_ = buffer_.size();
        if (skipping_) {
          Drop(buffer_.size());
        } else if (static_cast<int64_t>(buffer_.size() - start_) > kMaxStreamLine) {
          // The line has not ended and is not counted yet, hence the + 1. From here its bytes are
          // dropped as they arrive, so it cannot fill memory.
          notes.push_back("line " + std::to_string(end_.lines + 1) + ": longer than " +
                          std::to_string(kMaxStreamLine >> 20) + " MiB, not read");
          skipping_ = true;
          Drop(buffer_.size());
        }
        // What is whole goes out before waiting for more.
        if (!block.lines.empty() || !Fill()) break;
        continue;
      }
      std::string_view line(buffer_.data() + start_, newline - start_);
      ++end_.lines;
      // This newline ends an overlong line: the line is counted, but its tail must not be taken
      // for a line of its own.
      if (skipping_) {
        skipping_ = false;
      } else {
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty()) {
          block.lines.push_back({block.text.size(), line.size(), end_.lines, 0});
          block.text.append(line);
        }
      }
      Drop(newline + 1);
    }
    // A block may carry notes alone, for instance when an overlong line is the last thing in the
    // stream.
    return !block.lines.empty() || !notes.empty();
  }

  StreamEnd& end() { return end_; }

 private:
  void Drop(size_t upTo) {
    start_ = upTo;
    // Keeps scan_ at or beyond start_, which the unsigned subtraction in Fill relies on.
    scan_ = std::max(scan_, start_);
  }

  // Reads once more; false once the stream has ended, failed or was stopped.
  bool Fill() {
    if (finished_) return false;
    // The unread part moves to the front.
    buffer_.erase(0, start_);
    scan_ -= start_;
    start_ = 0;
    for (;;) {
      if (stop_ && stop_->load()) {
        end_.stopped = true;
        break;
      }
      const size_t old = buffer_.size();
      buffer_.resize(old + kReadSize);
      const ssize_t got = ::read(fd_, buffer_.data() + old, kReadSize);
      // Cuts the buffer back to the bytes that arrived; a failed read returns -1 and leaves it at
      // its old size.
      buffer_.resize(old + static_cast<size_t>(std::max<ssize_t>(got, 0)));
      if (got > 0) return true;
      // Going round again rechecks stop_, so a signal that interrupts a waiting read can end the
      // stream.
      if (got < 0 && errno == EINTR) continue;
      end_.failed = got < 0;
      // Consumed lines were erased above, so whatever remains at the end is a line without its
      // newline.
      end_.cutShort = !end_.failed && !buffer_.empty() && !skipping_;
      break;
    }
    finished_ = true;
    return false;
  }

  int fd_;
  const std::atomic<bool>* stop_;
  std::string buffer_;
  size_t start_ = 0;  // where the unread lines begin
  size_t scan_ = 0;   // where the search for the next line end goes on
  bool skipping_ = false;
  bool finished_ = false;
  StreamEnd end_;
};

// With several workers perGraph runs on them at the same time, so any state it shares between
// blocks needs its own locking. The scratch, graph and row belong to one thread and are reused
// from line to line.
void Work(Job& job, std::span<const Column> columns, const StreamGraphSink& perGraph,
          InvariantScratch& scratch, TreeTag& graph, std::vector<Value>& row) {
  std::string error;
  for (const Lines::Line& line : job.in.lines) {
    // The line was checked when it was numbered.
    if (!DecodeNautyLine(std::string_view(job.in.text.data() + line.begin, line.size), graph, error))
      continue;
    ComputeInvariants(ViewOf(graph), columns, row, scratch);
    perGraph(line.graphNumber, graph, row, job.out);
  }
}

}  // namespace

StreamEnd ForEachStreamGraph(int fd, std::span<const Column> columns, const StreamGraphSink& perGraph,
                             const StreamBlockSink& perBlock, int threads, const std::atomic<bool>* stop) {
  LineReader reader(fd, stop);
  if (threads <= 0) threads = UsableCores();
  int64_t graphs = 0;
  // Lines are numbered as graphs once checked, in order, so that the workers need not count.
  std::string error;
  auto number = [&](Lines& block, std::vector<std::string>& notes) {
    for (Lines::Line& line : block.lines) {
      int64_t n = 0;
      if (CheckNautyLine(std::string_view(block.text.data() + line.begin, line.size), n, error))
        line.graphNumber = ++graphs;
      else
        notes.push_back("line " + std::to_string(line.lineNumber) + ": " + error);
    }
    // The notes go out with the block's graphs: drop the lines that hold none.
    std::erase_if(block.lines, [](const Lines::Line& l) { return l.graphNumber == 0; });
  };

  if (threads == 1) {
    InvariantScratch scratch;
    TreeTag graph;
    std::vector<Value> row;
    Job job;
    while (reader.Next(job.in, job.out.notes)) {
      number(job.in, job.out.notes);
      Work(job, columns, perGraph, scratch, graph, row);
      perBlock(job.out);
      // Next only appends to the notes, so the old output must go before the next block.
      job.out = {};
    }
    reader.end().graphs = graphs;
    return reader.end();
  }

  std::mutex mutex;
  std::condition_variable ready, done;
  std::deque<std::shared_ptr<Job>> inFlight;  // in stream order
  std::deque<Job*> todo;
  bool closing = false;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      InvariantScratch scratch;
      TreeTag graph;
      std::vector<Value> row;
      for (;;) {
        Job* job = nullptr;
        {
          std::unique_lock lock(mutex);
          ready.wait(lock, [&] { return closing || !todo.empty(); });
          // Reached with an empty queue only when closing is set, so queued jobs are finished
          // before a worker leaves.
          if (todo.empty()) return;
          job = todo.front();
          todo.pop_front();
        }
        Work(*job, columns, perGraph, scratch, graph, row);
        {
          const std::lock_guard lock(mutex);
          // Set under the mutex so that emitFront cannot miss the wake-up and sees everything Work
          // wrote.
          job->done = true;
        }
        done.notify_all();
      }
    });
  auto emitFront = [&] {
    std::shared_ptr<Job> front;
    {
      std::unique_lock lock(mutex);
      done.wait(lock, [&] { return inFlight.front()->done; });
      front = inFlight.front();
      inFlight.pop_front();
    }
    perBlock(front->out);
  };
  for (;;) {
    auto job = std::make_shared<Job>();
    if (!reader.Next(job->in, job->out.notes)) break;
    number(job->in, job->out.notes);
    {
      const std::lock_guard lock(mutex);
      inFlight.push_back(job);
      todo.push_back(job.get());
    }
    // Reading pauses once 2 * threads jobs are in flight: with 4 threads the eighth makes this
    // thread emit the front one first, which bounds the blocks held in memory.
    ready.notify_one();
    while (inFlight.size() >= static_cast<size_t>(2 * threads)) emitFront();
  }
  while (!inFlight.empty()) emitFront();
  {
    const std::lock_guard lock(mutex);
    closing = true;
  }
  ready.notify_all();
  for (std::thread& t : pool) t.join();
  reader.end().graphs = graphs;
  return reader.end();
}
