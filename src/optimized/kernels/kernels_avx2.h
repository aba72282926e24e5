// These replace portable kernels by forms that give the same bytes.
#pragma once

#include "pixels/fast_path_slots.h"

namespace lum::avx2 {

void AddGridKernels(FastPathSlots& slots);
void AddMatrixKernels(FastPathSlots& slots);

}  // namespace lum::avx2
