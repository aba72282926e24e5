#ifndef LUM_TRANSFORMS_H
#define LUM_TRANSFORMS_H

#include "lum/base.h"

LUM_BEGIN_C

LUM_END_C

#endif
