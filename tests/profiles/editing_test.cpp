/*
 * Tests edits of a profile's intent, header and tags through the library's procedures. An edit
 * leaves its source alone and hands out a profile, which may be the source itself or one made
 * earlier. Edited goes from bytes to bytes, so that the outcome can be compared with a profile
 * built that way from the start. Some tests count the host's referenced objects to see that a
 * chain of edits does not keep its intermediate steps alive.
 */
#include "profile_test.h"

namespace lum::test {
namespace {

using ProfileEditing = EitherStorageTest;
RUN_OVER_EITHER_STORAGE(ProfileEditing);

OwnedProfile WithIntent(LUMProfile* profile, uint32_t intent) {
  OwnedProfile edited;
  EXPECT_OK(lum.SetProfileIntent(edited.Out(), profile, intent));
  return edited;
}

OwnedProfile WithHeader(LUMProfile* profile, const LUMProfileHeader& header) {
  OwnedProfile edited;
  EXPECT_OK(lum.SetProfileHeader(edited.Out(), profile, &header));
  return edited;
}

// Empty data removes the tag; other data adds or replaces it.
OwnedProfile WithTag(LUMProfile* profile, Code signature, const Bytes& data) {
  OwnedProfile edited;
  EXPECT_OK(lum.SetProfileTag(edited.Out(), profile, signature, data.size(), data.data()));
  return edited;
}

Bytes Edited(const Bytes& profile, Code signature, const Bytes& data) {
  return BytesOf(WithTag(OpenProfile(profile), signature, data));
}

TEST_P(ProfileEditing, AnswersTheProfileItselfWhenNothingChanges) {
  const OwnedProfile profile = OpenProfile(GrayProfile().Build());
  // The comparison is of pointers: an edit without effect hands out the same object instead of
  // making a new one.
  EXPECT_EQ(WithIntent(profile, 0).Get(), profile.Get());
  EXPECT_EQ(WithHeader(profile, HeaderOf(profile)).Get(), profile.Get());
  EXPECT_EQ(WithTag(profile, "kTRC"_code, GammaTag(2.2)).Get(), profile.Get());
  EXPECT_EQ(WithTag(profile, "none"_code, {}).Get(), profile.Get());
}

TEST_P(ProfileEditing, SplicesANewIntentIntoEveryRead) {
  const Bytes bytes = GrayProfile().Build();
  const Bytes expected = Patched(bytes, 64, 0x01020304);
  const OwnedProfile edited = WithIntent(OpenProfile(bytes), 0x01020304);
  EXPECT_EQ(HeaderOf(edited).intent, 0x01020304u);
  // The digest does not cover the intent, so the ID is still that of the unedited bytes.
  EXPECT_EQ(IDOf(edited), DigestOf(bytes));
  EXPECT_EQ(DescriptionOf(edited), "Test Gray");
  // The intent lies in bytes 64 to 67. The ranges begin before and inside it and behind it, and
  // end likewise, so the patched word is cut in every possible place.
  for (uint32_t begin = 62; begin < 70; ++begin) {
    for (uint32_t end = begin + 1; end <= 70; ++end) {
      EXPECT_TRUE(std::ranges::equal(ProfileDataLock(*edited.Get(), begin, end - begin).Bytes(),
                                     std::span(expected).subspan(begin, end - begin)))
          << begin << " to " << end;
    }
  }
}

TEST_P(ProfileEditing, RepeatedIntentsAreSharedAndDoNotPileUp) {
  const OwnedProfile profile = OpenProfile(GrayProfile().Build());
  OwnedProfile saturation = WithIntent(profile, 2);
  const OwnedProfile absolute = WithIntent(saturation, 3);
  EXPECT_EQ(WithIntent(absolute, 2).Get(), saturation.Get());
  saturation.Reset();
  // The two are profile and absolute, which are still held. A third would mean that absolute keeps
  // alive the profile it was made from.
  EXPECT_EQ(host.ReferencedObjects(), 2u);
}

TEST_P(ProfileEditing, AlternatingIntentsAndHeadersDoNotPileUp) {
  const Bytes bytes = GrayProfile().Build();
  OwnedProfile profile = OpenProfile(bytes);
  for (uint32_t round = 1; round <= 3; ++round) {
    profile = WithIntent(profile, round);
    LUMProfileHeader header = HeaderOf(profile);
    header.model = round;
    profile = WithHeader(profile, header);
  }
  // The intent is at offset 64 and the model at 52; the last round wrote 3 to both.
  EXPECT_EQ(BytesOf(profile), Patched(Patched(bytes, 64, 3), 52, 3));
  // Six edits later two referenced objects remain, instead of one more for each step.
  EXPECT_EQ(host.ReferencedObjects(), 2u);
}

TEST_P(ProfileEditing, LeavesItsChainsToTheRootsTeardown) {
  // Release gives up ownership without dropping the reference, so both edited profiles are still
  // referenced when the host stops.
  LUMProfile* intended = WithIntent(OpenProfile(GrayProfile().Build()), 1).Release();
  LUMProfileHeader header = HeaderOf(intended);
  header.flags = 1;
  WithHeader(intended, header).Release();
  host.Stop();
}

TEST_P(ProfileEditing, GivesAFreshIDUnlessVersion2HasNone) {
  const Bytes v2 = GrayProfile().Build();
  const struct {
    const char* kind;
    Bytes bytes;
    // Whether an edited profile must carry an ID that matches its new bytes. If not, the field
    // stays zero.
    bool stamped;
  } cases[] = {{"version 2", v2, false},
               {"version 2 with an ID", Patched(v2, 84, 1), true},
               {"version 4", Patched(v2, 8, 0x04200000), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const OwnedProfile profile = OpenProfile(c.bytes);
    LUMProfileHeader header = HeaderOf(profile);
    header.date[0] = 2020;
    const Bytes redated = BytesOf(WithHeader(profile, header));
    // The year fills the upper half of the word at 24, and the month, still February, the lower
    // half.
    EXPECT_EQ(DigestOf(redated), DigestOf(Patched(c.bytes, 24, 2020 << 16 | 2)));
    // A changed header, an added tag and a removed one must treat the ID alike.
    for (const Bytes& edited :
         {redated, Edited(c.bytes, "more"_code, Noise(5)), Edited(c.bytes, "wtpt"_code, {})}) {
      EXPECT_EQ(IDField(edited), c.stamped ? DigestOf(edited) : ProfileIdentifier{});
    }
  }
}

TEST_P(ProfileEditing, RefusesAHeaderOfAnotherLayout) {
  const OwnedProfile profile = OpenProfile(GrayProfile().Build());
  std::vector<LUMProfileHeader> headers(3, HeaderOf(profile));
  --headers[0].size;
  headers[1].signature = 0;
  headers[2].reserved[27] = 1;
  LUMProfile* out = profile;
  for (const LUMProfileHeader& header : headers)
    EXPECT_CODE(lum.SetProfileHeader(&out, profile, &header), "parm");
  // A header that is refused for its contents leaves the output alone, whereas a null one clears
  // it.
  EXPECT_EQ(out, profile.Get());
  EXPECT_CODE(lum.SetProfileHeader(&out, profile, nullptr), "parm");
  EXPECT_EQ(out, nullptr);
}

TEST_P(ProfileEditing, AddsRemovesAndReplacesTags) {
  const IccProfile source{
      .tags = {{"aaaa"_code, Noise(9)}, {"bbbb"_code, Noise(13)}, {"cccc"_code, Noise(6)}}};
  const Bytes bytes = source.Build();
  EXPECT_EQ(Edited(bytes, "AAAA"_code, Noise(5)), IccProfile(source).Set("AAAA"_code, Noise(5)).Build());
  for (Code signature : {"aaaa"_code, "bbbb"_code, "cccc"_code}) {
    IccProfile without = IccProfile(source).Remove(signature);
    EXPECT_EQ(Edited(bytes, signature, {}), without.Build());
    // A replaced tag is laid out as if it had been removed and added anew, not rewritten in place.
    EXPECT_EQ(Edited(bytes, signature, Bytes(13, 7)), without.Set(signature, Bytes(13, 7)).Build());
  }

  // The last tag has 6 bytes and 2 of padding. Cutting the size by 2 ends the profile right behind
  // the data, and the edits must give the same result as with the padding.
  const Bytes unpadded = Patched(bytes, 0, bytes.size() - 2);
  EXPECT_EQ(Edited(unpadded, "cccc"_code, {}), Edited(bytes, "cccc"_code, {}));
  EXPECT_EQ(Edited(unpadded, "dddd"_code, Noise(5)), Edited(bytes, "dddd"_code, Noise(5)));
}

TEST_P(ProfileEditing, KeepsBytesThatAnotherTagNeeds) {
  const Bytes bytes = IccProfile{.tags = {{"aaaa"_code, Noise(13)}, {"bbbb"_code, Noise(8)}}}.Build();
  const uint32_t first = WordAt(bytes, OffsetField(0));
  // The second tag is made to start either with the first or at its byte 15, the last of the
  // padding that brings 13 up to 16. Removing the first tag may then save its 12-byte directory
  // entry, but none of its data.
  for (uint32_t offset : {first, first + 15}) {
    const Bytes shared = Patched(bytes, OffsetField(1), offset);
    const Bytes edited = Edited(shared, "aaaa"_code, {});
    EXPECT_EQ(edited.size(), bytes.size() - 12);
    EXPECT_EQ(TagBytes(edited, "bbbb"_code), TagBytes(shared, "bbbb"_code));
  }
}

TEST_P(ProfileEditing, CopesWithDoubledAndEmptyTags) {
  const Bytes doubled =
      IccProfile{.tags = {{"aaaa"_code, Noise(8)}, {"aaaa"_code, Noise(4)}, {"bbbb"_code, Noise(9)}}}.Build();
  const Bytes single = Edited(doubled, "aaaa"_code, {});
  // Both entries of the signature go, which leaves one tag.
  EXPECT_EQ(WordAt(single, 128), 1u);
  EXPECT_EQ(TagBytes(single, "bbbb"_code), Noise(9));

  // The empty tag lies at the same offset as the one behind it.
  const IccProfile source{.tags = {{"aaaa"_code, {}}, {"bbbb"_code, Noise(40)}}};
  EXPECT_EQ(Edited(source.Build(), "aaaa"_code, Noise(4)),
            IccProfile(source).Remove("aaaa"_code).Set("aaaa"_code, Noise(4)).Build());
  EXPECT_EQ(Edited(source.Build(), "bbbb"_code, {}), IccProfile(source).Remove("bbbb"_code).Build());
}

TEST_P(ProfileEditing, RefusesTagsThatCannotBeStored) {
  const OwnedProfile profile = OpenProfile(GrayProfile().Build());
  OwnedProfile edited;
  // The literal has two bytes, so the size must be refused before the data is read.
  EXPECT_CODE(lum.SetProfileTag(edited.Out(), profile, "huge"_code, UINT32_MAX - 100, "x"), "parm");
  EXPECT_CODE(lum.SetProfileTag(edited.Out(), profile, "null"_code, 4, nullptr), "parm");
}

}  // namespace
}  // namespace lum::test
