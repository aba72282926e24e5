#pragma once

#include <compare>
#include <cstdint>
#include <ctime>

namespace lum {

// A moment in UTC, as profiles and the library's files store it; all zero for none.
struct DateTime {
  uint16_t year = 0;
  uint16_t month = 0;  // 1 to 12
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;

  // NOLINTNEXTLINE(modernize-use-nullptr): the check mistakes the 0 with which an ordering is compared.
  auto operator<=>(const DateTime&) const = default;
};

DateTime TimeToDate(std::time_t time);
DateTime CurrentDate();

}  // namespace lum
