// force LIB K [--positions FILE | --seed S] --steps N [--set NAME=VALUE ...]
// Runs N frames of the force model (step, then move) on graph K of LIB and prints
// the final positions and velocities.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "Commands.h"
#include "Options.h"
#include "force/ForceModel.h"
#include "formats/LibraryFile.h"
#include "formats/PositionsFile.h"
#include "text/Text.h"

namespace {

// Status 2 marks a command line that cannot be used, and the default 1 a failure in reading,
// running or writing. Returning the status lets callers end with one statement.
int Fail(const std::string& message, int status = 1) {
  std::fprintf(stderr, "quenlor-cli force: %s\n", message.c_str());
  return status;
}

// Succeeds only when the whole text is one number: from_chars stops at the first character it
// cannot use, so "1.5x" leaves ptr short of end. It skips no leading blanks and takes no plus
// sign, so " 1" and "+1" fail too.
bool ParseReal(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// A whole number into value; false, leaving value alone, when the text is none.
template <typename Integer>
bool ParseWhole(const std::string& text, Integer& value) {
  const std::optional<Integer> parsed = ParseInteger<Integer>(text);
  if (parsed) value = *parsed;
  return parsed.has_value();
}

// NAME=VALUE with NAME a field of ForceParameters.
bool SetParameter(ForceParameters& p, const std::string& assignment) {
  // Splits at the first equals sign, so "gook=1=2" gives the value "1=2", which then fails to
  // parse.
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos) return false;
  const std::string name = assignment.substr(0, eq);
  const std::string value = assignment.substr(eq + 1);
  // At most one of real and whole points into p; both stay null for an unknown name, which falls
  // through to the last return.
  double* real = name == "gook"               ? &p.gook
                 : name == "kulon"            ? &p.kulon
                 : name == "frictionMovement" ? &p.frictionMovement
                 : name == "frictionStandby"  ? &p.frictionStandby
                                              : nullptr;
  int32_t* whole = name == "springNormal" ? &p.springNormal
                   : name == "springMin"  ? &p.springMin
                   : name == "springMax"  ? &p.springMax
                                          : nullptr;
  if (real) {
    double v;
    // from_chars also accepts "inf" and "nan", so finiteness is checked apart. v is read only
    // after a successful parse, and the field keeps its old value on failure.
    if (!ParseReal(value, v) || !std::isfinite(v)) return false;
    *real = v;
    return true;
  }
  if (whole) return ParseWhole(value, *whole);
  return false;
}

}  // namespace

int RunForce(const Args& args) {
  const char* usage =
      "usage: quenlor-cli force LIB K [--positions FILE | --seed S] --steps N [--set NAME=VALUE ...]";
  if (args.size() < 2) return Fail(usage, 2);
  const std::string& library = args[0];
  int k = 0;
  if (!ParseWhole(args[1], k)) return Fail("K must be a whole number: " + args[1], 2);

  std::optional<std::string> positionsFile;
  std::optional<uint32_t> seed;
  std::optional<long long> steps;
  ForceParameters p;
  const std::vector<CliOption> options = {
      {"--positions", true,
       [&](const std::string& value) {
         positionsFile = value;
         return Fault();
       }},
      {"--seed", true,
       [&](const std::string& value) {
         uint32_t s;
         if (!ParseWhole(value, s)) return "--seed takes a whole number from 0 to 4294967295: " + value;
         seed = s;
         return Fault();
       }},
      {"--steps", true,
       [&](const std::string& value) {
         long long n;
         if (!ParseWhole(value, n) || n < 0) return "--steps takes a whole number of at least 0: " + value;
         steps = n;
         return Fault();
       }},
      {"--set", true,
       [&](const std::string& value) {
         if (SetParameter(p, value)) return Fault();
         return "--set takes NAME=VALUE with NAME one of gook, kulon, frictionMovement, frictionStandby, "
                "springNormal, springMin, springMax: " +
                value;
       }},
  };
  const CliSyntax syntax{
      OptionWords::All, UnknownOption::TakesAValue,
      [](const std::string& option) { return "missing value after " + option; },
      [&](const std::string& option) { return "unknown option " + option + "\n" + usage; }};
  const Fault fault = ReadOptions(Args(args.begin() + 2, args.end()), options, syntax,
                                  [](const std::string&) { return Fault(); });
  if (!fault.empty()) return Fail(fault, 2);
  if (!steps) return Fail("--steps is required", 2);
  if (positionsFile && seed) return Fail("--positions and --seed exclude each other", 2);

  LibraryIndex index;
  ReadLibraryIndex(library, index);
  if (k < 1 || k > index.count)
    return Fail(library + ": no graph " + args[1] + " (the library holds " + std::to_string(index.count) +
                ")");
  TreeTag g;
  LoadGraph(g, index.entries, index.count, k, library);

  ForceLayout layout;
  SetUpForceLayout(layout, g);
  if (positionsFile) {
    // A device or a pipe has no end to read to (/dev/zero would be read for ever), and opening
    // a pipe waits for a writer: only a regular file is read.
    std::error_code ec;
    if (std::filesystem::exists(*positionsFile, ec) && !std::filesystem::is_regular_file(*positionsFile, ec))
      return Fail(*positionsFile + ": is not a regular file");
    std::ifstream in(*positionsFile, std::ios::binary);
    if (!in) return Fail(*positionsFile + ": cannot be read");
    std::string error;
    if (!ReadPositions(in, layout.posX.size(), layout.posX, layout.posY, error))
      return Fail(*positionsFile + ": " + error);
  } else {
    const auto clock = std::chrono::system_clock::now().time_since_epoch().count();
    placeRandomly(layout, seed ? *seed : static_cast<uint32_t>(clock));
  }
  // JSON holds finite numbers only. A position that has left them never returns (infinity plus
  // anything is not finite), so watching the positions each step and the velocities at the end
  // catches every value that did.
  auto finite = [](const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double x) { return std::isfinite(x); });
  };
  for (long long frame = 1; frame <= *steps; ++frame) {
    stepForces(layout, p);
    movePositions(layout);
    if (!finite(layout.posX) || !finite(layout.posY) ||
        (frame == *steps && (!finite(layout.velX) || !finite(layout.velY))))
      return Fail("step " + std::to_string(frame) +
                  " took the layout beyond the finite numbers; smaller coefficients keep it finite");
  }

  nlohmann::ordered_json out;
  out["posX"] = layout.posX;
  out["posY"] = layout.posY;
  out["velX"] = layout.velX;
  out["velY"] = layout.velY;
  std::printf("%s\n", out.dump().c_str());
  return std::fflush(stdout) == 0 ? 0 : Fail("the positions cannot be written to standard output");
}
