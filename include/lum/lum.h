/* LUM, a colour-management engine: the whole public interface. */
#ifndef LUM_LUM_H
#define LUM_LUM_H

#include "lum/base.h"
#include "lum/broker.h"
#include "lum/catalogue.h"
#include "lum/comparison.h"
#include "lum/construction.h"
#include "lum/converter.h"
#include "lum/derived.h"
#include "lum/library.h"
#include "lum/options.h"
#include "lum/pixels.h"
#include "lum/postscript.h"
#include "lum/profiles.h"
#include "lum/suites.h"
#include "lum/text.h"
#include "lum/transforms.h"

#endif
