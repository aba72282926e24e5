#pragma once

#include "lum/lum.h"

namespace lum {}  // namespace lum
