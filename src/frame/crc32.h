#pragma once

#include <cstdint>
#include <span>

namespace lum {

// CRC-32 with the usual polynomial, but a start value of its own and no final inversion. Fingerprints in
// cache files depend on both.
class Crc32Context {
 public:
  void Update(std::span<const uint8_t> bytes);
  // The same by tables alone, as on a processor without carry-less products, which Update uses where it can.
  void UpdateByTables(std::span<const uint8_t> bytes);
  // The word's bytes in host order.
  void UpdateWord(uint32_t word);

  // Never 0, which leaves 0 to mean "not computed". Updating may go on afterwards.
  uint32_t Final() const { return crc_ != 0 ? crc_ : 1; }

 private:
  uint32_t crc_ = 0x1BADBABE;
};

inline uint32_t Crc32(std::span<const uint8_t> bytes) {
  Crc32Context crc;
  crc.Update(bytes);
  return crc.Final();
}

}  // namespace lum
