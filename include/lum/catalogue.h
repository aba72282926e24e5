#ifndef LUM_CATALOGUE_H
#define LUM_CATALOGUE_H

#include "lum/base.h"

LUM_BEGIN_C

LUM_END_C

#endif
