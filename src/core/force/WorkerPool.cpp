/*
 * TryRun publishes a job under the mutex, wakes the workers and claims chunks alongside them
 * through one atomic ticket, then sleeps until no index is unfinished. The workers persist between
 * jobs and tell a new one by its generation.
 */
#include "force/WorkerPool.h"

#include <algorithm>

#include "program/UsableCores.h"

WorkerPool::WorkerPool(int workers) {
  for (int w = 0; w < workers; ++w) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

WorkerPool& WorkerPool::Shared() {
  // On a single core the pool has no workers and the caller runs every chunk.
  static WorkerPool pool(std::clamp(UsableCores() - 1, 0, 15));
  return pool;
}

bool WorkerPool::TryRun(Job job, void* context, int count, int chunk) {
  const std::unique_lock<std::mutex> only(running_, std::try_to_lock);
  if (!only.owns_lock()) return false;
  if (count <= 0) return true;
  Task task{job, context, count, std::max(1, chunk), 0};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task.generation = ++generation_;
    task_ = task;
    unfinished_.store(count);
    ticket_.store(uint64_t{task.generation} << 32);
  }
  wake_.notify_all();
  Drain(task);
  std::unique_lock<std::mutex> lock(mutex_);
  // Workers may still be running chunks they claimed, and context must stay valid until they
  // finish.
  done_.wait(lock, [this] { return unfinished_.load() == 0; });
  return true;
}

// Claims and runs chunks of task until none is left. A worker that wakes late finds nothing
// to claim, since a chunk is claimed only with the generation of its job.
void WorkerPool::Drain(const Task& task) {
  for (;;) {
    uint64_t ticket = ticket_.load();
    int first;
    do {
      first = static_cast<int>(ticket & 0xffffffffu);
      if ((ticket >> 32) != task.generation || first >= task.count) return;
    } while (!ticket_.compare_exchange_weak(ticket, ticket + static_cast<uint64_t>(task.chunk)));
    const int last = std::min(first + task.chunk, task.count);
    task.job(task.context, first, last);
    if (unfinished_.fetch_sub(last - first) == last - first) {
      // Without the lock the notification could fall between the caller's test and its sleep, and
      // be lost.
      std::lock_guard<std::mutex> lock(mutex_);
      done_.notify_one();
    }
  }
}

void WorkerPool::Work() {
  uint32_t seen = 0;
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing generations also catches a job published before this worker began to wait.
      wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
      task = task_;
    }
    Drain(task);
  }
}
