// CMYK profiles from a Neugebauer model or from the host's callbacks.
#include <cmath>
#include <cstddef>

#include "construction/connection_space.h"
#include "construction/make_procedure.h"
#include "construction/procedures.h"
#include "profiles/tags/transform_tag.h"

namespace lum {
namespace {

using CalCMYKParams = LUMCalCMYKParams;
using CallbackCMYKParams = LUMCallbackCMYKParams;

// The sizes and the offset depend on the pointers in the records, so they are checked for
// four-byte pointers only.
static_assert(sizeof(void*) != 4 || (sizeof(CalCMYKParams) == 488 && sizeof(CallbackCMYKParams) == 208 &&
                                     offsetof(CallbackCMYKParams, labToCMYK) == 128));

constexpr uint32_t kInks = 4;
constexpr char kInputDescription[] = "CMYK Input Profile";

// The sixteen overprints, adapted so that the paper is D50.
class NeugebauerModel final : public GridSource {
 public:
  explicit NeugebauerModel(const CalCMYKParams& params)
      : gamma_(params.inkCurves[0].count < 3 ? 1 : params.gamma) {
    const Matrix3x4 adaptation = Adaptation(ToTriple(params.corners[0]), kTruncatedD50);
    // The host's corners must come in the order of kCornerInks in Sample, with the bare paper
    // first.
    for (size_t i = 0; i < corners_.size(); ++i) corners_[i] = adaptation.Apply(ToTriple(params.corners[i]));
  }

  // With a gamma of 1 the output curve is a straight line, for which two entries are enough; a
  // power curve gets 256. Six grid points for four inks make 6^4 = 1296 nodes.
  LutShape Shape() const {
    return {.inputs = kInks, .gridPoints = 6, .outputEntries = gamma_ == 1 ? 2u : 256u};
  }

  // Mixes the corners by the area each overprint covers if the inks fall independently. A corner's
  // weight is the product of the coverage of each ink it has and the bare share of each it lacks,
  // so the weights add up to 1. With cyan and magenta at 0.5 and no other ink, paper, C, M and C |
  // M weigh 0.25 each.
  Point Sample(const Point& inks) const override {
    enum { C = 1, M = 2, Y = 4, K = 8 };
    // Bit n stands for inks[n]. The list is not in binary order, K alone being second, so corners
    // cannot be looked up by their bits.
    constexpr int kCornerInks[] = {
        0,     K,     C,     M,         Y,         C | M,     C | Y,     C | K,
        M | Y, M | K, Y | K, C | M | Y, C | M | K, C | Y | K, M | Y | K, C | M | Y | K};
    Point xyz{};
    for (size_t corner = 0; corner < corners_.size(); ++corner) {
      double weight = 1;
      for (uint32_t ink = 0; ink < kInks; ++ink) {
        weight *= (kCornerInks[corner] >> ink & 1) ? inks[ink] : 1 - inks[ink];
      }
      for (int i = 0; i < 3; ++i) xyz[i] += weight * corners_[corner][i];
    }
    for (double& component : xyz) component *= kXYZEncoding;
    return xyz;
  }

  // Applies the gamma to the mixed value relative to the paper, so that zero and the paper itself
  // stay where they are. With a gamma of 2, half the paper's value becomes a quarter of it.
  double ShapeOutput(uint32_t channel, double value) const override {
    if (gamma_ == 1) return value;
    const double paper = corners_[0][channel];
    return paper * std::pow(value * kXYZDecoding / paper, gamma_) * kXYZEncoding;
  }

 private:
  std::array<Triple, 16> corners_;
  double gamma_;
};

class CMYKToLabSource final : public GridSource {
 public:
  explicit CMYKToLabSource(LUMCMYKToLabCallback callback) : callback_(callback) {}

  Point Sample(const Point& inks) const override {
    Triple lab{};
    callback_(inks.data(), lab.data());
    return EncodeLab(lab, 2);
  }

 private:
  LUMCMYKToLabCallback callback_;
};

// The defaults stand if the callback leaves a result alone: no ink, and a color inside the gamut.
struct Separation {
  GridSource::Point inks{};
  uint32_t inGamut = 1;
};

Separation Separate(LUMLabToCMYKCallback callback, const GridSource::Point& node) {
  // Takes node coordinates from 0 to 1 to Lab. A chroma coordinate of 0.5 is exactly neutral, 256
  // * 0.5 - 128 = 0, and it falls on a node when the number of grid points is odd.
  const Triple lab = {100 * node[0], 256 * node[1] - 128, 256 * node[2] - 128};
  Separation separation;
  callback(lab.data(), separation.inks.data(), &separation.inGamut);
  return separation;
}

class LabToCMYKSource final : public GridSource {
 public:
  explicit LabToCMYKSource(LUMLabToCMYKCallback callback) : callback_(callback) {}

  // Keeps the inks even for a color flagged as out of gamut. The flag is asked for again by
  // GamutSource, so the host's callback must cope with being called for the same Lab color more
  // than once.
  Point Sample(const Point& node) const override { return Separate(callback_, node).inks; }

 private:
  LUMLabToCMYKCallback callback_;
};

// 0 inside the gamut and 1 outside, with the boundary halfway between two nodes.
class GamutSource final : public GridSource {
 public:
  explicit GamutSource(LUMLabToCMYKCallback callback) : callback_(callback) {}

  Point Sample(const Point& node) const override { return {Separate(callback_, node).inGamut ? 0.0 : 1.0}; }
  // Interpolation between an inside and an outside node gives values between 0 and 1, which are
  // cut back to one or the other here; exactly 0.5 counts as outside.
  double ShapeOutput(uint32_t /*channel*/, double value) const override { return value < 0.5 ? 0 : 1; }

 private:
  LUMLabToCMYKCallback callback_;
};

// The source is passed by reference. Each caller declares it before the tag, so it outlives the
// tag.
void Configure(CTransformTag& tag, std::span<const LUMCurveTable> inputCurves, const GridSource& source,
               std::span<const LUMCurveTable> outputCurves = {}) {
  for (uint32_t i = 0; i < inputCurves.size(); ++i) tag.SetInputCurve(i, CurveTable::Of(inputCurves[i]));
  tag.SetSource(source);
  for (uint32_t i = 0; i < outputCurves.size(); ++i) tag.SetOutputCurve(i, CurveTable::Of(outputCurves[i]));
}

ProfileRef MakeCalCMYKProfile(LUMGlobals& root, const CalCMYKParams& params, const ProfileLabels& labels) {
  auto writer = ProfileWriter::NewV2Header(root, "scnr"_code, "CMYK"_code, "XYZ "_code, labels.intent);
  AddCalibratedTags(writer, labels.description, kInputDescription, params.white);

  // The ink curves become the table's input curves, so the model mixes amounts that have already
  // passed through them. Only the direction from CMYK to XYZ is made.
  const NeugebauerModel model(params);
  CTransformTag table({"A2B0"_code}, model.Shape());
  Configure(table, params.inkCurves, model);
  writer.AddTag(table);
  return writer.MakeProfile();
}

void AddCMYKToLabTable(ProfileWriter& writer, const CallbackCMYKParams& params) {
  const CMYKToLabSource source(params.cmykToLab);
  CTransformTag table({"A2B0"_code}, {.inputs = kInks, .gridPoints = params.cmykGridPoints});
  // An output profile offers the same table for three rendering intents, while an input profile
  // has just "A2B0".
  if (params.labToCMYK) {
    table.AddSignature("A2B1"_code);
    table.AddSignature("A2B2"_code);
  }
  Configure(table, params.cmykInputCurves, source, params.labOutputCurves);
  writer.AddTag(table);
}

void AddLabToCMYKTable(ProfileWriter& writer, const CallbackCMYKParams& params) {
  // Without curves of the host's, the input tables take 16-bit Lab to the nodes: of 258 entries, the last but
  // one lies at an L of 100.
  const bool hasCurves = params.labInputCurves[0].count != 0 && params.labInputCurves[0].entries;
  const LabToCMYKSource source(params.labToCMYK);
  CTransformTag table(
      {"B2A0"_code, "B2A1"_code, "B2A2"_code},
      {.outputs = kInks, .gridPoints = params.labGridPoints, .inputEntries = hasCurves ? 2u : 258u});
  // Whether the host has curves is judged by the first one alone. Without them the span is empty,
  // no input curve is set, and the scales below shape the input tables.
  Configure(table, std::span(params.labInputCurves, hasCurves ? 3 : 0), source, params.cmykOutputCurves);
  if (!hasCurves) {
    // 16-bit Lab stores an L of 100 as 65280 of 65535, which is 256 / 257. Entry 256 of 0 to 257
    // lies right there, and the scale takes it to 1, the last node.
    table.SetInputScale(0, 257.0 / 256);
    // Neutral chroma is stored as 32768 of 65535. Scaled by 65535 / 65536 it becomes exactly 0.5,
    // which Separate turns into 0.
    table.SetInputScale(1, 65535.0 / 65536);
    table.SetInputScale(2, 65535.0 / 65536);
  }
  writer.AddTag(table);
}

void AddGamutTable(ProfileWriter& writer, const CallbackCMYKParams& params) {
  const GamutSource source(params.labToCMYK);
  // Shares its grid size with the separation tables, so both are sampled at the same nodes. The
  // lower precision costs nothing, as the output is only ever 0 or 1.
  CTransformTag table({"gamt"_code}, {.outputs = 1, .gridPoints = params.labGridPoints, .precision = 1});
  Configure(table, params.labInputCurves, source);
  writer.AddTag(table);
}

ProfileRef MakeCallbackCMYKProfile(LUMGlobals& root, const CallbackCMYKParams& params,
                                   const ProfileLabels& labels) {
  Require(params.cmykToLab != nullptr, "parm"_code);
  // The second callback is optional, and its presence decides the device class, the default
  // description and whether the tables from Lab are made.
  const bool isOutput = params.labToCMYK != nullptr;
  auto writer = ProfileWriter::NewV2Header(root, isOutput ? "prtr"_code : "scnr"_code, "CMYK"_code,
                                           "Lab "_code, labels.intent);
  AddCalibratedTags(writer, labels.description, isOutput ? "CMYK Output Profile" : kInputDescription,
                    params.white);
  AddCMYKToLabTable(writer, params);
  if (isOutput) {
    AddLabToCMYKTable(writer, params);
    AddGamutTable(writer, params);
  }
  return writer.MakeProfile();
}

}  // namespace

LUMResult MakeCalCMYK(LUMGlobals* root, LUMProfile** profile, const LUMCalCMYKParams* params, int32_t intent,
                      LUMString* description, uint32_t reserved) {
  // A reserved word that is set is refused just as a missing record is.
  return MakeProcedure(root, profile, reserved == 0 ? params : nullptr, intent, description,
                       MakeCalCMYKProfile);
}

LUMResult MakeCallbackCMYK(LUMGlobals* root, LUMProfile** profile, const LUMCallbackCMYKParams* params,
                           int32_t intent, LUMString* description) {
  return MakeProcedure(root, profile, params, intent, description, MakeCallbackCMYKProfile);
}

}  // namespace lum
