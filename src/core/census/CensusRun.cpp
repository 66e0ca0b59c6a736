/*
 * Runs a census on several threads and merges the results of sharded runs. TakeCensus gives each
 * thread a walker, and the walkers draw pieces from one shared dealer, while the calling thread
 * reports progress and halts the workers between steps to save checkpoints. After they have
 * joined, the tallies are merged and checked, and the matches are written last. MergeCensusResults
 * first reads all shards, making sure that they belong together and none is missing, and then adds
 * them up. CheckCensusCounts holds undivided results to the known numbers of free trees.
 */
#include "census/CensusRun.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "census/FreeTreeCounts.h"
#include "formats/FileWriting.h"

namespace {

using Clock = std::chrono::steady_clock;

// The walkers' runs of matches, piece after piece, into the matches file.
bool WriteMatches(const std::vector<std::unique_ptr<CensusWalker>>& walkers,
                  const std::vector<std::unique_ptr<std::FILE, int (*)(std::FILE*)>>& spills, ResultFile& out,
                  const std::string& path, std::string& error) {
  struct Run {
    CensusWalker::MatchRun run;
    std::FILE* spill;
  };
  std::vector<Run> runs;
  for (size_t w = 0; w < walkers.size(); ++w) {
    // pread goes to the descriptor and does not see what stdio still holds in its buffer, hence
    // the flush. spills[w] must belong to walkers[w].
    if (walkers[w]->SpillFailed() || std::fflush(spills[w].get()) != 0) {
      error = "writing the matches to a temporary file failed; " + path + " was left as it was";
      return false;
    }
    for (const CensusWalker::MatchRun& r : walkers[w]->MatchRuns()) runs.push_back({r, spills[w].get()});
  }
  // Which walker gets which piece depends on timing; sorting by order and then piece makes the
  // output independent of that.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return a.run.order != b.run.order ? a.run.order < b.run.order : a.run.piece < b.run.piece;
  });
  std::vector<char> buffer(size_t{1} << 16);
  for (const Run& r : runs) {
    // pread may return less than asked, so at moves by what arrived. A run of 150000 bytes takes
    // at least three reads, of 65536, 65536 and 18928 bytes. A result of 0 is an early end of file
    // and counts as an error, since at would stop moving.
    for (int64_t at = r.run.begin; at < r.run.end;) {
      const size_t want =
          static_cast<size_t>(std::min<int64_t>(r.run.end - at, static_cast<int64_t>(buffer.size())));
      const ssize_t got = ::pread(::fileno(r.spill), buffer.data(), want, at);
      if (got <= 0) {
        error = "reading the matches back from a temporary file failed; " + path + " was left as it was";
        return false;
      }
      out.Stream().write(buffer.data(), got);
      at += got;
    }
  }
  return out.Finish(error);
}

}  // namespace

bool CheckCensusCounts(const CensusRequest& request, const CensusTally& tally, std::string& error) {
  for (const OrderTally& o : tally) {
    // A part's share is known only once its pieces are; its pieces check their own sum.
    if (request.parts > 1) continue;
    const int64_t expected = kFreeTreeCounts[o.order];
    if (o.trees != expected) {
      error = "order " + std::to_string(o.order) + " gave " + std::to_string(o.trees) +
              " trees where there are " + std::to_string(expected) +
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

  // The threads take the pieces of the part one after another from the dealer.
  const int threads = options.threads;
  const size_t orders = static_cast<size_t>(request.maxOrder - request.minOrder + 1);
  CensusDealer dealer(orders);
  std::vector<std::unique_ptr<CensusWalker>> walkers;
  for (int t = 0; t < threads; ++t) walkers.push_back(std::make_unique<CensusWalker>(*plan, dealer));
  const CheckpointHead head{request, threads, options.version};
  // The matches go to a spill file of each walker, and into the result in order at the end.
  ResultFile matches;
  std::vector<std::unique_ptr<std::FILE, int (*)(std::FILE*)>> spills;
  if (!options.matches.empty()) {
    // Opening the file now makes a path that cannot be opened fail before the count instead of
    // after it.
    if (!matches.Open(options.matches, error)) return false;
    for (auto& w : walkers) {
      spills.emplace_back(std::tmpfile(), &std::fclose);
      if (!spills.back()) {
        error = "no temporary file for the matches: " + std::string(std::strerror(errno));
        return false;
      }
      w->SpillMatches(spills.back().get());
    }
  }
  double earlier = 0;
  std::error_code ec;
  if (!options.checkpoint.empty() && std::filesystem::exists(options.checkpoint, ec)) {
    std::vector<CensusWalker::Saved> saved(walkers.size());
    std::vector<int64_t> claims;
    if (!ReadCheckpoint(options.checkpoint, head, saved, claims, earlier, error)) return false;
    for (size_t i = 0; i < walkers.size(); ++i) {
      if (!walkers[i]->Restore(saved[i])) {
        error = "the checkpoint " + options.checkpoint + " is damaged";
        return false;
      }
    }
    // The claims go back in before a thread starts, so the dealer and the restored walkers carry
    // on from the same moment.
    dealer.SetClaims(claims);
  }

  // An estimate for the progress display: each order's trees divided by the parts, rounded up. For
  // 106 trees in 4 parts that is (106 + 3) / 4 = 27, though the real shares depend on the pieces.
  int64_t expected = 0;
  for (int32_t n = request.minOrder; n <= request.maxOrder; ++n)
    expected += (kFreeTreeCounts[n] + request.parts - 1) / request.parts;

  // Asked for a checkpoint, every worker hands over a copy of its state between steps and waits
  // until all have, so that the states and the dealer's claims are of one moment.
  std::mutex mutex;
  std::condition_variable handed, released;
  int64_t wanted = 0;
  std::vector<int64_t> given(threads, 0);
  std::vector<CensusWalker::Saved> saved(threads);
  int64_t releasedFor = 0;  // the last checkpoint the workers may go on from
  // One cache line each: the counts the workers write while the progress reads them.
  struct alignas(64) Count {
    std::atomic<int64_t> value{0};
  };
  std::vector<Count> measured(threads);
  // Repeats wanted so that a worker can look for a request after each step without taking the
  // mutex.
  std::atomic<int64_t> wantedAtomic{0};
  for (int t = 0; t < threads; ++t) measured[t].value = walkers[t]->Measured();
  auto allGiven = [&] {
    for (int64_t g : given) {
      if (g < wanted) return false;
    }
    return true;
  };

  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      CensusWalker& w = *walkers[t];
      for (;;) {
        const bool more = w.Step(int64_t{1} << 16);
        measured[t].value.store(w.Measured(), std::memory_order_relaxed);
        const int64_t want = wantedAtomic.load(std::memory_order_acquire);
        // Only worker t writes given[t], so its own read needs no lock.
        if (want > given[t] || !more) {
          std::unique_lock lock(mutex);
          saved[t] = w.Save();
          // A worker that runs out of work hands over its final state unasked. The largest value
          // then answers all later checkpoints, so saveCheckpoint does not wait for a thread that
          // has ended.
          given[t] = more ? wanted : std::numeric_limits<int64_t>::max();
          handed.notify_all();
          if (more) released.wait(lock, [&] { return releasedFor >= given[t]; });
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
    // The first call raises wanted from 0 to 1, and the wait below gives up the mutex until all of
    // given is at least 1. The text is then made while the workers are halted, as the dealer's
    // claims must not move past the saved states.
    ++wanted;
    wantedAtomic.store(wanted, std::memory_order_release);
    handed.wait(lock, allGiven);
    std::string text = CheckpointText(head, saved, dealer.Claims(), elapsed());
    // The workers are released before the file is written, so a slow disk holds up this thread
    // alone.
    releasedFor = wanted;
    released.notify_all();
    lock.unlock();
    std::string why;
    if (!WriteResultFile(options.checkpoint, text, why) && !checkpointFailed) {
      if (options.warning) options.warning(why);
      checkpointFailed = true;
    }
  };
  int64_t resumed = 0;
  for (const auto& m : measured) resumed += m.value.load();
  for (;;) {
    {
      auto allDone = [&] {
        for (int64_t g : given) {
          if (g != std::numeric_limits<int64_t>::max()) return false;
        }
        return true;
      };
      // The lock ends with this block because saveCheckpoint takes the same mutex. The timeout
      // brings the loop round to its clocks even while no worker finishes.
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
      for (const auto& m : measured) p.done += m.value.load(std::memory_order_relaxed);
      p.expected = expected;
      // Trees from before the resume are left out of the rate. Resumed at 1000000 and now at
      // 1500000 after 10 seconds, the rate is 50000; with 2000000 expected, 10 seconds are left.
      p.rate = static_cast<double>(p.done - resumed) / std::chrono::duration<double>(now - start).count();
      p.secondsLeft = p.rate > 0 ? static_cast<double>(std::max<int64_t>(expected - p.done, 0)) / p.rate : 0;
      options.progress(p);
    }
  }
  for (std::thread& t : pool) t.join();
  // All workers have ended, so this does not wait, and it stores their finished states.
  if (!options.checkpoint.empty()) saveCheckpoint();

  result = {};
  result.request = request;
  result.version = options.version;
  result.tally = walkers[0]->Tally();
  for (int t = 1; t < threads; ++t) MergeTally(result.tally, walkers[t]->Tally());
  result.seconds = elapsed();
  for (const OrderTally& o : result.tally) {
    int64_t sum = 0;
    for (const auto& [piece, size] : o.pieces) sum += size;
    if (sum != o.trees) {
      error = "order " + std::to_string(o.order) + ": the pieces do not add up to the trees";
      return false;
    }
  }
  // A shard skips this step and keeps its numbers within pieces, because the sizes of the other
  // parts' pieces are first brought together in the merge.
  if (request.parts == 1 && !ResolveTreeNumbers(result.tally, nullptr, error)) {
    error += ": the enumeration is at fault, and no result is written";
    return false;
  }
  if (!CheckCensusCounts(request, result.tally, error)) return false;
  if (!options.matches.empty()) return WriteMatches(walkers, spills, matches, options.matches, error);
  return true;
}

bool MergeCensusResults(const std::vector<std::string>& paths, CensusResult& merged, std::string& error) {
  merged = {};
  if (paths.empty()) {
    error = "no shards to merge";
    return false;
  }
  std::vector<int> seen;
  std::vector<std::map<int64_t, int64_t>> sizes;  // of every order's pieces, from all shards
  std::vector<CensusTally> shards;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    CensusResult shard;
    if (!ReadCensusResult(path, shard, error)) return false;
    const CensusRequest& request = shard.request;
    if (i == 0) {
      merged.request = request;
      merged.version = shard.version;
      // The cap keeps a huge number of parts in a manifest from allocating a huge table. More than
      // 100000 parts are refused below, before seen is indexed.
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
    if (request.parts == 1 && !CheckCensusCounts(request, shard.tally, error)) {
      error = path + ": " + error;
      return false;
    }
    for (size_t o = 0; o < shard.tally.size(); ++o) {
      sizes.resize(shard.tally.size());
      for (const auto& [piece, size] : shard.tally[o].pieces) {
        // Pieces belong to parts by remainder: part 2/4, which is 1 in memory, owns pieces 1, 5, 9
        // and so on. emplace fails when a piece of this order was already given.
        if (!sizes[o].emplace(piece, size).second || piece % request.parts != request.part) {
          error = path + ": order " + std::to_string(shard.tally[o].order) + ": piece " +
                  std::to_string(piece) + " does not belong to part " + PartText(request) + " or came twice";
          return false;
        }
      }
    }
    shards.push_back(std::move(shard.tally));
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
  for (size_t i = 0; i < shards.size(); ++i) {
    // Needs the piece sizes of all shards, so it waits for a second pass, after the check for
    // missing parts.
    if (merged.request.parts > 1 && !ResolveTreeNumbers(shards[i], &sizes, error)) {
      error = paths[i] + ": " + error;
      return false;
    }
    if (i == 0) {
      merged.tally = std::move(shards[i]);
    } else {
      MergeTally(merged.tally, shards[i]);
    }
  }
  // mergedParts has to take the number before parts becomes 1. With parts at 1, CheckCensusCounts
  // compares the merged sums instead of skipping them.
  merged.mergedParts = merged.request.parts;
  merged.request.part = 0;
  merged.request.parts = 1;
  return CheckCensusCounts(merged.request, merged.tally, error);
}
