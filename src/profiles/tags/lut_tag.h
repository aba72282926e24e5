#pragma once

#include <cstdint>
#include <span>

#include "profiles/matrix.h"
#include "profiles/tags/profile_tag.h"

namespace lum {

// A lookup table of version 4, "mAB " or "mBA ", with as many outputs as inputs. It copies its elements.
class CLutTag final : public CProfileTag {
 public:
  CLutTag(LUMGlobals& root, Code type, std::initializer_list<Code> signatures, uint32_t channels);

  // Each call gives the next channel its curve. A set that is begun needs one for every channel.
  void AddACurve(const CProfileTag& curve) { AddCurve(aCurves_, curve); }
  void AddMCurve(const CProfileTag& curve) { AddCurve(mCurves_, curve); }
  void AddBCurve(const CProfileTag& curve) { AddCurve(bCurves_, curve); }

  void SetMatrix(const Matrix3x4& matrix);
  // The first input varies slowest, and the outputs of a node are consecutive.
  void SetCLUT(std::span<const uint8_t> gridPoints, std::span<const uint16_t> entries);

  uint32_t DataSize() const override;
  void Write(LUMStream& stream) const override;

 private:
  // The bytes of an element with their padding; empty when it is absent.
  using Element = Vector<uint8_t>;

  static void AddCurve(Element& curves, const CProfileTag& curve);
  std::array<std::span<const uint8_t>, 5> Elements() const {
    return {bCurves_, matrix_, mCurves_, clut_, aCurves_};
  }

  Code type_;
  uint8_t channels_;
  Element bCurves_;
  Element matrix_;
  Element mCurves_;
  Element clut_;
  Element aCurves_;
};

}  // namespace lum
