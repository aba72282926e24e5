/*
 * Splits a system time into UTC fields, all zero when it cannot be converted.
 */
#include "frame/date.h"

namespace lum {

DateTime TimeToDate(std::time_t time) {
  std::tm utc{};
  if (!gmtime_r(&time, &utc)) return {};
  const auto field = [](int value) { return static_cast<uint16_t>(value); };
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {field(utc.tm_year + 1900), field(utc.tm_mon + 1), field(utc.tm_mday),
          field(utc.tm_hour),        field(utc.tm_min),     field(utc.tm_sec)};
}

DateTime CurrentDate() { return TimeToDate(std::time(nullptr)); }

}  // namespace lum
