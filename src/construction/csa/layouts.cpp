// The two layouts of a host's record. The earlier one has no padding, and only 32-bit hosts ever used it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "construction/connection_space.h"
#include "construction/csa/record.h"
#include "frame/byte_order.h"

namespace lum {
namespace {

constexpr bool kHasEarlierLayout = sizeof(void*) == 4;

struct EarlierDecodeProc {
  uint32_t type;
  const double* samples;
  uint32_t reserved;
};

struct EarlierRecord {
  uint32_t kind;
  LUMRange ranges[14];
  EarlierDecodeProc decodeABC[3];
  EarlierDecodeProc decodeDEFG[4];
  EarlierDecodeProc decodeLMN[3];
  uint8_t rest[sizeof(CSARecord) - offsetof(CSARecord, matrixABC)];
};

static_assert(!kHasEarlierLayout || (sizeof(CSARecord) == 616 && offsetof(CSARecord, decodeABC) == 232 &&
                                     offsetof(CSARecord, tableDEF) == 536 &&
                                     offsetof(CSARecord, whitePoint) == 560 && sizeof(EarlierRecord) == 572));

CSARecord Widen(const EarlierRecord& earlier) {
  const auto widen = [](const EarlierDecodeProc& proc) {
    return CSADecodeProc{proc.type, 0, proc.samples, 0};
  };
  CSARecord record = {.kind = earlier.kind};
  auto* bytes = reinterpret_cast<uint8_t*>(&record);
  std::memcpy(bytes + offsetof(CSARecord, rangeABC), earlier.ranges, sizeof earlier.ranges);
  std::ranges::transform(earlier.decodeABC, record.decodeABC, widen);
  std::ranges::transform(earlier.decodeDEFG, record.decodeDEFG, widen);
  std::ranges::transform(earlier.decodeLMN, record.decodeLMN, widen);
  std::memcpy(bytes + offsetof(CSARecord, matrixABC), earlier.rest, sizeof earlier.rest);
  return record;
}

bool HaveKnownTypes(std::span<const CSADecodeProc> procs) {
  return std::ranges::all_of(procs, [](const CSADecodeProc& proc) {
    return proc.type == kLUMDecodeIdentity || proc.type == kLUMDecodeSampled;
  });
}

bool ValidateCSARecord(const CSARecord& record) {
  if (record.kind < kLUMCIEBasedA || record.kind > kLUMCIEBasedDEFG) return false;
  const Triple white = ToTriple(record.whitePoint);
  const Triple black = ToTriple(record.blackPoint);
  for (int i = 0; i < 3; ++i) {
    if (!(black[i] >= 0 && black[i] < white[i] && white[i] <= 2)) return false;
  }
  const uint32_t inputs = CSAInputCount(record);
  return HaveKnownTypes({record.decodeABC, std::min(inputs, 3u)}) &&
         HaveKnownTypes({record.decodeDEFG, HasTable(record) ? inputs : 0}) &&
         HaveKnownTypes(record.decodeLMN) && record.precision <= 2 && record.gridPoints <= 256;
}

}  // namespace

CSARecord ReadCSARecord(const void* hostRecord) {
  if (kHasEarlierLayout) {
    // Both layouts reach as far as the white's X. The earlier one has its precision in the place of the sign
    // and the exponent, which makes the number 0 or subnormal: no white of the current layout is.
    CSARecord front{};
    std::memcpy(&front, hostRecord, offsetof(CSARecord, whitePoint.y));
    if (!std::isnormal(front.whitePoint.x)) {
      const CSARecord widened = Widen(LoadUnaligned<EarlierRecord>(hostRecord));
      return ValidateCSARecord(widened) ? widened : front;
    }
  }
  return LoadUnaligned<CSARecord>(hostRecord);
}

}  // namespace lum
