// The tag directory, and the checksums and IDs that rest on it.
#include "frame/crc32.h"
#include "frame/procedure.h"
#include "profile_test.h"
#include "profiles/tag_stream.h"

namespace lum::test {
namespace {

using ProfileTags = EitherStorageTest;
RUN_OVER_EITHER_STORAGE(ProfileTags);
using ProfileIdentity = EitherStorageTest;
RUN_OVER_EITHER_STORAGE(ProfileIdentity);

// The temporary profile lives until the end of the expression, long enough to be asked.
uint32_t FingerprintOf(const Bytes& bytes) { return OpenProfile(bytes).Get()->Fingerprint(); }

bool AreEqual(const Bytes& a, const Bytes& b) {
  uint32_t answer = 2;
  EXPECT_OK(lum.ProfilesEqual(OpenProfile(a), OpenProfile(b), &answer));
  return answer == 1;
}

TEST_P(ProfileTags, AreReadOnceForAllWhoShareThem) {
  // The type of the second tag straddles two of the chunks in which tags are read.
  const Bytes table = TagOfType("mft2"_code).Append(Noise(9000));
  Bytes bytes = IccProfile{.tags = {{"fill"_code, Bytes(7000)},
                                    {"A2B0"_code, {}},
                                    {"A2B1"_code, {}},
                                    {"A2B2"_code, Bytes(12000)}}}
                    .Build();
  // From 8190 on, two of the four type bytes lie before 8192 and two behind it.
  std::ranges::copy(table, &bytes[8190]);
  // The three entries point at the same offset, but the one for A2B1 covers just the first 8
  // bytes. It must not be given the checksum of the two longer ones.
  for (size_t entry : {1, 2, 3}) {
    bytes =
        Patched(Patched(bytes, OffsetField(entry), 8190), SizeField(entry), entry == 2 ? 8 : table.size());
  }
  const ProfileRef profile = ProfileFromMemoryCopy(Root(), bytes);

  EXPECT_EQ(profile->TagCRC("A2B0"_code), Crc32(table));
  // From here on the count must stand still: A2B2 has the offset and size of A2B0, whose reading
  // yielded both type and checksum. Asking for a missing tag costs no reading either.
  const uint32_t calls = host.scratchCalls.Calls();
  EXPECT_EQ(profile->TagType("A2B2"_code), "mft2"_code);
  EXPECT_EQ(profile->TagCRC("none"_code), 0u);
  EXPECT_EQ(host.scratchCalls.Calls(), calls);
  EXPECT_EQ(profile->TagCRC("A2B1"_code), Crc32(std::span(table).first(8)));
}

TEST_P(ProfileTags, UnderFourBytesHaveNoTypeButAChecksum) {
  const Bytes stub = {'d', 'e', 's'};
  const ProfileRef profile =
      ProfileFromMemoryCopy(Root(), IccProfile{.tags = {{"stub"_code, stub}, {"void"_code, {}}}}.Build());
  // A type is a word of four bytes. Three bytes that look like the start of one still count as
  // none, which is answered with 0.
  EXPECT_EQ(profile->TagType("stub"_code), 0u);
  EXPECT_EQ(profile->TagCRC("stub"_code), Crc32(stub));
  EXPECT_EQ(profile->TagType("void"_code), 0u);
  EXPECT_EQ(profile->TagCRC("void"_code), Crc32({}));
  EXPECT_NE(profile->Fingerprint(), 0u);
}

TEST_P(ProfileTags, StreamEndsWithItsTag) {
  const ProfileRef profile = ProfileFromMemoryCopy(Root(), GrayProfile().Build());
  LUMProfileTagStream white(*profile, "wtpt"_code);
  white.Seek(12);
  EXPECT_EQ(white.ReadU32(), 0x10000u);
  // The tag has 20 bytes. A word at 17 would end at 21, at 20 nothing is left, and from UINT32_MAX
  // - 1 the end would wrap round to 2.
  for (uint32_t position : {17u, 20u, UINT32_MAX - 1}) {
    white.Seek(position);
    EXPECT_CODE(ResultOf([&] { white.ReadU32(); }), "bPro") << position;
    // A refused read does not move the stream.
    EXPECT_EQ(white.Position(), position);
  }
}

TEST_P(ProfileIdentity, FingerprintTakesSignaturesInSignedOrder) {
  // As a signed number this signature is negative and comes before kTRC; unsigned it would come
  // last.
  constexpr Code kNegative = 0x80000001;
  const Bytes bytes = GrayProfile().Set(kNegative, Noise(5)).Build();
  Crc32Context expected;
  // Version, class, colour space, connection space and illuminant come first, then a signature and
  // a checksum for each tag that counts. The description is not among them, as it has no bearing
  // on colour.
  for (uint32_t word :
       {0x02100000u, "mntr"_code, "GRAY"_code, "XYZ "_code, 0xF6D6u, 0x10000u, 0xD32Du, kNegative,
        Crc32(Noise(5)), "kTRC"_code, Crc32(GammaTag(2.2)), "wtpt"_code, Crc32(D50Tag())}) {
    expected.UpdateWord(word);
  }
  EXPECT_EQ(FingerprintOf(bytes), expected.Final());
}

TEST_P(ProfileIdentity, TellsColoursFromContent) {
  const Bytes original = GrayProfile().Build();
  IccProfile reordered = GrayProfile();
  std::ranges::reverse(reordered.tags);
  const struct {
    const char* change;
    Bytes bytes;
    bool sameFingerprint;
    bool sameContent;
  } cases[] = {
      {"order of tags", reordered.Build(), true, true},
      {"description", GrayProfile().Set("desc"_code, DescriptionTag("Test Grey")).Build(), true, false},
      {"copyright", GrayProfile().Set("cprt"_code, TextTag("Mine")).Build(), true, false},
      {"intent", Patched(original, 64, 1), true, false},
      {"curve", GrayProfile(GammaTag(1.8)).Build(), false, false},
      {"class", Patched(original, 12, "prtr"_code), false, false},
      {"a signature", Patched(original, OffsetField(1) - 4, "kTRC"_code), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FingerprintOf(c.bytes) == FingerprintOf(original), c.sameFingerprint) << c.change;
    EXPECT_EQ(AreEqual(c.bytes, original), c.sameContent) << c.change;
    // Asked both ways round, because the answer must not depend on which profile comes first.
    EXPECT_EQ(AreEqual(original, c.bytes), c.sameContent) << c.change;
  }
}

TEST_P(ProfileIdentity, TrustsAStoredIDOnlyAboveVersion2) {
  // The ICC digest takes flags, intent and ID as zero. Flags at 44 and intent at 64 are therefore
  // given other values here, to put that to the test.
  const Bytes plain = Patched(Patched(GrayProfile().Set("fill"_code, Noise(17000)).Build(), 44, 3), 64, 2);
  const Bytes marked = Patched(plain, 88, 0x12345678);
  // In version 2 the place of the ID is merely reserved, so the word at 88 is ignored and the
  // digest computed.
  EXPECT_EQ(IDOf(OpenProfile(marked)), DigestOf(plain));
  const Bytes markedV4 = Patched(marked, 8, 0x04000000);
  EXPECT_EQ(IDOf(OpenProfile(markedV4)), IDField(markedV4));
  // A version 4 profile without an ID gets a computed one. It equals the digest of the marked
  // profile because the ID field itself does not count.
  EXPECT_EQ(IDOf(OpenProfile(Patched(plain, 8, 0x04000000))), DigestOf(markedV4));
}

TEST_P(ProfileIdentity, NamesItsOriginOnlyInAWellFormedTag) {
  const struct {
    Code type;
    size_t size;
    bool derived;
  } cases[] = {{"data"_code, 16, true}, {"data"_code, 20, false}, {"text"_code, 16, false}};
  for (const auto& c : cases) {
    const Bytes bytes = GrayProfile().Set("OV01"_code, TagOfType(c.type).Append(Noise(c.size))).Build();
    const auto origin = OpenProfile(bytes).Get()->OriginalID();
    // Sixteen bytes in a data tag are taken as the ID of the original. With another size or type
    // the profile counts as its own origin and answers its own digest.
    EXPECT_TRUE(c.derived ? std::ranges::equal(origin, Noise(16)) : origin == DigestOf(bytes));
  }
}

}  // namespace
}  // namespace lum::test
