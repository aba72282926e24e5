// Tone curves: tags of their own or, without a signature, elements of a CLutTag.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>

#include "profiles/tags/models.h"
#include "profiles/tags/number_encoding.h"
#include "profiles/tags/profile_tag.h"

namespace lum {

// Entry `index` on the scale 0..1.
double CurveTableEntry(const CurveTable& table, uint32_t index);
// Interpolates at x in 0..1. A table of fewer than two entries is the identity.
double EvaluateCurveTable(const CurveTable& table, double x);

// A "curv"; the identity, written without entries, until one of the setters says otherwise. A black offset o
// turns a curve y into o + (1 - o) y.
class CTRCTag final : public CProfileTag {
 public:
  explicit CTRCTag(std::initializer_list<Code> signatures = {}) : CProfileTag(signatures) {}

  CTRCTag& SetGamma(double gamma, double blackOffset = 0);
  // A table of one entry is a gamma times 256.
  CTRCTag& SetTable(const CurveTable& table, double blackOffset = 0);

  // Samples a function of 0..1 at once.
  template <std::invocable<double> Curve>
  CTRCTag& SetFunction(Curve curve) {
    table_ = {};
    ownCount_ = own_.size();
    for (uint32_t i = 0; i < ownCount_; ++i) own_[i] = EncodeUnit16(curve(i / 255.0));
    return *this;
  }

  uint32_t DataSize() const override;
  void Write(LUMStream& stream) const override;

 private:
  // The entries are the table's or the tag's own, never both.
  CurveTable table_{};
  double tableOffset_ = 0;
  std::array<uint16_t, 256> own_{};
  uint32_t ownCount_ = 0;
};

// A "para". The number of parameters (1, 3, 4, 5 or 7) names the function type (0 to 4); they are copied.
class CParametricCurveTag final : public CProfileTag {
 public:
  explicit CParametricCurveTag(std::initializer_list<double> parameters,
                               std::initializer_list<Code> signatures = {});

  uint32_t DataSize() const override;
  void Write(LUMStream& stream) const override;

 private:
  uint16_t functionType_;
  std::array<double, 7> parameters_{};
};

}  // namespace lum
