/*
 * Checks each read against the tag's size before fetching, so a refused read leaves the position
 * unmoved.
 */
#include "profiles/tag_stream.h"

#include "frame/checked_size.h"

namespace lum {

void LUMProfileTagStream::Read(std::span<uint8_t> destination) {
  const uint32_t end = (CheckedSize(Position()) + destination.size()).Within(tagSize_, "bPro"_code);
  profile_.ReadData(tagOffset_ + Position(), destination);
  Seek(end);
}

}  // namespace lum
