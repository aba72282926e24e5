/*
 * Sets and reads the library's options through its public calls, with tables that give for each
 * key the value or result code to expect. Most keys are read back to see how a value is normalized
 * or that a refused one changed nothing. The last tests cover an option that depends on live
 * transforms, and option lists that apply to a single call.
 */
#include "frame/procedure.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

using Options = LibraryTest;

uint32_t Option(Code key) {
  // Neither a default nor a value set below, so a call that writes nothing shows up.
  uint32_t value = 0xBAD;
  EXPECT_OK(lum.GetOption(key, &value)) << CodeText(key);
  return value;
}

TEST_F(Options, EachKeyHasItsDefaultAndItsOwnValue) {
  const struct {
    Code key;
    uint32_t initial;
    uint32_t set;
    // What a read gives after the set. Switches turn any nonzero value into 1, even 256, whose low
    // byte is zero, and "lang" keeps just the low 16 bits: "xxfr" reads as "fr".
    uint32_t reads;
  } cases[] = {{"lang"_code, 0x656E, "xxfr"_code, 0x6672},
               {"ctry"_code, 0x5553, 0x4341, 0x4341},
               {"kptc"_code, 0, 7, 1},
               {"kprs"_code, 0, 256, 1},
               {"ppok"_code, 0, 1, 1},
               {"pall"_code, 0, 1, 1},
               {"gr2k"_code, 0, 1, 1},
               {"ovrn"_code, 0, 1, 1},
               {"fppf"_code, 0, 1, 1},
               {"rndr"_code, 0, 1, 1},
               {"dth8"_code, 0, 1, 1},
               {"RstD"_code, 0, 1, 1},
               {"SetE"_code, 0, 1, 1},
               {"impp"_code, 0, 1, 1},
               {"RLE "_code, 1, 0, 0},
               {"vMon"_code, 1, 0, 0},
               {"optL"_code, 0, 100, 100},
               {"CMM "_code, 0, 9, 9},
               {"CMS "_code, 0, 0, 0},
               {"LCL "_code, 524288, 0, 0},
               {"StFC"_code, "LUM "_code, 5, 5},
               {"minV"_code, 2, 3, 3},
               {"maxV"_code, 4, 255, 255}};
  for (const auto& c : cases) {
    // Earlier keys have been changed by now, so a key that shared its storage with one of them
    // would miss its default.
    EXPECT_EQ(Option(c.key), c.initial) << CodeText(c.key);
    EXPECT_OK(lum.SetOption(c.key, c.set)) << CodeText(c.key);
    EXPECT_EQ(Option(c.key), c.reads) << CodeText(c.key);
  }
}

TEST_F(Options, ABadValueChangesNothing) {
  const struct {
    Code key;
    uint32_t value;
    // Letters must have the right case: "lang" refuses "FR" and "f1", and "ctry" refuses "uS".
    const char* result;
  } cases[] = {{"lang"_code, 0x4652, "parm"},     {"lang"_code, 0x6631, "parm"},
               {"ctry"_code, 0x7553, "parm"},     {"optL"_code, 50, "parm"},
               {"minV"_code, 1, "parm"},          {"maxV"_code, 256, "parm"},
               {"CMS "_code, "none"_code, "uCMS"}};
  for (const auto& c : cases) {
    const uint32_t before = Option(c.key);
    EXPECT_CODE(lum.SetOption(c.key, c.value), c.result) << CodeText(c.key);
    EXPECT_EQ(Option(c.key), before) << CodeText(c.key);
  }
}

TEST_F(Options, SomeKeysHoldNoValue) {
  const struct {
    Code key;
    const char* set;
    const char* get;
    // What the variable holds after the read: "xCMM" succeeds without touching the 77, while a
    // refused key sets it to 0.
    uint32_t leaves;
  } cases[] = {{"xCMM"_code, "0", "0", 77},
               {"aLev"_code, "0", "uOpt", 0},
               {"pOpt"_code, "0", "uOpt", 0},
               {"none"_code, "uOpt", "uOpt", 0}};
  for (const auto& c : cases) {
    uint32_t value = 77;
    EXPECT_CODE(lum.SetOption(c.key, 1), c.set) << CodeText(c.key);
    EXPECT_CODE(lum.GetOption(c.key, &value), c.get) << CodeText(c.key);
    // A null pointer changes nothing about the result code.
    EXPECT_CODE(lum.GetOption(c.key, nullptr), c.get) << CodeText(c.key);
    EXPECT_EQ(value, c.leaves) << CodeText(c.key);
  }
}

TEST_F(Options, KernelsAreNotReinstalledUnderAnEngineTransform) {
  OwnedTransform transform;
  ASSERT_OK(lum.MakeColorTransform(transform.Out(), BuiltInProfile("sRGB"_code), BuiltInProfile("LD50"_code),
                                   kLUMPerceptual, nullptr));
  // The same key is accepted when no transform is alive, as the test above shows.
  EXPECT_CODE(lum.SetOption("pOpt"_code, 0), "parm");
}

TEST_F(Options, AListWorksOnACopyAndSkipsUnknownKeys) {
  // The first element counts the pairs that follow. With 2, the unknown key is skipped, "kptc" is
  // applied and the pair for "optL" is not read.
  LUMOptionList list[] = {2, "none"_code, 1, "kptc"_code, 1, "optL"_code, 3};
  EXPECT_TRUE(Root().OptionsWith(list).link.blackPointCompensation);
  // The root's own options stay as they were.
  EXPECT_EQ(Option("kptc"_code), 0U);
  // Now the third pair counts too, and 3 is no valid value for "optL".
  list[0] = 3;
  EXPECT_CODE(ResultOf([&] { Root().OptionsWith(list); }), "parm");
}

}  // namespace
}  // namespace lum::test
