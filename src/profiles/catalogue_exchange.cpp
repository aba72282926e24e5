// A large profile that a document embeds is often installed too. Handing out the installed one makes them a
// single object, with one set of cached answers and no copy in memory.
#include "catalogue/lookup.h"
#include "profiles/factories.h"

namespace lum {
namespace {

constexpr uint32_t kLargestKeptCopy = 8192;

ProfileRef InstalledEqual(const LUMProfile& profile) {
  try {
    ProfileRef installed = FindProfileByDescription(profile.Root(), *profile.Description());
    if (installed && installed->ContentEquals(profile)) return installed;
  } catch (...) {
    // The copy serves as well, so not even a lack of memory is worth reporting.
  }
  return nullptr;
}

}  // namespace

ProfileRef ProfileFromBuffer(LUMGlobals& root, std::span<const uint8_t> bytes) {
  const ProfileRef copy = ProfileFromMemoryCopy(root, bytes);
  const ProfileRef installed = copy->Size() > kLargestKeptCopy ? InstalledEqual(*copy) : nullptr;
  return installed ? installed : copy;
}

}  // namespace lum
