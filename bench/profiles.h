// The profiles that are measured, all made by the library itself, and the transforms between them.
#pragma once

#include <memory>

#include "lum/host.h"
#include "lum/lum.h"

namespace lum::bench {

inline LUMSuites lum;

// Ends the program unless the result is a success.
void Check(LUMResult result, const char* procedure);

struct UnReference {
  void operator()(LUMProfile* profile) const { lum.UnReferenceProfile(profile); }
  void operator()(LUMTransform* transform) const { lum.UnReferenceTransform(transform); }
};
using Profile = std::unique_ptr<LUMProfile, UnReference>;
using Transform = std::unique_ptr<LUMTransform, UnReference>;

// The two RGB devices have matrix profiles. The presses have tables of 17^4 and 33^3 nodes.
enum class Device { kSRGB, kWideRGB, kLab, kPress, kOtherPress };

Profile MakeProfile(Device device);
Transform MakeTransform(const Profile& source, const Profile& destination, bool optimized);

}  // namespace lum::bench
