#include <cstring>

#include "pixels/kernels/families.h"

namespace lum {
namespace {

void FillBytes(void* destination, size_t count, uint8_t value) {
  if (count) std::memset(destination, value, count);
}

// Packings that differ only in name are "converted" by copying, and that may happen in place.
void CopyBytes(const void* source, void* destination, size_t count) {
  if (count) std::memmove(destination, source, count);
}

void CopyBytesInverted(const void* source, void* destination, size_t count) {
  const auto* from = static_cast<const uint8_t*>(source);
  auto* to = static_cast<uint8_t*>(destination);
  for (size_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(~from[i]);
}

}  // namespace

void AddByteKernels(KernelTable& table) {
  table.fillBytes = FillBytes;
  table.copyBytes = CopyBytes;
  table.copyBytesInverted = CopyBytesInverted;
}

}  // namespace lum
