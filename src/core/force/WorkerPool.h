#pragma once
// A fixed set of worker threads that, together with the caller, run one job over a range of
// indices in chunks: the rows of a force step, the bands of a repaint. The program's pool is
// created on first use with one worker fewer than the cores this process may run on and kept
// for the program's life, so that a frame starts no threads. One caller has the workers at a
// time; TryRun tells any other caller to run its job alone.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  using Job = void (*)(void* context, int first, int last);

  explicit WorkerPool(int workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The program's pool.
  static WorkerPool& Shared();

  // Runs job over chunks [first, last) of [0, count), at most chunk indices each, on the
  // workers and the calling thread; returns when every chunk is done. Each thread runs its
  // chunks one after another. False at once, with nothing run, while a call from another
  // thread has the workers.
  bool TryRun(Job job, void* context, int count, int chunk);

  // The threads that share a call: the workers and the caller.
  int Threads() const { return static_cast<int>(threads_.size()) + 1; }

 private:
  struct Task {
    Job job;
    void* context;
    int count;
    int chunk;
    uint32_t generation;
  };
  void Drain(const Task& task);
  void Work();

  std::vector<std::thread> threads_;
  std::mutex running_;  // held by the one caller whose job the workers run
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  bool quit_ = false;
  uint32_t generation_ = 0;
  Task task_{};
  std::atomic<uint64_t> ticket_{0};  // the job's generation, then the first index not yet claimed
  std::atomic<int> unfinished_{0};   // indices of the job not yet done
};
