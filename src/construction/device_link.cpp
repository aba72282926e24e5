/*
 * Wraps a ready conversion tag in a device link profile, and builds one such link from the three
 * curves of an RGB profile.
 */
#include "construction/device_link.h"

#include "construction/common_tags.h"
#include "construction/derived/profile_models.h"
#include "profiles/tags/curve_tags.h"
#include "profiles/tags/lut_tag.h"
#include "profiles/tags/text_tags.h"
#include "profiles/tags/value_tags.h"

namespace lum {

ProfileRef MakeDeviceLinkProfile(LUMGlobals& root, Code inputSpace, Code outputSpace,
                                 const CProfileTag& conversion) {
  // The header's field for the connection space holds the output space in a link. The date is a
  // constant, since a clock reading would make equal arguments give different bytes.
  ProfileWriter writer(
      root, NewHeader({0x04000000, "link"_code, inputSpace, outputSpace, kLUMPerceptual, {2002, 7, 9}}));
  writer.AddTag(CMLUCTag("desc"_code, "LUM Device Link"));
  AddCopyright(writer);
  writer.AddTag(CProfileSequenceDescriptionTag());
  writer.AddTag(conversion);
  return writer.MakeProfile();
}

ProfileRef MakeCurvesDeviceLink(LUMGlobals& root, LUMProfile& profile, int32_t intent) {
  const std::optional<RGBCurvesModel> model = ReadRGBCurvesModel(profile, intent);
  Require(model.has_value(), "uPro"_code);
  CLutTag conversion(root, "mAB "_code, {"A2B0"_code}, 3);
  // Only B curves are added, in the model's channel order, so the channels never mix.
  for (const ModelTable& curve : model->curves)
    conversion.AddBCurve(CTRCTag().SetTable(CurveTable::Of(curve)));
  return MakeDeviceLinkProfile(root, profile.ColorSpace(), profile.ColorSpace(), conversion);
}

}  // namespace lum
