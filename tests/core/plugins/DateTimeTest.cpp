#include <gtest/gtest.h>

#include <cmath>

#include "plugins/DateTime.h"

namespace {

constexpr double kHour = 1.0 / 24;

TEST(TimeTextTest, WritesHoursWithoutLeadingZero) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0:00:00"},
      {5 * kOneSecond, "0:00:05"},
      {5 * 60 * kOneSecond + 23 * kOneSecond, "0:05:23"},
      {13 * kHour + 7 * kOneSecond, "13:00:07"},
      {46000.75, "18:00:00"},         // only the time of day counts
      {0.9999999999, "0:00:00"},      // rounds to the millisecond, then to the next day
      {1.5 * kOneSecond, "0:00:01"},  // seconds are cut, not rounded
  };
  for (const Case& c : cases) EXPECT_EQ(TimeText(c.value), c.text) << c.value;
}

TEST(ElapsedTextTest, AddsUnpaddedHundredths) {
  EXPECT_EQ(ElapsedText(5.375 * kOneSecond), "0:00:05::37");
  EXPECT_EQ(ElapsedText(5.075 * kOneSecond), "0:00:05::7");
  EXPECT_EQ(ElapsedText(12.055 * kOneSecond), "0:00:12::5");
  EXPECT_EQ(ElapsedText(0), "0:00:00::0");
  EXPECT_EQ(ElapsedText(-3 * kOneSecond), "0:00:00::0");
  // A day and more: only the time of day part.
  EXPECT_EQ(ElapsedText(1 + 2 * kHour), "2:00:00::0");
}

TEST(ElapsedTextTest, TruncatesTheHundredthsOfADifference) {
  // Two date-times 1.5 s apart: the difference carries a rounding error,
  // and the hundredths are cut, so 49 is as right as 50.
  const double start = 46000.123456;
  const std::string text = ElapsedText((start + 1.5 * kOneSecond) - start);
  EXPECT_TRUE(text == "0:00:01::50" || text == "0:00:01::49") << text;
}

TEST(WorkTimeTextTest, ShowsADateFromOneDayOn) {
  EXPECT_EQ(WorkTimeText(5 * 60 * kOneSecond + 23 * kOneSecond), "0:05:23");
  EXPECT_EQ(WorkTimeText(1.5), "1899-12-31 12:00:00");
  EXPECT_EQ(WorkTimeText(2), "1900-01-01");
  EXPECT_EQ(WorkTimeText(-1), "0:00:00");
}

TEST(DateTimeTextTest, CountsDaysFromTheEndOf1899) {
  EXPECT_EQ(DateTimeText(0), "1899-12-30");
  EXPECT_EQ(DateTimeText(25569), "1970-01-01");
  EXPECT_EQ(DateTimeText(36526.25), "2000-01-01 6:00:00");
}

TEST(NowDateTimeTest, IsToday) {
  const double now = NowDateTime();
  // Between 2020 and 2100.
  EXPECT_GT(now, 43831);
  EXPECT_LT(now, 73051);
  EXPECT_GE(NowDateTime(), now);
}

}  // namespace
