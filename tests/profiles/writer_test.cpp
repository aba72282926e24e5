/*
 * Tags are added to a writer, which then makes a profile whose bytes are compared with a
 * hand-built layout or a separately computed digest. The header given at construction supplies the
 * version, and that decides whether a profile ID is stored.
 */
#include "profiles/writer.h"

#include "profiles/tags/curve_tags.h"
#include "profiles/tags/value_tags.h"
#include "support/icc_bytes.h"
#include "support/library_test.h"

namespace lum::test {
namespace {

using ProfileWriting = LibraryTest;

TEST_F(ProfileWriting, PadsTagsAndListsASharedOneUnderEachSignature) {
  ProfileWriter writer(
      Root(), NewHeader({0x02100000, "mntr"_code, "RGB "_code, "XYZ "_code, 2, {2007, 3, 14, 15, 9, 26}}));
  writer.AddTag(CTRCTag({"rTRC"_code, "gTRC"_code, "bTRC"_code}).SetGamma(2.2));
  writer.AddTag(CSignatureTag("tech"_code, "CRT "_code));

  ByteWriter expected = ByteWriter().U32(208).ASCII("ORVL").U32(0x02100000).ASCII("mntrRGB XYZ ");
  for (int field : {2007, 3, 14, 15, 9, 26}) expected.U16(field);
  expected.ASCII("acspAPPL").Zeros(20).U32(2).U32(0xF6D6).U32(0x10000).U32(0xD32D).ASCII("ORVL").Zeros(44);
  expected.U32(4);
  // The header, the count and four 12-byte entries end at 128 + 4 + 48 = 180, where the shared
  // curve starts. Its listed size is 14 without padding; two zero bytes bring the next tag to 196,
  // and 12 more bytes give the total of 208.
  for (const char* signature : {"rTRC", "gTRC", "bTRC"}) expected.ASCII(signature).U32(180).U32(14);
  expected.ASCII("tech").U32(196).U32(12).Append(GammaTag(2.2)).U16(0).Append(SignatureTag("CRT "_code));
  EXPECT_EQ(BytesOf(writer.MakeProfile().Get()), Bytes(expected));
}

TEST_F(ProfileWriting, StampsAVersion4ProfileWithItsID) {
  ProfileWriter writer(Root(),
                       NewHeader({0x04000000, "mntr"_code, "GRAY"_code, "XYZ "_code, 1, {2002, 7, 9}}));
  writer.AddTag(CTRCTag({"kTRC"_code}));
  const ProfileRef profile = writer.MakeProfile();

  // The digest is taken with the rendering intent at 64 and the ID field at 84 set to zero. The
  // intent is 1 here, so leaving it in would change the digest.
  Bytes digested = Patched(BytesOf(profile.Get()), 64, 0);
  std::fill_n(digested.begin() + 84, 16, 0);
  MD5Context digest;
  digest.Update(digested);
  EXPECT_EQ(StoredID(profile->Header()), digest.Final());
}

}  // namespace
}  // namespace lum::test
