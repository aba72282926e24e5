// Tables on groups of eight pixels in planes, for runs of steps.
#pragma once

#include "pixels/kernels/avx2.h"

namespace lum::avx2 {

// Whether ClutOnPlanes serves the table: four inputs and three outputs, on 0..65535.
constexpr bool SuitsPlanes(const ClutRecord& clut) {
  return clut.grid16 && clut.inputs == 4 && clut.outputs == 3;
}

// The same values as the table's kernel on records; channel 3 keeps its input.
void ClutOnPlanes(Planes* groups, uint32_t count, const ClutRecord& clut);

}  // namespace lum::avx2
