#ifndef LUM_POSTSCRIPT_H
#define LUM_POSTSCRIPT_H

#include "lum/base.h"

LUM_BEGIN_C

LUM_END_C

#endif
