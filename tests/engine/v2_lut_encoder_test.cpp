/*
 * Builds small pipelines by hand, encodes them as version 2 table tags and checks the model that
 * results. Encode wraps the steps in a DecomposedPipeline and picks the direction from the output
 * space, so a test only names its two spaces and its steps.
 */
#include "engine/v2_lut_encoder.h"

#include "engine/step_test.h"

namespace lum::test {
namespace {

class V2LutEncoding : public StepTest {
 protected:
  // From the connection space unless that is the output.
  static LutModel Encode(Code input, Code output, ICCStepList steps, bool scaleV4Black = false) {
    DecomposedPipeline pipeline(Root(), input, output, {0xF6D6, 0x10000, 0xD32D}, std::move(steps));
    const bool toPCS = SpaceAllowed(output, /*pcsOnly=*/true);
    return EncodeV2LutTag(pipeline, toPCS ? Direction::kDeviceToPCS : Direction::kPCSToDevice, scaleV4Black);
  }

  static CurveStep Square(uint32_t channel) {
    return Curve(channel, [](double x) { return x * x; });
  }
  static MatrixStep Scale(double factor) {
    return MakeMatrixStep(Root(), Matrix3x4::Diagonal({factor, factor, factor}), /*unclamped=*/false);
  }
  static TableStep Table(uint32_t inputs, uint32_t points) {
    return Make<ICCStepMDTable>(Root(), GridShape::Uniform(0, 0, inputs, 3, points));
  }
};

// An odd number of points puts one exactly at 0.5: of 19 points, number 9 lies at 9/18, while 18
// points leave 0.5 between 8 and 9. So a table of 18 grows to 19 for Lab input, unless a curve in
// front moves the neutral: Square takes 0.5 to 0.25.
TEST_F(V2LutEncoding, TheGridIsAsFineAsTheStagesNeed) {
  struct {
    const char* name;
    Code input, output;
    ICCStepList steps;
    uint32_t points;
    bool scaleV4Black = false;
  } cases[] = {
      {"curves alone", "RGB "_code, "XYZ "_code, Square(0), 2},
      {"black scaling", "RGB "_code, "XYZ "_code, Square(0), 17, true},
      {"a matrix", "RGB "_code, "XYZ "_code, Scale(0.5), 17},
      {"four inputs", "CMYK"_code, "Lab "_code, Table(4, 2), 6},
      {"a finer table", "CMYK"_code, "Lab "_code, Table(4, 8), 8},
      {"from XYZ", "XYZ "_code, "RGB "_code, Table(3, 2), 32},
      {"a neutral in the middle", "Lab "_code, "RGB "_code, Table(3, 18), 19},
      {"a neutral elsewhere", "Lab "_code, "RGB "_code, List(Square(1), Table(3, 18)), 18},
  };
  // Encoding moves the steps out of the case, so each case can be encoded just once.
  for (auto& c : cases)
    EXPECT_EQ(Encode(c.input, c.output, std::move(c.steps), c.scaleV4Black).gridPoints, c.points) << c.name;
}

TEST_F(V2LutEncoding, TheOuterCurvesBecomeTablesAroundAGridOfVersion2Lab) {
  const LutModel model =
      Encode("RGB "_code, "Lab "_code, List(Square(1), MakeIdentityMDTable(Root(), 3, 0, 0), Square(0)));
  for (const ModelTable* table : {&model.inputCurves[1], &model.outputCurves[0]}) {
    ASSERT_EQ(table->size(), 256u);
    // Entry 51 of 256 stands for 51/255 = 0.2, whose square is 0.04.
    EXPECT_EQ((*table)[51], 2621);  // 0.04 * 65535
    EXPECT_EQ(table->back(), 65535);
  }
  // Channels without a curve get no table.
  EXPECT_TRUE(model.inputCurves[0].empty() && model.outputCurves[1].empty());

  // The last input varies fastest and a point holds three values. On 17 points, 16, 8 and 8 are
  // the inputs 1, 0.5 and 0.5, which the identity table passes on as white.
  const uint16_t* white = &model.grid[((16 * 17 + 8) * 17 + 8) * 3];
  EXPECT_EQ(white[0], 0xFF00);
  EXPECT_NEAR(white[1], 0x8000, 1);
}

TEST_F(V2LutEncoding, ASingularMatrixBehindXYZIsRefused) {
  // A scale of 0 makes a matrix that has no inverse.
  EXPECT_CODE(FailureOf([] { Encode("XYZ "_code, "RGB "_code, Scale(0)); }), "bPro");
}

}  // namespace
}  // namespace lum::test
