// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/record_file.h"

#include <chrono>
#include <cstdio>

namespace orvane {

// The civil date of a day count from 1970-01-01, by the proleptic Gregorian
// calendar (eras of 400 years, each of 146,097 days).
std::string utc_now() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto days = floor<std::chrono::days>(now);
  const year_month_day date{days};
  const hh_mm_ss<seconds> time{now - days};
  char text[32];
  (void)std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                      static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace orvane
