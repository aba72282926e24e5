// The simplest profile that converts as a PostScript colour space does.
#include <cstdio>

#include "construction/connection_space.h"
#include "construction/csa/matrix_shaper.h"
#include "construction/csa/recognition.h"
#include "construction/csa/table_model.h"
#include "construction/make_procedure.h"
#include "construction/procedures.h"
#include "frame/crc32.h"
#include "profiles/tags/curve_tags.h"
#include "profiles/tags/number_encoding.h"
#include "profiles/tags/text_tags.h"
#include "profiles/tags/transform_tag.h"
#include "profiles/tags/value_tags.h"

namespace lum {
namespace {

// The record's colours as D50 Lab.
class CSASource final : public GridSource {
 public:
  explicit CSASource(const CSARecord& record)
      : record_(record), adaptation_(Adaptation(ToTriple(record.whitePoint), kRoundedD50)) {}

  LutShape Shape() const {
    const uint32_t inputs = CSAInputCount(record_);
    // Sizes outside 3..64 give way to the default, which is coarser for four inputs because nodes
    // multiply: 11 to the fourth is 14641, 33 cubed is 35937.
    const bool gridGiven = record_.gridPoints >= 3 && record_.gridPoints <= 64;
    const uint32_t defaultGrid = inputs == 4 ? 11 : 33;
    return {.inputs = inputs,
            .gridPoints = gridGiven ? record_.gridPoints : defaultGrid,
            .precision = Precision()};
  }

  // A node holds fractions of the input ranges, so EvaluateCSANormalized takes it as it is. The
  // XYZ is relative to the record's white and must be adapted before Lab is taken relative to D50.
  Point Sample(const Point& node) const override {
    const Triple xyz = adaptation_.Apply(EvaluateCSANormalized(record_, node));
    return EncodeLab(XYZToScaledLab(xyz, kTruncatedD50), Precision());
  }

 private:
  // Shape and Sample both ask here, so the encoding of the samples cannot differ from the
  // precision of the table. Any value but 2 means 8 bits.
  uint32_t Precision() const { return record_.precision == 2 ? 2 : 1; }

  // Held by reference: the record must outlive the source.
  const CSARecord& record_;
  Matrix3x4 adaptation_;
};

constexpr uint32_t kByteValues = 256;

// Every byte, held within the limits.
std::array<uint8_t, kByteValues> ClampTable(double low, double high) {
  std::array<uint8_t, kByteValues> table;
  // With a high limit of 204, the bytes 205 to 255 all become 204.
  for (uint32_t value = 0; value < kByteValues; ++value)
    table[value] = static_cast<uint8_t>(RoundHalfAway(LimitTo(value, low, high)));
  return table;
}

// Each of the forms answers a writer that lacks only the description.
class CSAProfileBuilder {
 public:
  CSAProfileBuilder(LUMGlobals& root, const CSARecord& record, uint32_t intent)
      : root_(root), record_(record), intent_(intent), space_(CSADataSpace(record)) {
    // The space was settled from the record as the host gave it, before the rescaling here. An XYZ
    // space keeps its absolute values.
    if (intent == kLUMAbsoluteColorimetric && space_ != "XYZ "_code) SeparateMediaWhite();
  }

  // The forms are tried from the most compact to the most general. Each test relies on the earlier
  // ones having failed, and SampledForm takes whatever is left. A record recognised as XYZ always
  // ends in MatrixForm.
  ProfileWriter SimplestForm() const {
    if (const auto shaper = ReduceCSAToMatrixShaper(record_, space_)) return MatrixForm(*shaper);
    if (space_ == "GRAY"_code) return GrayForm();
    if (IsLabCSA(record_)) return CSARangeCoversLab(record_) ? WholeLabForm() : ClippedLabForm();
    if (const auto model = CopyCSATable(root_, record_, space_)) return CopiedForm(*model);
    return SampledForm();
  }

 private:
  // Absolute colours become relative ones and a media white: the brightest of them.
  void SeparateMediaWhite() {
    const Triple brightest = CSABrightestColor(record_);
    // A zero component would be divided by below. Written as a negation, the test also turns away
    // a NaN, and then the record and the media white stay as they were.
    if (!(brightest[0] > 0 && brightest[1] > 0 && brightest[2] > 0)) return;
    for (int output = 0; output < 3; ++output) {
      const double factor = kTruncatedD50[output] / brightest[output];
      // Entry 3 * input + output feeds one output, so this scales X, Y or Z as a whole. If the
      // brightest Y is 0.8, the factor is 1.25: that colour moves to a Y of 1, and the media
      // white's Y becomes 1 / 1.25 = 0.8.
      for (int input = 0; input < 3; ++input) record_.matrixLMN[3 * input + output] *= factor;
      mediaWhite_[output] /= factor;
    }
  }

  // Starts every form alike. The header has to exist before AddCopyright, which goes by its year
  // and version.
  ProfileWriter Begin(Code profileClass, Code space, Code pcs) const {
    const DateTime now = CurrentDate();
    ProfileWriter writer(
        root_, NewHeader({0x02100000, profileClass, space, pcs, intent_, {now.year, now.month, now.day}}));
    AddCopyright(writer);
    writer.AddTag(CXYZTag("wtpt"_code, mediaWhite_));
    return writer;
  }

  ProfileWriter MatrixForm(const CSAMatrixShaper& shaper) const {
    // A shaper also comes from "XYZ " and "3CLR" records, and those are written as input profiles.
    ProfileWriter writer = Begin(space_ == "RGB "_code ? "mntr"_code : "scnr"_code, space_, "XYZ "_code);
    for (int i = 0; i < 3; ++i) {
      writer.AddTag(CTRCTag({kCurveSignatures[i]}).SetFunction([&](double x) { return shaper.Curve(i, x); }));
    }
    // Multiply applies its right factor first: the shaper's matrix gives XYZ under the record's
    // white, and the adaptation then takes its columns to D50.
    AddColorants(writer,
                 Matrix3x4::Multiply(Adaptation(ToTriple(record_.whitePoint), kRoundedD50), shaper.matrix));
    return writer;
  }

  ProfileWriter GrayForm() const {
    // Dividing by the white's Y makes the curve relative: with a white of 0.9, a result of 0.9
    // becomes 1. A white without a positive Y counts as 1, to avoid a division by zero.
    const double white = record_.whitePoint.y > 0 ? record_.whitePoint.y : 1;
    const auto luminance = [&](double x) { return EvaluateCSANormalized(record_, {x})[1] / white; };
    ProfileWriter writer = Begin("prtr"_code, space_, "XYZ "_code);
    writer.AddTag(CTRCTag({"kTRC"_code}).SetFunction(luminance));
    return writer;
  }

  // Lab goes in and Lab comes out, so no figure of the record enters the tables, and one tag
  // serves both directions.
  ProfileWriter WholeLabForm() const {
    ProfileWriter writer = Begin("spac"_code, "Lab "_code, "Lab "_code);
    writer.AddTag(CTransformTag({"A2B0"_code, "B2A0"_code}, {.precision = 1}));
    return writer;
  }

  ProfileWriter ClippedLabForm() const {
    const auto [l, a, b] = CSALabRanges(record_);
    // A byte of L counts 1/2.55, and a byte of a or b is the value plus 128. An L range ending at
    // 80 stops at byte 204, and an a range beginning at -100 starts at byte 28. CSALabRanges has
    // already cut the ranges to what bytes can hold.
    const std::array limits = {ClampTable(l.low * 2.55, l.high * 2.55), ClampTable(a.low + 128, a.high + 128),
                               ClampTable(b.low + 128, b.high + 128)};
    CTransformTag table({"A2B0"_code}, {.precision = 1});
    for (uint32_t i = 0; i < 3; ++i) table.SetInputCurve(i, {1, kByteValues, limits[i].data()});

    ProfileWriter writer = Begin("scnr"_code, "Lab "_code, "Lab "_code);
    writer.AddTag(table);
    return writer;
  }

  // The model names its own output space, and the header must agree with it.
  ProfileWriter CopiedForm(const LutModel& model) const {
    ProfileWriter writer = Begin("scnr"_code, space_, model.outputSpace);
    writer.AddTag(CTransformTag({"A2B0"_code}).SetFromModelRecord(model));
    return writer;
  }

  ProfileWriter SampledForm() const {
    // Declared ahead of the table, so that the source outlives the table that refers to it.
    const CSASource source(record_);
    CTransformTag table({"A2B0"_code}, source.Shape());
    table.SetSource(source);

    ProfileWriter writer = Begin("scnr"_code, space_, "Lab "_code);
    writer.AddTag(table);
    return writer;
  }

  LUMGlobals& root_;
  // A copy of its own, because SeparateMediaWhite rewrites matrixLMN.
  CSARecord record_;
  uint32_t intent_;
  Code space_;
  Triple mediaWhite_ = kRoundedD50;
};

// Without a text of the host's, a checksum tells one such profile from another.
ProfileRef FinishProfileFromCSA(ProfileWriter writer, const LUMString* description) {
  if (description && description->ASCII()) {
    writer.AddTag(CDescriptionTag(description));
  } else {
    char text[48];
    // The checksum covers the profile without its description, since the text contains the
    // checksum. The longest text takes 39 of the 48 bytes, its end included.
    std::snprintf(text, sizeof text, "Profile %u from PostScript CSA", Crc32(writer.Serialize()));
    writer.AddTag(CDescriptionTag(nullptr, text));
  }
  return writer.MakeProfile();
}

// `hostRecord` may be shorter than its type, so only ReadCSARecord may look at it.
ProfileRef MakeProfileFromCSA(LUMGlobals& root, const CSARecord& hostRecord, const ProfileLabels& labels) {
  const CSAProfileBuilder builder(root, ReadCSARecord(&hostRecord), labels.intent);
  return FinishProfileFromCSA(builder.SimplestForm(), labels.description);
}

}  // namespace

LUMResult MakeCalCSA(LUMGlobals* root, LUMProfile** profile, const LUMCSARecord* record, int32_t intent,
                     LUMString* description) {
  return MakeProcedure(root, profile, record, intent, description, MakeProfileFromCSA);
}

}  // namespace lum
