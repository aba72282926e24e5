// What a host may do with an object, as an input chooses. Any result code will do.
#pragma once

#include "choices.h"
#include "support/test_host.h"

namespace lum::test {

// Comes first, if at all: the root is replaced with one that pages its scratch storage, or left as it is.
void ChooseScratch(Choices& choices);

// One of: queries, edits, comparisons, links, PostScript, extraction, restriction and depth conversion.
void UseProfile(Choices& choices, LUMProfile* profile);

// Sends one rectangle of at most `maxPixels` through. The source must stay as it was.
void ApplyOnce(Choices& choices, LUMTransform* transform, uint32_t maxPixels);

// Perhaps optimises, unloads or rebuilds the transform, and sends a few pixels through.
void UseTransform(Choices& choices, LUMTransform* transform);

// From the source profile, or without one from a space of the converter's own.
void ConvertDepths(Choices& choices, LUMProfile* source, LUMProfile* destination);

}  // namespace lum::test
