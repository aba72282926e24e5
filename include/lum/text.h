#ifndef LUM_TEXT_H
#define LUM_TEXT_H

#include "lum/base.h"

LUM_BEGIN_C

LUM_END_C

#endif
