#pragma once
// Date-times as the program counts them: days since 30 December 1899, the
// fraction being the time of day; a span is the difference of two.

#include <string>

constexpr double kOneSecond = 1.0 / (24 * 60 * 60);

// The local date-time now.
double NowDateTime();

// The time-of-day part as "h:mm:ss" (24-hour, hours without a leading zero),
// rounded to the millisecond first, so 0.99999999 reads 0:00:00.
std::string TimeText(double dateTime);

// The date as "yyyy-mm-dd", followed by a blank and TimeText when the value is
// not a whole number of days.
std::string DateTimeText(double dateTime);

// A span as the statistics window shows the time in work: TimeText below one
// day, DateTimeText from one day on. Negative spans (a clock set back) read as 0.
std::string WorkTimeText(double span);

// A span as "h:mm:ss::H", H the hundredths of its second without a leading
// zero: five seconds and 7 hundredths read 0:00:05::7. Negative spans read as 0.
std::string ElapsedText(double span);
