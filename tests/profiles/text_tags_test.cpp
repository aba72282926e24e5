#include "profile_test.h"

namespace lum::test {
namespace {

using namespace std::string_view_literals;

using ProfileTexts = EitherStorageTest;
RUN_OVER_EITHER_STORAGE(ProfileTexts);

struct Desc {
  std::string_view ascii = "Plain";
  std::u16string_view unicode = {};  // with its NUL, if it is to have one
  uint16_t scriptCode = 0;
  std::string_view script = {};

  // The ASCII count includes the NUL added here, while the Unicode count is just what the caller
  // passed. With "Plain" the ASCII count lies at byte 8, its text at 12, the Unicode count at 22
  // and its text at 26, which the patches below rely on. The script may not exceed 67 bytes, or
  // the unsigned padding size would wrap.
  operator Bytes() const {
    ByteWriter tag = TagOfType("desc"_code).U32(ascii.size() + 1).ASCII(ascii).U8(0);
    tag.U32(0).U32(unicode.size()).UTF16(unicode);
    return tag.U16(scriptCode).U8(script.size()).ASCII(script).Zeros(67 - script.size());
  }
};

Bytes Shortened(Bytes tag, size_t size) {
  tag.resize(size);
  return tag;
}

// All its records point at one text.
Bytes SharedTextTag(uint32_t records, const std::u16string& text) {
  // A small tag can stand for much text: 1000 records sharing 5000 units take 22,016 bytes, but
  // copied out per record they would come to 10 million.
  ByteWriter tag = TagOfType("mluc"_code).U32(records).U32(12);
  for (uint32_t locale = 0; locale < records; ++locale)
    tag.U32(locale).U32(2 * text.size()).U32(16 + 12 * records);
  return tag.UTF16(text);
}

// The default Unicode text, or the code of the failure.
std::u16string Read(LUM_ProfileDescriptionProc2 procedure, const IccProfile& profile) {
  OwnedString text;
  const std::string result = CodeText(procedure(OpenProfile(profile.Build()), text.Out()));
  // A failure leaves no text, so its code is widened letter by letter and can be expected like any
  // text.
  return text ? std::u16string(*text.Get()->Unicode()) : std::u16string(result.begin(), result.end());
}

TEST_P(ProfileTexts, DescriptionComesFromThePartThatCanBeTrusted) {
  // The sv suffix keeps the NUL in the length; a plain literal converted to a view would stop
  // before it.
  const Bytes unicode = Desc{.unicode = u"Ωmega\0"sv};
  const Bytes english = MLUCTag({{"enUS"_code, u"Gray"}});
  // The wrapping counts are chosen to look right in 32 bits: 0x80000006 * 2 wraps to 12, the true
  // length of the Unicode text, and 0x40000001 records * 12 wraps to 12, the size of one record. A
  // damaged Unicode part falls back to the ASCII text, while a damaged record leaves nothing to
  // fall back on and yields "bDes".
  const struct {
    const char* what;
    Bytes tag;
    std::u16string expected;
  } cases[] = {
      {"ASCII only", Desc{}, u"Plain"},
      {"Unicode", unicode, u"Ωmega"},
      {"Unicode without its NUL", Desc{.unicode = u"Ωmega"}, u"Ωmega"},
      {"byte-order mark", Desc{.unicode = u"\xFEFFΩ\0"sv}, u"Ω"},
      {"swapped units", Desc{.unicode = u"\xFFFE\xA903\x6D00\0"sv}, u"Ωm"},
      {"only a mark", Desc{.unicode = u"\xFEFF\0"sv}, u"Plain"},
      {"NUL inside the Unicode", Desc{.unicode = u"a\0b\0"sv}, u"Plain"},
      {"widened bytes", Desc{"C\x8E", u"C\x008E\0"sv}, u"Cé"},
      {"bytes widened with their sign", Desc{"C\x8E", u"C\xFF8E\0"sv}, u"Cé"},
      {"true Unicode beside 8-bit text", Desc{"C\x8E", u"CÉ\0"sv}, u"CÉ"},
      {"Roman script", Desc{.script = "Caf\x8E"}, u"Café"},
      {"other script", Desc{.scriptCode = 1, .script = "Caf\x8E"}, u"Plain"},
      {"one byte short", Shortened(unicode, unicode.size() - 1), u"Plain"},
      {"reserved word set", Patched(unicode, 4, 1), u"Plain"},
      {"unknown type", Patched(unicode, 0, "abcd"_code), u"Plain"},
      {"ASCII count beyond the tag", Patched(unicode, 8, 1000), u"Plain"},
      {"ASCII count that wraps", Patched(unicode, 8, 0xFFFFFFF8), u"Plain"},
      {"Unicode count that wraps", Patched(unicode, 22, 0x80000006), u"Plain"},
      {"unterminated", Shortened(unicode, 17), u"bDes"},
      {"empty", Desc{""}, u"bDes"},
      {"three bytes", Shortened(unicode, 3), u"bDes"},
      {"no bytes", {}, u"bPro"},
      {"plain text", TextTag("Words"), u"Words"},
      {"records", MLUCTag({{"deDE"_code, u"Grau"}, {"enUS"_code, u"Gray"}}), u"Gray"},
      {"one text for many languages", SharedTextTag(200, std::u16string(500, u'a')),
       std::u16string(500, u'a')},
      {"one text shared beyond reason", SharedTextTag(1000, std::u16string(5000, u'a')), u"bDes"},
      {"empty record", MLUCTag({{"enUS"_code, u""}}), u"bDes"},
      {"no records", Patched(english, 8, 0), u"bDes"},
      {"record count that wraps", Patched(english, 8, 0x40000001), u"bDes"},
      {"short records", Patched(english, 12, 11), u"bDes"},
      {"odd length", Patched(english, 20, 7), u"bDes"},
      {"text beyond the tag", Patched(english, 20, 10), u"bDes"},
      {"end of text wraps", Patched(english, 24, 0xFFFFFFFC), u"bDes"},
      {"text among the records", Patched(english, 24, 26), u"bDes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(lum.ProfileDescription, GrayProfile().Set("desc"_code, c.tag)), c.expected) << c.what;
  }
}

TEST_P(ProfileTexts, TranslationsCountOnlyWhileTheyAgreeWithTheDescription) {
  const auto german = [](const IccProfile& profile) {
    // The description has its own reference, so it can still be searched after the profile's
    // temporary owner is gone.
    const LUMStringRef description = OpenProfile(profile.Build()).Get()->Description();
    return std::u16string(
        description->Texts().FindVariant(TwoLetters("de"), TwoLetters("DE")).value_or(u"none"));
  };
  // What must agree is the English text: "Test Gray" matches the profile's description and "Old
  // Gray" does not.
  const Bytes agreeing = MLUCTag({{"enUS"_code, u"Test Gray"}, {"deDE"_code, u"Testgrau"}});
  const Bytes stale = MLUCTag({{"enUS"_code, u"Old Gray"}, {"deDE"_code, u"Altgrau"}});
  EXPECT_EQ(german(GrayProfile().Set("dscm"_code, agreeing)), u"Testgrau");
  EXPECT_EQ(german(GrayProfile().Set("dscm"_code, stale)), u"none");
  // Two records end at byte 16 + 2 * 12 = 40, so 30 bytes cut into the second one.
  EXPECT_EQ(german(GrayProfile().Set("dscm"_code, Shortened(agreeing, 30))), u"none");
  // With no description left to contradict them, even these translations are used.
  EXPECT_EQ(german(GrayProfile().Set("dscm"_code, stale).Remove("desc"_code)), u"Altgrau");
}

TEST_P(ProfileTexts, CopyrightIsReadInThePlatformsCodePage) {
  IccProfile profile = GrayProfile();
  EXPECT_EQ(Read(lum.ProfileCopyright, profile), u"bPro");
  EXPECT_EQ(Read(lum.ProfileCopyright, profile.Set("cprt"_code, TagOfType("text"_code))), u"bPro");
  EXPECT_EQ(Read(lum.ProfileCopyright, profile.Set("cprt"_code, MLUCTag({{"enUS"_code, u"© Ω"}}))), u"© Ω");
  // Byte 0xE9 is È in Mac Roman and é in Windows-1252, so the header's platform field alone
  // changes the result. The Unicode records above do not depend on it.
  profile.Set("cprt"_code, TagOfType("text"_code).ASCII("Caf\xE9"));
  EXPECT_EQ(Read(lum.ProfileCopyright, profile), u"CafÈ");
  profile.platform = "MSFT"_code;
  EXPECT_EQ(Read(lum.ProfileCopyright, profile), u"Café");
}

}  // namespace
}  // namespace lum::test
