/*
 * Converts the system clock to a day count held in a double and writes such counts as text. The
 * text functions go through ToStamp, which rounds to whole milliseconds before it splits day from
 * time, so a value just below midnight carries into the next day. ElapsedText alone goes back to
 * the raw span, for its hundredths.
 */
#include "plugins/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr int64_t kMsPerDay = 24LL * 60 * 60 * 1000;
// Day 0 is 30 December 1899; the Unix epoch is day 25569.
constexpr int64_t kUnixEpochDay = 25569;

struct Stamp {
  int64_t days = 0;
  int64_t msOfDay = 0;
};

// The sign is dropped: 1.25 and -1.25 both give 108000000 ms, which is day 1 and 21600000 ms, or
// 6:00:00. NaN fails the comparison below and gives day 0, 0:00:00.
Stamp ToStamp(double dateTime) {
  const double ms = std::round(std::fabs(dateTime) * static_cast<double>(kMsPerDay));
  // Far beyond any real date; keeps the conversion defined.
  const int64_t whole = ms < 9e18 ? static_cast<int64_t>(ms) : 0;
  return {whole / kMsPerDay, whole % kMsPerDay};
}

std::string FormatTimeOfDay(int64_t msOfDay) {
  // Milliseconds are cut off here, not rounded: 59999 reads 0:00:59.
  const int64_t seconds = msOfDay / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

}  // namespace

double NowDateTime() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double unixMs = static_cast<double>(duration_cast<milliseconds>(now.time_since_epoch()).count());
  // tm_gmtoff is the local offset from UTC in seconds at this moment, daylight saving included.
  // Adding it makes the fraction of the result the local time of day.
  const double localMs = unixMs + static_cast<double>(local.tm_gmtoff) * 1000.0;
  return static_cast<double>(kUnixEpochDay) + localMs / static_cast<double>(kMsPerDay);
}

std::string TimeText(double dateTime) { return FormatTimeOfDay(ToStamp(dateTime).msOfDay); }

std::string DateTimeText(double dateTime) {
  using namespace std::chrono;
  const Stamp stamp = ToStamp(dateTime);
  const year_month_day date{sys_days{1899y / December / 30} + days{stamp.days}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  std::string result = text;
  if (stamp.msOfDay != 0) result.append(" ").append(FormatTimeOfDay(stamp.msOfDay));
  return result;
}

std::string WorkTimeText(double span) {
  // Written as a negation so that NaN lands here too, along with zero and negative spans.
  if (!(span > 0)) return TimeText(0);
  return span < 1 ? TimeText(span) : DateTimeText(span);
}

std::string ElapsedText(double span) {
  if (!(span > 0)) span = 0;
  // The product is truncated, not rounded: 1.5 s may read ::49.
  const double hundredths = std::trunc(span * 24 * 3600 * 100);
  // The remainder leaves the hundredths within the current second: a total of 12345 shows 45.
  const int64_t shown = hundredths < 9e18 ? static_cast<int64_t>(hundredths) % 100 : 0;
  return TimeText(span) + "::" + std::to_string(shown);
}
