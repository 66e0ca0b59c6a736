// census N1 N2 ...: every free tree of each order, measured in this process; census-merge OUT SHARD...
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "Commands.h"
#include "Options.h"
#include "census/CensusRun.h"
#include "census/FreeTreeCounts.h"
#include "formats/FileWriting.h"
#include "plugins/PluginSession.h"
#include "program/UsableCores.h"
#include "text/Text.h"

namespace {

// Filled by ParseCensusArguments, then completed by RunCensus with the version and the callbacks
// before the census is taken.
struct CensusCommand {
  CensusRunOptions run;
  std::string out;  // empty: standard output
  bool progress = false;
};

// Callers pass 2 for arguments or a request that cannot be used; the default 1 is for a census
// that failed on the way.
int Fail(const std::string& message, int status = 1) {
  std::fprintf(stderr, "quenlor-cli census: %s\n", message.c_str());
  return status;
}

// A whole number without sign or blanks, as the census's options take them.
std::optional<int64_t> Whole(const std::string& text) {
  // Looking at the first character refuses "-5", "+5" and " 5" before the number is parsed. The
  // cast is needed because isdigit is undefined for negative char values.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  return ParseInteger<int64_t>(text);
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    // Without a further comma the length is npos - from, which substr cuts to the rest of the
    // text. Empty parts are kept: "a,,b" gives three parts and "" gives one empty part.
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string::npos) return parts;
    from = comma + 1;
  }
}

// "A/B" as two whole numbers.
bool ParseFraction(const std::string& text, int64_t& a, int64_t& b) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  auto x = Whole(text.substr(0, slash));
  auto y = Whole(text.substr(slash + 1));
  if (!x || !y) return false;
  // Set only when both halves are numbers, so a refused text leaves the caller's values alone.
  a = *x;
  b = *y;
  return true;
}

// Returns the message for the user, or an empty string when the command is ready. Rules that join
// several options are checked after all words are read, so the order of the options does not
// matter.
std::string ParseCensusArguments(const Args& args, CensusCommand& command) {
  CensusRunOptions& run = command.run;
  std::vector<std::string> positional;
  bool part = false, resMod = false, columns = false, every = false;
  // --part R/M and --res-mod r/m: the same split, counted from 1 or from 0.
  auto split = [&](const std::string& a, const std::string& v) {
    int64_t r = 0, m = 0;
    // A reference, so setting it below marks the option as seen. It is set before the two flags
    // are compared, which refuses the pair whichever comes first.
    bool& given = a == "--part" ? part : resMod;
    if (given) return a + " is given twice: a run takes one part";
    given = true;
    if (part && resMod) return Fault("--part and --res-mod name the same split: give one of them");
    if (!ParseFraction(v, r, m)) return a + " needs " + (a == "--part" ? "R/M" : "r/m");
    if (a == "--part" && !(m >= 1 && r >= 1 && r <= m)) return Fault("--part needs R/M with 1 <= R <= M");
    if (a == "--res-mod" && !(m >= 1 && r < m)) return Fault("--res-mod needs r/m with 0 <= r < m");
    // Kept counting from 0: --part 2/8 and --res-mod 1/8 both store part 1 of 8. Whole takes no
    // sign, so r cannot be negative here.
    run.request.part = a == "--part" ? r - 1 : r;
    run.request.parts = m;
    return Fault();
  };
  const std::vector<CliOption> options = {
      {"--progress", false,
       [&](const std::string&) {
         command.progress = true;
         return Fault();
       }},
      {"--columns", true,
       [&](const std::string& v) {
         run.request.columns = SplitCommas(v);
         // Only noted here, because the default columns depend on the highest order, which is
         // known after all words are read.
         columns = true;
         return Fault();
       }},
      {"--where", true,
       [&](const std::string& v) {
         // An empty condition means that none was given, as the --matches check below relies on,
         // so a blank one is refused here.
         if (v.find_first_not_of(" \t") == std::string::npos) return Fault("--where needs a condition");
         run.request.where = v;
         return Fault();
       }},
      {"--pair", true,
       [&](const std::string& v) {
         run.request.pair = SplitCommas(v);
         return run.request.pair.size() == 2 ? Fault() : "--pair needs two columns, as a,b";
       }},
      {"--part", true, [&](const std::string& v) { return split("--part", v); }},
      {"--res-mod", true, [&](const std::string& v) { return split("--res-mod", v); }},
      {"--checkpoint", true,
       [&](const std::string& v) {
         run.checkpoint = v;
         return Fault();
       }},
      {"--checkpoint-every", true,
       [&](const std::string& v) {
         char* end = nullptr;
         const double seconds = std::strtod(v.c_str(), &end);
         // The range is written as a negated test so that "nan", which strtod accepts, is refused
         // too: every comparison with it is false.
         if (v.empty() || *end != '\0' || !(seconds >= 0.05 && seconds <= 86400))
           return Fault("--checkpoint-every needs seconds from 0.05 to 86400");
         run.checkpointSeconds = seconds;
         every = true;
         return Fault();
       }},
      {"--out", true,
       [&](const std::string& v) {
         command.out = v;
         return Fault();
       }},
      {"--matches", true,
       [&](const std::string& v) {
         run.matches = v;
         return Fault();
       }},
      {"--threads", true,
       [&](const std::string& v) {
         auto t = Whole(v);
         if (!t || *t < 1 || *t > 1024) return Fault("--threads needs a whole number from 1 to 1024");
         run.threads = static_cast<int>(*t);
         return Fault();
       }},
  };
  const CliSyntax syntax{OptionWords::DashedNotNumbers, UnknownOption::TakesAValue,
                         [](const std::string& a) { return "option " + a + " needs a value"; },
                         [](const std::string& a) { return "unknown option '" + a + "'"; }};
  if (Fault fault = ReadOptions(args, options, syntax,
                                [&](const std::string& word) {
                                  positional.push_back(word);
                                  return Fault();
                                });
      !fault.empty())
    return fault;
  if (every && run.checkpoint.empty()) return "--checkpoint-every needs --checkpoint FILE";
  if (!run.matches.empty() && run.request.where.empty())
    return "--matches lists the trees that meet --where EXPR: give the condition";
  // The matches found before a checkpoint are not in it.
  if (!run.matches.empty() && !run.checkpoint.empty())
    return "--matches and --checkpoint cannot be given together";
  if (positional.size() != 2) return "expected the orders N1 N2";
  auto lo = Whole(positional[0]);
  auto hi = Whole(positional[1]);
  if (!lo || !hi) return "the orders must be whole numbers";
  if (*hi > kMaxCensusOrder)
    return "orders above " + std::to_string(kMaxCensusOrder) +
           " are refused: the known counts of free trees that check every census end there";
  // Clamped before it is narrowed, so a huge N1 cannot wrap round to a small order. N2 is at most
  // kMaxCensusOrder by now, so a clamped N1 stays above it and the range still reads as reversed.
  run.request.minOrder = static_cast<int32_t>(std::min<int64_t>(*lo, kMaxCensusOrder + 1));
  run.request.maxOrder = static_cast<int32_t>(*hi);
  if (!columns) run.request.columns = DefaultCensusColumns(run.request.maxOrder);
  // 0 stands for not given: RunCensus sets it before parsing, and --threads takes nothing below 1.
  if (run.threads == 0) run.threads = UsableCores();
  return "";
}

// Hours, minutes and seconds with the fraction dropped: 3725.9 gives 1:02:05. Hours are not folded
// into days, so 90000 gives 25:00:00.
std::string FormatSeconds(double s) {
  const int64_t t = static_cast<int64_t>(s);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", static_cast<long long>(t / 3600),
                static_cast<long long>(t / 60 % 60), static_cast<long long>(t % 60));
  return buffer;
}

bool WriteResult(const std::string& out, const CensusResult& result, std::string& error) {
  const std::string text = CensusResultText(result);
  if (out.empty()) {
    // fwrite may only fill the buffer, so a full disk or a closed pipe can first show at the
    // flush; both results are checked.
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
  CensusCommand command;
  command.run.threads = 0;
  if (std::string e = ParseCensusArguments(args, command); !e.empty()) return Fail(e, 2);
  std::string error;
  // The plan is made here only to test the request and is not kept. A bad request so ends with
  // status 2, before any counting starts.
  if (!MakeCensusPlan(command.run.request, error)) return Fail(error, 2);
  command.run.version = QUENLOR_VERSION;
  // Progress is shown on a terminal even without --progress. It goes to standard error, so it
  // never mixes with a result on standard output.
  const bool showProgress = command.progress || ::isatty(STDERR_FILENO);
  if (showProgress) {
    command.run.progress = [](const CensusProgress& p) {
      // The carriage return writes each report over the last one, and the blanks at the end cover
      // what a slightly longer one left behind.
      std::fprintf(stderr, "\rcensus: %lld of %lld trees, %.3g trees/s, %s left   ",
                   static_cast<long long>(p.done), static_cast<long long>(p.expected), p.rate,
                   FormatSeconds(p.secondsLeft).c_str());
      std::fflush(stderr);
    };
  }
  command.run.warning = [](const std::string& why) {
    std::fprintf(stderr, "quenlor-cli census: %s; the run goes on without it\n", why.c_str());
  };
  CensusResult result;
  const bool counted = TakeCensus(command.run, result, error);
  // Ends the progress line, so that an error message or the shell's prompt starts on a line of its
  // own.
  if (showProgress) std::fprintf(stderr, "\n");
  if (!counted) return Fail(error);
  if (!WriteResult(command.out, result, error)) return Fail(error);
  return 0;
}

int RunCensusMerge(const Args& args) {
  auto fail = [](const std::string& message) {
    std::fprintf(stderr, "quenlor-cli census-merge: %s\n", message.c_str());
    return 1;
  };
  if (args.size() < 2) return fail("expected OUT.json SHARD...");
  // Every shard is compared with OUT before any is merged, because writing the result replaces OUT
  // and would destroy a shard of the same file.
  for (size_t i = 1; i < args.size(); ++i) {
    if (SameFile(args[0], args[i])) return fail(args[0] + " is the shard " + args[i] + " itself");
  }
  CensusResult merged;
  std::string error;
  if (!MergeCensusResults({args.begin() + 1, args.end()}, merged, error)) return fail(error);
  if (!WriteResult(args[0], merged, error)) return fail(error);
  return 0;
}
