#ifndef LUM_CONVERTER_H
#define LUM_CONVERTER_H

#include "lum/base.h"

LUM_BEGIN_C

LUM_END_C

#endif
