#include "census/CensusRun.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "census/FreeTreeCounts.h"
#include "formats/FileWriting.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

bool CheckCensusCounts(const CensusRequest& request, const CensusTally& tally, std::string& error) {
  for (const OrderTally& o : tally) {
    const int64_t expected = PartTreeCount(o.order, request.part, request.parts);
    if (o.trees != expected) {
      error = "order " + std::to_string(o.order) + " gave " + std::to_string(o.trees) + " trees in part " +
              PartText(request) + " where there are " + std::to_string(expected) +
              " (OEIS A000055): the enumeration is at fault, and no result is written";
      return false;
    }
  }
  return true;
}

bool TakeCensus(const CensusRunOptions& options, CensusResult& result, std::string& error) {
  const CensusRequest& request = options.request;
  std::optional<CensusPlan> plan = MakeCensusPlan(request, error);
  if (!plan) return false;

  // Thread t takes the trees of its part whose number falls into class t of the threads.
  const int threads = options.threads;
  std::vector<CensusWalker> walkers;
  for (int t = 0; t < threads; ++t)
    walkers.emplace_back(*plan, request.part + t * request.parts, request.parts * threads);
  const CheckpointHead head{request, threads, options.version};
  double earlier = 0;
  std::error_code ec;
  if (!options.checkpoint.empty() && std::filesystem::exists(options.checkpoint, ec)) {
    std::vector<CensusWalker::Saved> saved(walkers.size());
    if (!ReadCheckpoint(options.checkpoint, head, saved, earlier, error)) return false;
    for (size_t i = 0; i < walkers.size(); ++i) {
      if (!walkers[i].Restore(saved[i])) {
        error = "the checkpoint " + options.checkpoint + " is damaged";
        return false;
      }
    }
  }

  int64_t expected = 0;
  for (int32_t n = request.minOrder; n <= request.maxOrder; ++n)
    expected += PartTreeCount(n, request.part, request.parts);

  // The workers hand over a copy of their state when asked for one, between steps.
  std::mutex mutex;
  std::condition_variable handed;
  int64_t wanted = 0;
  std::vector<int64_t> given(threads, 0);
  std::vector<CensusWalker::Saved> saved(threads);
  std::vector<std::atomic<int64_t>> measured(threads);
  std::atomic<int64_t> wantedAtomic{0};
  for (int t = 0; t < threads; ++t) measured[t] = walkers[t].Measured();

  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      CensusWalker& w = walkers[t];
      for (;;) {
        const bool more = w.Step(int64_t{1} << 16);
        measured[t].store(w.Measured(), std::memory_order_relaxed);
        const int64_t want = wantedAtomic.load(std::memory_order_acquire);
        if (want > given[t] || !more) {
          std::lock_guard lock(mutex);
          saved[t] = w.Save();
          given[t] = more ? wanted : std::numeric_limits<int64_t>::max();
          handed.notify_all();
        }
        if (!more) return;
      }
    });
  }

  const Clock::time_point start = Clock::now();
  auto elapsed = [&] { return earlier + std::chrono::duration<double>(Clock::now() - start).count(); };
  Clock::time_point lastCheckpoint = start, lastProgress = start;
  bool checkpointFailed = false;
  auto saveCheckpoint = [&] {
    std::unique_lock lock(mutex);
    ++wanted;
    wantedAtomic.store(wanted, std::memory_order_release);
    handed.wait(lock, [&] {
      for (int64_t g : given) {
        if (g < wanted) return false;
      }
      return true;
    });
    std::string text = CheckpointText(head, saved, elapsed());
    lock.unlock();
    std::string why;
    if (!WriteResultFile(options.checkpoint, text, why) && !checkpointFailed) {
      if (options.warning) options.warning(why);
      checkpointFailed = true;
    }
  };
  int64_t resumed = 0;
  for (const auto& m : measured) resumed += m.load();
  for (;;) {
    {
      auto allDone = [&] {
        for (int64_t g : given) {
          if (g != std::numeric_limits<int64_t>::max()) return false;
        }
        return true;
      };
      std::unique_lock lock(mutex);
      if (handed.wait_for(lock, std::chrono::milliseconds(200), allDone)) break;
    }
    const Clock::time_point now = Clock::now();
    if (!options.checkpoint.empty() &&
        std::chrono::duration<double>(now - lastCheckpoint).count() >= options.checkpointSeconds) {
      saveCheckpoint();
      lastCheckpoint = Clock::now();
    }
    if (options.progress && now - lastProgress >= std::chrono::seconds(1)) {
      lastProgress = now;
      CensusProgress p;
      for (const auto& m : measured) p.done += m.load(std::memory_order_relaxed);
      p.expected = expected;
      p.rate = static_cast<double>(p.done - resumed) / std::chrono::duration<double>(now - start).count();
      p.secondsLeft = p.rate > 0 ? static_cast<double>(expected - p.done) / p.rate : 0;
      options.progress(p);
    }
  }
  for (std::thread& t : pool) t.join();
  if (!options.checkpoint.empty()) saveCheckpoint();

  result = {};
  result.request = request;
  result.version = options.version;
  result.tally = walkers[0].Tally();
  for (int t = 1; t < threads; ++t) MergeTally(result.tally, walkers[t].Tally());
  result.seconds = elapsed();
  return CheckCensusCounts(request, result.tally, error);
}

bool MergeCensusResults(const std::vector<std::string>& paths, CensusResult& merged, std::string& error) {
  merged = {};
  if (paths.empty()) {
    error = "no shards to merge";
    return false;
  }
  std::vector<int> seen;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    CensusResult shard;
    if (!ReadCensusResult(path, shard, error)) return false;
    const CensusRequest& request = shard.request;
    if (i == 0) {
      merged.request = request;
      merged.version = shard.version;
      seen.assign(static_cast<size_t>(std::min<int64_t>(request.parts, 100001)), 0);
    } else {
      const CensusRequest& common = merged.request;
      if (CensusOptionsText(request) != CensusOptionsText(common) || request.parts != common.parts) {
        error = path + " was made with other options or another number of parts than " + paths[0] + " (" +
                CensusOptionsText(request) + " in " + std::to_string(request.parts) + " parts against " +
                CensusOptionsText(common) + " in " + std::to_string(common.parts) + ")";
        return false;
      }
      if (shard.version != merged.version) {
        error = path + " was made by version " + shard.version + ", " + paths[0] + " by " + merged.version;
        return false;
      }
    }
    if (request.parts > 100000) {
      error = path + ": more parts than a merge takes";
      return false;
    }
    if (seen[static_cast<size_t>(request.part)]++) {
      error = path + " repeats part " + PartText(request) + ", which another shard already gave";
      return false;
    }
    if (!CheckCensusCounts(request, shard.tally, error)) {
      error = path + ": " + error;
      return false;
    }
    if (i == 0) {
      merged.tally = std::move(shard.tally);
    } else {
      MergeTally(merged.tally, shard.tally);
    }
    merged.seconds += shard.seconds;
  }
  std::string missing;
  for (size_t r = 0; r < seen.size(); ++r) {
    if (!seen[r]) missing += (missing.empty() ? "" : ", ") + std::to_string(r + 1);
  }
  if (!missing.empty()) {
    error = "parts " + missing + " of " + std::to_string(seen.size()) + " are missing; nothing was written";
    return false;
  }
  merged.mergedParts = merged.request.parts;
  merged.request.part = 0;
  merged.request.parts = 1;
  return CheckCensusCounts(merged.request, merged.tally, error);
}
