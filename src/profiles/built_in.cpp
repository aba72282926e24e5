/*
 * Turns a code, or a request for one particular profile, into a profile object over constant
 * bytes. A code is looked up among the coded blocks first and otherwise passed to the video
 * profile maker; the getters below use that path or open a block directly.
 */
#include "profiles/built_in.h"

#include <algorithm>

#include "construction/video_profile.h"
#include "profiles/built_in_blocks.h"
#include "profiles/factories.h"

namespace lum {

ProfileRef ProfileFromBuiltInCode(LUMGlobals& root, Code code) {
  const auto block = std::ranges::find(kCodedBlocks, code, &CodedBlock::code);
  // Whatever MakeVideoProfile gives for a code without a block is passed on, so a caller with an
  // arbitrary code must expect null.
  return block != kCodedBlocks.end() ? ProfileFromStaticMemory(root, block->bytes)
                                     : MakeVideoProfile(root, code);
}

ProfileRef LabD50Profile(LUMGlobals& root, LabTable table) {
  return table == LabTable::k16Bit ? ProfileFromStaticMemory(root, kLab16Block)
                                   : ProfileFromBuiltInCode(root, "LD50"_code);
}

ProfileRef PCSXYZProfile(LUMGlobals& root) { return ProfileFromBuiltInCode(root, "pXYZ"_code); }
ProfileRef FlatXYZProfile(LUMGlobals& root) { return ProfileFromBuiltInCode(root, "fXYZ"_code); }
ProfileRef SRGBProfile(LUMGlobals& root) { return ProfileFromBuiltInCode(root, "sRGB"_code); }
ProfileRef ColorMatchRGBProfile(LUMGlobals& root) { return ProfileFromBuiltInCode(root, "cmat"_code); }
ProfileRef WideGamutYCCProfile(LUMGlobals& root) { return ProfileFromStaticMemory(root, kWideGamutYCCBlock); }
ProfileRef SYCC16Profile(LUMGlobals& root) { return ProfileFromStaticMemory(root, kSYCC16Block); }

uint32_t LUMGlobals::XYZIdentityFingerprint() {
  // Zero stands for "not computed yet", so later calls need not open the flat XYZ profile again.
  if (xyzFingerprint_ == 0) xyzFingerprint_ = FlatXYZProfile(*this)->Fingerprint();
  return xyzFingerprint_;
}

}  // namespace lum
