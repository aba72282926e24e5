#ifndef LUM_CONSTRUCTION_H
#define LUM_CONSTRUCTION_H

#include "lum/base.h"

LUM_BEGIN_C

LUM_END_C

#endif
