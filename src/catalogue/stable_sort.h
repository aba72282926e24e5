#pragma once

#include <algorithm>
#include <compare>
#include <utility>

#include "frame/memory.h"

namespace lum {

// A merge sort by a three-way comparison. The standard sorts may leave their range when the order contradicts
// itself, as a host's may; this one then only gives an odd order. If `compare` fails, discard the items.
template <class T, class Compare>
void StableSort(Vector<T>& items, const Compare& compare) {
  const size_t count = items.size();
  Vector<T> merged(items.get_allocator());
  merged.reserve(count);
  for (size_t run = 1; run < count; run *= 2) {
    for (size_t start = 0; start < count; start += 2 * run) {
      const size_t middle = std::min(start + run, count);
      const size_t end = std::min(middle + run, count);
      for (size_t left = start, right = middle; left < middle || right < end;) {
        const bool leftFirst =
            right == end || (left < middle && std::is_lteq(compare(items[left], items[right])));
        merged.push_back(std::move(items[leftFirst ? left++ : right++]));
      }
    }
    items.swap(merged);
    merged.clear();
  }
}

}  // namespace lum
