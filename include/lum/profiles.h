#ifndef LUM_PROFILES_H
#define LUM_PROFILES_H

#include "lum/base.h"

LUM_BEGIN_C

LUM_END_C

#endif
