// census N1 N2 ...: every free tree of each order, measured in this process; census-merge OUT SHARD...
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "CensusJson.h"
#include "Commands.h"
#include "census/FreeTreeCounts.h"
#include "formats/FileWriting.h"
#include "plugins/PluginSession.h"
#include "program/UsableCores.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxCensusFile = size_t{1} << 30;
const char kCensusFormatName[] = "quenlor-census";
const char kCheckpointFormatName[] = "quenlor-census-checkpoint";

struct CensusRun {
  CensusRequest request;
  std::string checkpoint;
  std::string out;  // empty: standard output
  double checkpointSeconds = 5;
  bool progress = false;
  int threads = 0;
};

int Fail(const std::string& message, int status = 1) {
  std::fprintf(stderr, "quenlor-cli census: %s\n", message.c_str());
  return status;
}

std::optional<int64_t> WholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string::npos) return parts;
    from = comma + 1;
  }
}

// "A/B" as two whole numbers.
bool ParseFraction(const std::string& text, int64_t& a, int64_t& b) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  auto x = WholeNumber(text.substr(0, slash));
  auto y = WholeNumber(text.substr(slash + 1));
  if (!x || !y) return false;
  a = *x;
  b = *y;
  return true;
}

std::string ParseCensusArguments(const Args& args, CensusRun& run) {
  std::vector<std::string> positional;
  bool part = false, resMod = false, columns = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--progress") {
      run.progress = true;
    } else if (a.rfind("--", 0) == 0 && a.size() > 2 && !std::isdigit(static_cast<unsigned char>(a[2]))) {
      if (!value(v)) return "option " + a + " needs a value";
      if (a == "--columns") {
        run.request.columns = SplitCommas(v);
        columns = true;
      } else if (a == "--where") {
        if (v.find_first_not_of(" \t") == std::string::npos) return "--where needs a condition";
        run.request.where = v;
      } else if (a == "--pair") {
        run.request.pair = SplitCommas(v);
        if (run.request.pair.size() != 2) return "--pair needs two columns, as a,b";
      } else if (a == "--part" || a == "--res-mod") {
        int64_t r = 0, m = 0;
        (a == "--part" ? part : resMod) = true;
        if (part && resMod) return "--part and --res-mod name the same split: give one of them";
        if (!ParseFraction(v, r, m)) return a + " needs " + (a == "--part" ? "R/M" : "r/m");
        if (a == "--part" && !(m >= 1 && r >= 1 && r <= m)) return "--part needs R/M with 1 <= R <= M";
        if (a == "--res-mod" && !(m >= 1 && r < m)) return "--res-mod needs r/m with 0 <= r < m";
        run.request.part = a == "--part" ? r - 1 : r;
        run.request.parts = m;
      } else if (a == "--checkpoint") {
        run.checkpoint = v;
      } else if (a == "--checkpoint-every") {
        char* end = nullptr;
        const double seconds = std::strtod(v.c_str(), &end);
        if (v.empty() || *end != '\0' || !(seconds >= 0.05 && seconds <= 86400))
          return "--checkpoint-every needs seconds from 0.05 to 86400";
        run.checkpointSeconds = seconds;
      } else if (a == "--out") {
        run.out = v;
      } else if (a == "--threads") {
        auto t = WholeNumber(v);
        if (!t || *t < 1 || *t > 1024) return "--threads needs a whole number from 1 to 1024";
        run.threads = static_cast<int>(*t);
      } else {
        return "unknown option '" + a + "'";
      }
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return "expected the orders N1 N2";
  auto lo = WholeNumber(positional[0]);
  auto hi = WholeNumber(positional[1]);
  if (!lo || !hi) return "the orders must be whole numbers";
  if (*hi > kMaxCensusOrder)
    return "orders above " + std::to_string(kMaxCensusOrder) +
           " are refused: the known counts of free trees that check every census end there";
  run.request.minOrder = static_cast<int32_t>(*lo);
  run.request.maxOrder = static_cast<int32_t>(*hi);
  if (!columns) {
    run.request.columns = DefaultCensusColumns(run.request.maxOrder);
  }
  if (run.threads == 0) run.threads = UsableCores();
  return "";
}

uint64_t Fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string Hex(uint64_t v) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
  return buffer;
}

Json SavedJson(const CensusRequest& request, const CensusWalker::Saved& s) {
  Json j;
  j["order"] = s.order;
  j["index"] = s.index;
  if (s.index > 0) {
    j["level"] = s.trees.level;
    j["parent"] = s.trees.parent;
    j["successor"] = {s.trees.p, s.trees.q, s.trees.h1, s.trees.h2, s.trees.c, s.trees.r};
  }
  j["orders"] = OrdersJson(request, s.tally);
  return j;
}

bool SavedFromJson(const Json& j, const CensusRequest& request, CensusWalker::Saved& s, std::string& error) {
  try {
    s.order = j.at("order").get<int32_t>();
    s.index = j.at("index").get<int64_t>();
    if (s.index > 0) {
      s.trees.level = j.at("level").get<std::vector<int32_t>>();
      s.trees.parent = j.at("parent").get<std::vector<int32_t>>();
      const auto successor = j.at("successor").get<std::vector<int32_t>>();
      if (successor.size() != 6) return false;
      s.trees.p = successor[0];
      s.trees.q = successor[1];
      s.trees.h1 = successor[2];
      s.trees.h2 = successor[3];
      s.trees.c = successor[4];
      s.trees.r = successor[5];
    }
  } catch (const Json::exception&) {
    error = "a damaged walker state";
    return false;
  }
  return OrdersFromJson(j.value("orders", Json()), request, s.tally, error);
}

Json CheckpointHead(const CensusRun& run) {
  Json j;
  j["format"] = kCheckpointFormatName;
  j["format_version"] = kCensusFormat;
  j["version"] = QUENLOR_VERSION;
  j["options"] = CensusOptionsJson(run.request);
  j["part"] = PartText(run.request);
  j["threads"] = run.threads;
  return j;
}

std::string CheckpointText(const CensusRun& run, const std::vector<CensusWalker::Saved>& saved,
                           double seconds) {
  Json j = CheckpointHead(run);
  j["seconds"] = seconds;
  Json walkers = Json::array();
  for (const CensusWalker::Saved& s : saved) walkers.push_back(SavedJson(run.request, s));
  j["walkers"] = std::move(walkers);
  // The checksum covers the rest, so that a damaged checkpoint is refused rather than resumed.
  j["checksum"] = Hex(Fnv1a(j.dump()));
  return j.dump() + "\n";
}

// Restores the walkers from the checkpoint file; false and a message when it is not this run's.
bool LoadCheckpoint(const CensusRun& run, std::vector<CensusWalker>& walkers, double& seconds,
                    std::string& error) {
  std::string text;
  if (!ReadSmallFile(run.checkpoint, kMaxCensusFile, text, error)) return false;
  const std::string refused = "the checkpoint " + run.checkpoint + " ";
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.value("format", Json()) != kCheckpointFormatName) {
    error = refused + "is not a census checkpoint";
    return false;
  }
  const std::string checksum = j.value("checksum", std::string());
  j.erase("checksum");
  if (checksum != Hex(Fnv1a(j.dump()))) {
    error = refused + "is damaged (its checksum does not match)";
    return false;
  }
  const Json head = CheckpointHead(run);
  const std::pair<const char*, const char*> kMustMatch[] = {
      {"format_version", "in another checkpoint format"},
      {"version", "by another version"},
      {"options", "with other options"},
      {"part", "for another part"},
      {"threads", "with another thread count"}};
  for (const auto& [key, what] : kMustMatch) {
    if (j.value(key, Json()) != head[key]) {
      error = refused + "was written " + what + " (" + j.value(key, Json()).dump() + ", this run has " +
              head[key].dump() + "): resume it as it was started, or start afresh with another file";
      return false;
    }
  }
  const Json& saved = j.value("walkers", Json());
  if (!saved.is_array() || saved.size() != walkers.size() || !j.value("seconds", Json()).is_number()) {
    error = refused + "is damaged";
    return false;
  }
  for (size_t i = 0; i < walkers.size(); ++i) {
    CensusWalker::Saved s;
    if (!SavedFromJson(saved[i], run.request, s, error) || !walkers[i].Restore(s)) {
      error = refused + "is damaged" + (error.empty() ? "" : ": " + error);
      return false;
    }
  }
  seconds = j["seconds"].get<double>();
  return true;
}

std::string FormatSeconds(double s) {
  const int64_t t = static_cast<int64_t>(s);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(t / 3600),
                static_cast<long long>(t / 60 % 60), static_cast<long long>(t % 60));
  return buffer;
}

Json Manifest(const CensusRequest& request, const CensusTally& tally, double seconds) {
  Json m;
  m["program"] = "quenlor-cli census";
  m["version"] = QUENLOR_VERSION;
  m["format_version"] = kCensusFormat;
  m["options"] = CensusOptionsJson(request);
  m["part"] = PartText(request);
  Json trees = Json::object();
  int64_t total = 0;
  for (const OrderTally& o : tally) {
    trees[std::to_string(o.order)] = o.trees;
    total += o.trees;
  }
  m["trees"] = std::move(trees);
  m["total_trees"] = total;
  m["seconds"] = seconds;
  return m;
}

// Every order's count against the known number of free trees in this part.
bool CheckCounts(const CensusRequest& request, const CensusTally& tally, std::string& error) {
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

bool WriteResult(const std::string& out, const Json& result, std::string& error) {
  const std::string text = result.dump(1) + "\n";
  if (out.empty()) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
      error = "writing the result to standard output failed";
      return false;
    }
    return true;
  }
  return WriteResultFile(out, text, error);
}

}  // namespace

int RunCensus(const Args& args) {
  CensusRun run;
  if (std::string e = ParseCensusArguments(args, run); !e.empty()) return Fail(e, 2);
  std::string error;
  std::optional<CensusPlan> plan = MakeCensusPlan(run.request, error);
  if (!plan) return Fail(error, 2);

  // Thread t takes the trees of its part whose number falls into class t of the threads.
  const int threads = run.threads;
  std::vector<CensusWalker> walkers;
  for (int t = 0; t < threads; ++t)
    walkers.emplace_back(*plan, run.request.part + t * run.request.parts, run.request.parts * threads);
  double earlier = 0;
  std::error_code ec;
  if (!run.checkpoint.empty() && std::filesystem::exists(run.checkpoint, ec)) {
    if (!LoadCheckpoint(run, walkers, earlier, error)) return Fail(error);
  }

  int64_t expected = 0;
  for (int32_t n = run.request.minOrder; n <= run.request.maxOrder; ++n)
    expected += PartTreeCount(n, run.request.part, run.request.parts);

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
  const bool showProgress = run.progress || ::isatty(STDERR_FILENO);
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
    std::string text = CheckpointText(run, saved, elapsed());
    lock.unlock();
    std::string why;
    if (!WriteResultFile(run.checkpoint, text, why) && !checkpointFailed) {
      std::fprintf(stderr, "quenlor-cli census: %s; the run goes on without it\n", why.c_str());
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
    if (!run.checkpoint.empty() &&
        std::chrono::duration<double>(now - lastCheckpoint).count() >= run.checkpointSeconds) {
      saveCheckpoint();
      lastCheckpoint = Clock::now();
    }
    if (showProgress && now - lastProgress >= std::chrono::seconds(1)) {
      lastProgress = now;
      int64_t done = 0;
      for (const auto& m : measured) done += m.load(std::memory_order_relaxed);
      const double seconds = std::chrono::duration<double>(now - start).count();
      const double rate = static_cast<double>(done - resumed) / seconds;
      const double left = rate > 0 ? static_cast<double>(expected - done) / rate : 0;
      std::fprintf(stderr, "\rcensus: %lld of %lld trees, %.3g trees/s, %s left   ",
                   static_cast<long long>(done), static_cast<long long>(expected), rate,
                   FormatSeconds(left).c_str());
      std::fflush(stderr);
    }
  }
  for (std::thread& t : pool) t.join();
  if (showProgress) std::fprintf(stderr, "\n");
  if (!run.checkpoint.empty()) saveCheckpoint();

  CensusTally tally = walkers[0].Tally();
  for (int t = 1; t < threads; ++t) MergeTally(tally, walkers[t].Tally());
  if (!CheckCounts(run.request, tally, error)) return Fail(error);
  Json result;
  result["format"] = kCensusFormatName;
  result["manifest"] = Manifest(run.request, tally, elapsed());
  result["orders"] = OrdersJson(run.request, tally);
  if (!WriteResult(run.out, result, error)) return Fail(error);
  return 0;
}

namespace {

int FailMerge(const std::string& message) {
  std::fprintf(stderr, "quenlor-cli census-merge: %s\n", message.c_str());
  return 1;
}

// The options a result was made with, read back from its manifest.
bool SpecFromManifest(const Json& m, CensusRequest& request, std::string& error) {
  try {
    const Json& o = m.at("options");
    const auto orders = o.at("orders").get<std::vector<int32_t>>();
    if (orders.size() != 2) return false;
    request.minOrder = orders[0];
    request.maxOrder = orders[1];
    request.columns = o.at("columns").get<std::vector<std::string>>();
    request.where = o.at("where").is_null() ? "" : o.at("where").get<std::string>();
    request.pair =
        o.at("pair").is_null() ? std::vector<std::string>() : o.at("pair").get<std::vector<std::string>>();
    int64_t r = 0, mod = 0;
    if (!ParseFraction(m.at("part").get<std::string>(), r, mod) || r < 1 || r > mod) return false;
    request.part = r - 1;
    request.parts = mod;
  } catch (const Json::exception&) {
    return false;
  }
  return MakeCensusPlan(request, error).has_value();
}

}  // namespace

int RunCensusMerge(const Args& args) {
  if (args.size() < 2) return FailMerge("expected OUT.json SHARD...");
  const std::string& out = args[0];
  for (size_t i = 1; i < args.size(); ++i) {
    if (SameFile(out, args[i])) return FailMerge(out + " is the shard " + args[i] + " itself");
  }
  std::optional<CensusRequest> common;
  std::string version;
  std::vector<int> seen;
  CensusTally merged;
  double seconds = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& path = args[i];
    std::string text, error;
    if (!ReadSmallFile(path, kMaxCensusFile, text, error)) return FailMerge(error);
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.value("format", Json()) != kCensusFormatName ||
        !j.value("manifest", Json()).is_object())
      return FailMerge(path + " is not a census result");
    const Json& m = j["manifest"];
    if (m.value("format_version", Json()) != Json(kCensusFormat))
      return FailMerge(path + " is in another census format (" + m.value("format_version", Json()).dump() +
                       ")");
    CensusRequest request;
    if (!SpecFromManifest(m, request, error))
      return FailMerge(path + ": the manifest is damaged" + (error.empty() ? "" : ": " + error));
    const std::string v = m.value("version", std::string());
    if (!common) {
      common = request;
      version = v;
      seen.assign(static_cast<size_t>(request.parts), 0);
      merged.clear();
    } else {
      if (CensusOptionsJson(request) != CensusOptionsJson(*common) || request.parts != common->parts)
        return FailMerge(path + " was made with other options or another number of parts than " + args[1] +
                         " (" + CensusOptionsJson(request).dump() + " in " + std::to_string(request.parts) +
                         " parts against " + CensusOptionsJson(*common).dump() + " in " +
                         std::to_string(common->parts) + ")");
      if (v != version)
        return FailMerge(path + " was made by version " + v + ", " + args[1] + " by " + version);
    }
    if (request.parts > 100000) return FailMerge(path + ": more parts than a merge takes");
    if (seen[static_cast<size_t>(request.part)]++)
      return FailMerge(path + " repeats part " + PartText(request) + ", which another shard already gave");
    CensusTally tally;
    if (!OrdersFromJson(j.value("orders", Json()), request, tally, error))
      return FailMerge(path + ": " + error);
    if (!CheckCounts(request, tally, error)) return FailMerge(path + ": " + error);
    if (merged.empty()) {
      merged = std::move(tally);
    } else {
      MergeTally(merged, tally);
    }
    if (m.value("seconds", Json()).is_number()) seconds += m["seconds"].get<double>();
  }
  std::string missing;
  for (size_t r = 0; r < seen.size(); ++r) {
    if (!seen[r]) missing += (missing.empty() ? "" : ", ") + std::to_string(r + 1);
  }
  if (!missing.empty())
    return FailMerge("parts " + missing + " of " + std::to_string(seen.size()) +
                     " are missing; nothing was written");
  CensusRequest whole = *common;
  whole.part = 0;
  whole.parts = 1;
  std::string error;
  if (!CheckCounts(whole, merged, error)) return FailMerge(error);
  Json result;
  result["format"] = kCensusFormatName;
  result["manifest"] = Manifest(whole, merged, seconds);
  result["manifest"]["version"] = version;
  result["manifest"]["merged_parts"] = common->parts;
  result["orders"] = OrdersJson(whole, merged);
  if (!WriteResult(out, result, error)) return FailMerge(error);
  return 0;
}
