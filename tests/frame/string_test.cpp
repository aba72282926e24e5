/*
 * Checks the library's strings both through the procedures of `lum` and on LUMString itself. The
 * first tests copy texts out and cover cut, absent and refused results; later ones choose a
 * localized text, convert between code pages, compare, and resolve localisation keys. Copied folds
 * a call's text or error code into one value, so a single comparison covers either outcome.
 * Language and country options persist between calls, so each localized case sets both before it
 * asks.
 */
#include "frame/procedure.h"
#include "frame/string_object.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

using Strings = LibraryTest;

// The text that a procedure copies out, or its code.
std::u16string Copied(LUM_StringUnicodeProc2 procedure, LUMString* string) {
  uint16_t buffer[64];
  uint32_t length = 0;
  const std::string code = CodeText(procedure(string, buffer, &length, 64));
  // The length counts the terminating zero: "é€" reports 3, and two units are kept. A failure
  // yields its code, such as "noL ", in place of a text.
  return code == "0" ? std::u16string(buffer, buffer + length - 1) : std::u16string(code.begin(), code.end());
}

TEST_F(Strings, HoldOnlyTheTextsTheyWereGiven) {
  const uint16_t units[] = {0xE9, 0x20AC, 0};
  OwnedString string;
  ASSERT_OK(lum.MakeString(string.Out(), nullptr, units));
  EXPECT_OK(lum.ReferenceString(string));
  EXPECT_OK(lum.UnReferenceString(string));
  EXPECT_EQ(Copied(lum.StringUnicode, string), u"é€");
  EXPECT_EQ(Copied(lum.StringLocalized, string), u"noL ");
  EXPECT_EQ(Copied(lum.StringUnicode, NewString("plain")), u"noU ");

  // Both start with leftovers, so the checks below prove that a refused call empties the text and
  // zeroes the length.
  char buffer[4] = "old";
  uint32_t length = 9;
  EXPECT_CODE(lum.StringASCII(string, buffer, &length, 4), "noA ");
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(length, 0U);
  EXPECT_CODE(lum.StringUnicode(string, nullptr, nullptr, 4), "parm");
  EXPECT_CODE(lum.MakeString(string.Out(), nullptr, nullptr), "parm");
}

TEST_F(Strings, AreCutToTheBuffer) {
  // "AB" needs three places with its terminator. A limit of 2 leaves room for "A" and the zero,
  // and 0 leaves the buffer untouched. Once the text is cut, the length need not be the full need:
  // limits 1 and 0 both report 2.
  const struct {
    const char* text;
    uint32_t maxLength;
    const char* copied;
    uint32_t length;
    const char* result;
  } cases[] = {{"AB", 3, "AB", 3, "0"},
               {"AB", 2, "A", 3, "strO"},
               {"AB", 1, "", 2, "strO"},
               {"AB", 0, "???", 2, "strO"},
               {"", 0, "???", 1, "0"}};
  for (const auto& c : cases) {
    char buffer[4] = "???";
    uint32_t length = 0;
    EXPECT_CODE(lum.StringASCII(NewString(c.text), buffer, &length, c.maxLength), c.result) << c.maxLength;
    EXPECT_STREQ(buffer, c.copied);
    EXPECT_EQ(length, c.length) << c.maxLength;
  }
}

TEST_F(Strings, AreLocalizedByPairThenLanguageThenAlias) {
  LUMStringText text(Root());
  text.AddUnicode(u"France", TwoLetters("fr"), TwoLetters("FR"));
  text.AddUnicode(u"Canada", TwoLetters("fr"), TwoLetters("CA"));
  text.AddUnicode(u"Norge", TwoLetters("no"), TwoLetters("NO"));
  // The first text serves as default until the en/GB one arrives, which takes over although it was
  // added last.
  EXPECT_EQ(text.DefaultUnicode(), u"France");
  text.AddUnicode(u"Britain", TwoLetters("en"), TwoLetters("GB"));
  const LUMStringRef string = LUMString::FromText(Root(), std::move(text));
  EXPECT_EQ(Copied(lum.StringUnicode, string.Get()), u"Britain");

  // fr/BE has no text of its own and takes the first French one, France rather than Canada. nb
  // reaches the text stored under no. de finds nothing, since a matching country alone does not
  // count.
  const struct {
    char language[3];
    char country[3];
    const char16_t* text;
  } cases[] = {
      {"fr", "CA", u"Canada"}, {"fr", "BE", u"France"}, {"nb", "NO", u"Norge"}, {"de", "FR", u"noL "}};
  for (const auto& c : cases) {
    lum.SetOption("lang"_code, TwoLetters(c.language));
    lum.SetOption("ctry"_code, TwoLetters(c.country));
    EXPECT_EQ(Copied(lum.StringLocalized, string.Get()), c.text);
  }
}

TEST_F(Strings, DecodeCodePagesAndTransliterate) {
  EXPECT_EQ(LUMString::FromUnicode(Root(), u"Ça coûte 5 €\tﬂ©")->ASCII(), "Ca coute 5 [20AC][09]fl(C)");
  EXPECT_EQ(LUMString::FromUnicode(Root(), u"é", "kept")->ASCII(), "kept");
  // A supplied ASCII text with a byte above 0x7F is dropped, and one is derived from the Unicode
  // text instead.
  EXPECT_EQ(LUMString::FromUnicode(Root(), u"é", "\xE9")->ASCII(), "e");
  EXPECT_EQ(LUMString::FromCodePage(Root(), "\x8E\xDB\xBD\x11", "APPL"_code)->Unicode(), u"é¤\u2126\u2318");
  EXPECT_EQ(LUMString::FromCodePage(Root(), "\x80\x99\xE9", "MSFT"_code)->Unicode(), u"\u0080™é");
  // 0x8E is é in one code page and 0xE9 is é in the other, and both count within the same text.
  EXPECT_TRUE(LUMString::UnicodeEqualsASCII(*LUMString::Create(Root(), {}, u"éé"),
                                            *LUMString::Create(Root(), "\x8E\xE9")));
  EXPECT_FALSE(LUMString::UnicodeEqualsASCII(*LUMString::Create(Root(), {}, u"éé"),
                                             *LUMString::Create(Root(), "\x8E")));
}

TEST_F(Strings, SortBlindToCaseAndAccentsUntilTheyTie) {
  const auto unicode = [](const char16_t* text) { return LUMString::Create(Root(), {}, text); };
  // Listed in the expected order. Accents are weighed only between otherwise equal texts, so both
  // forms of "Café" follow "Cafe" but still precede "Cafes".
  const LUMStringRef sorted[] = {unicode(u"Æon"),
                                 unicode(u"apple"),
                                 LUMString::Create(Root(), "Banana"),
                                 unicode(u"Cafe"),
                                 LUMString::Create(Root(), "Caf\x8E"),
                                 unicode(u"Café"),
                                 unicode(u"Cafes")};
  for (const LUMStringRef& a : sorted) {
    for (const LUMStringRef& b : sorted) {
      EXPECT_EQ(LUMString::Compare(*a, *b), (&a > &b) - (&a < &b))
          << &a - sorted << " against " << &b - sorted;
    }
  }
}

TEST_F(Strings, LocalisationKeysFallBackToTheirDefaultText) {
  // key[4] is the first character after "$$$/". Returning 0 without setting the string makes the
  // caller use the default text behind the first equals sign.
  Restart({.localize = [](LUMString** string, const char* key, uint32_t /*always1*/) -> LUMResult {
    if (key[4] == 'F') return "scrF"_code;
    return key[4] == 'H' ? lum.MakeString(string, "from the host", nullptr) : 0;
  }});
  EXPECT_EQ(LocalizedString(Root(), "$$$/Host=x")->ASCII(), "from the host");
  // A caret makes the next character literal, so 1^.5^^= reads as 1.5^=.
  EXPECT_EQ(LocalizedString(Root(), "$$$/a=1^.5^^=")->ASCII(), "1.5^=");
  EXPECT_EQ(LocalizedString(Root(), ("$$$/a=" + std::string(300, 'x')).c_str())->ASCII()->size(), 255U);
  EXPECT_CODE(ResultOf([] { LocalizedString(Root(), "$$$/a=b^"); }), "gen ");
  EXPECT_CODE(ResultOf([] { LocalizedString(Root(), "$$$/Fails=x"); }), "scrF");
}

}  // namespace
}  // namespace lum::test
