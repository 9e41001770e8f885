/*
 * Reads the computer's local time through localtime_r and turns a LocalTime into the date text and
 * clock number that the chart data holds.
 */
#include "document/clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace document {

LocalTime system_clock_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalTime z;
  z.year = tm.tm_year + 1900;
  z.month = tm.tm_mon + 1;
  z.day = tm.tm_mday;
  z.hour = tm.tm_hour;
  z.minute = tm.tm_min;
  // tm_sec can be 60 during a leap second.
  z.second = std::min(tm.tm_sec, 59);
  return z;
}

std::string date_text(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%d", t.day, t.month, t.year);
  return buf;
}

double clock_time(const LocalTime& t) {
  return t.hour + t.minute / 100.0 + t.second / 10000.0;
}

}  // namespace document
