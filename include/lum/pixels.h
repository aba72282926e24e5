#ifndef LUM_PIXELS_H
#define LUM_PIXELS_H

#include "lum/base.h"

LUM_BEGIN_C

LUM_END_C

#endif
