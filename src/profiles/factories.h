// Opening profiles. Each factory first looks for a living profile of the same bytes, file or edit, so that
// all its users share one object and its cached answers. Malformed bytes are "bPro".
#pragma once

#include <cstdint>
#include <span>

#include "frame/files/path.h"
#include "profiles/profile.h"

namespace lum {

// As many bytes as their header says, which must not be more than `available`.
std::span<const uint8_t> ProfileBytes(const void* bytes, size_t available = SIZE_MAX);

// These three ignore any bytes beyond the size in the header.
ProfileRef ProfileFromMemoryCopy(LUMGlobals& root, std::span<const uint8_t> bytes);
// In place, over a caller's bytes, which must outlive the profile.
ProfileRef ProfileFromReadOnlyMemory(LUMGlobals& root, std::span<const uint8_t> bytes);
// In place, over the library's own constant data.
ProfileRef ProfileFromStaticMemory(LUMGlobals& root, std::span<const uint8_t> bytes);

// Keeps the file open for as long as the profile lives; "misP" when it cannot be opened.
ProfileRef ProfileFromFile(LUMGlobals& root, const Path& path);

// The bytes of `base`, with those from `offset` on replaced.
ProfileRef ProfileFromDelta(LUMProfile& base, uint32_t offset, std::span<const uint8_t> replacement);

// A copy of the bytes or, if they are many, the catalogue's equal profile: the work of MakeBufferProfile.
ProfileRef ProfileFromBuffer(LUMGlobals& root, std::span<const uint8_t> bytes);

}  // namespace lum
