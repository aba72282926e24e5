/*
 * Swaps an XYZ end of a transform for Lab by chaining a link between the two, and hands back a
 * transform without XYZ unchanged.
 */
#include "optimized/grid_transforms.h"

#include "profiles/built_in.h"
#include "transforms/composite.h"
#include "transforms/link.h"

namespace lum {

TransformRef WithLabForXYZ(LUMTransform& source) {
  const bool fromXYZ = source.Input().space == "XYZ "_code;
  if (!fromXYZ && source.Output().space != "XYZ "_code) return NewReference(source);
  const ProfileRef lab = LabD50Profile(source.Root());
  const ProfileRef xyz = FlatXYZProfile(source.Root());
  // With XYZ at both ends, only the input is replaced.
  return fromXYZ ? ConcatenateTransforms(*BuildLink(*lab, xyz.Get(), kLUMPerceptual), source)
                 : ConcatenateTransforms(source, *BuildLink(*xyz, lab.Get(), kLUMPerceptual));
}

}  // namespace lum
