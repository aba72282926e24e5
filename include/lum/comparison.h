#ifndef LUM_COMPARISON_H
#define LUM_COMPARISON_H

#include "lum/base.h"

LUM_BEGIN_C

LUM_END_C

#endif
