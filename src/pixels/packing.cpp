/*
 * Answers what the converters need to know of a packing code: its pixel size, the packing it is
 * converted through and whether a buffer's address suits it. Named codes are looked up in a
 * constant table. For the size, a code that is not listed is then read as a digit and a family,
 * and the alignment check builds on that size.
 */
#include "pixels/packing.h"

#include <algorithm>
#include <iterator>

namespace lum {
namespace {

struct NamedPacking {
  PixelPacking packing;
  int32_t bytesPerPixel;
  // May differ in size from the packing itself: "rgb " has 3 bytes and goes through the 4 of
  // "prgb", "CS01" has 8 and goes through the 2 of "G15K".
  PixelPacking canonical;
};

// The commonest come first: the table is searched for every tile.
constexpr NamedPacking kNamedPackings[] = {
    {"prgb"_code, 4, "prgb"_code},  {"cmyk"_code, 4, "cmyk"_code}, {"rgb "_code, 3, "prgb"_code},
    {"PRGB"_code, 8, "PRGB"_code},  {"CMYK"_code, 8, "CMYK"_code}, {"fRGB"_code, 16, "fRGB"_code},
    {"plab"_code, 4, "plab"_code},  {"PLAB"_code, 8, "PLAB"_code}, {"PXYZ"_code, 8, "PXYZ"_code},
    {"g8k0"_code, 1, "g8k0"_code},  {"G15K"_code, 2, "G15K"_code}, {"gfk0"_code, 4, "gfk0"_code},
    {"fXYZ"_code, 16, "fXYZ"_code}, {"g8w0"_code, 1, "g8k0"_code}, {"XRGB"_code, 8, "PRGB"_code},
    {"lab "_code, 3, "plab"_code},  {"cmyw"_code, 4, "cmyk"_code}, {"abc "_code, 3, "pabc"_code},
    {"3clr"_code, 3, "pabc"_code},  {"pabc"_code, 4, "pabc"_code}, {"pABC"_code, 8, "pABC"_code},
    {"abcd"_code, 4, "abcd"_code},  {"ABCD"_code, 8, "ABCD"_code}, {"null"_code, 0, "null"_code},
    {"CS01"_code, 8, "G15K"_code},  {"CS02"_code, 8, "PRGB"_code}, {"CS03"_code, 8, "CMYK"_code},
    {"CS04"_code, 8, "PLAB"_code},  {"CS05"_code, 8, "PLAB"_code}, {"CS06"_code, 8, "PXYZ"_code},
    {"CS07"_code, 8, "pABC"_code},  {"CS08"_code, 8, "ABCD"_code}, {"CS09"_code, 8, "5clr"_code},
    {"CS0A"_code, 8, "6clr"_code},  {"CS0B"_code, 8, "7clr"_code}, {"CS0C"_code, 8, "8clr"_code},
};

const NamedPacking* FindNamed(PixelPacking packing) {
  const auto found = std::ranges::find(kNamedPackings, packing, &NamedPacking::packing);
  return found == std::end(kNamedPackings) ? nullptr : found;
}

}  // namespace

int32_t PackingBytesPerPixel(PixelPacking packing) {
  // The pointer is tested, not the size, so that "null" returns its 0 and does not fall through to
  // -1.
  if (const NamedPacking* named = FindNamed(packing)) return named->bytesPerPixel;
  // A count of 0 means no match, as the digits start at 2. "Bclr" gives 11 bytes, and "6CLR" below
  // gives 6 words, so 12.
  if (const uint32_t bytes = CountedChannels(packing, "nclr"_code)) return static_cast<int32_t>(bytes);
  if (const uint32_t words = CountedChannels(packing, "nCLR"_code)) return static_cast<int32_t>(2 * words);
  return -1;
}

PixelPacking CanonicalPacking(PixelPacking packing) {
  const NamedPacking* named = FindNamed(packing);
  // An unlisted code comes back as it is, even an unknown one, so the result does not show that a
  // packing is valid.
  return named ? named->canonical : packing;
}

bool IsPackingAligned(const void* address, PixelPacking packing) {
  const int32_t bytes = PackingBytesPerPixel(packing);
  // Dropping the last character lets one comparison match the whole "CS0" series.
  const bool external = packing >> 8 == "CS0n"_code >> 8;
  uintptr_t alignment = 1;
  // The external packings hold words, so their 8 bytes need only an even address: one ending in 4
  // suits "CS02" but not "PRGB". Sizes not named here or below, including 0 and -1, keep 1 and
  // pass at any address.
  if (bytes == 4 || bytes == 8 || bytes == 16) alignment = external ? 2 : bytes;
  if (bytes == 2 || bytes == 6) alignment = 2;
  // The mask works because each alignment is a power of two.
  return (reinterpret_cast<uintptr_t>(address) & (alignment - 1)) == 0;
}

}  // namespace lum
