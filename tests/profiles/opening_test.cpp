/*
 * Tests how profiles come into being from buffers, from memory used in place and from files, and
 * what is refused on the way. Equal bytes lead to the same profile object, unless that object
 * rests on memory lent by a caller, and a large buffer gives way to an installed file with the
 * same content. Two tests inject failures one call after another and look for anything left
 * behind. The last ones pin down what output parameters hold after an error and how references are
 * counted.
 */
#include "frame/crc32.h"
#include "frame/procedure.h"
#include "profile_test.h"

namespace lum::test {
namespace {

using ProfileOpening = EitherStorageTest;
RUN_OVER_EITHER_STORAGE(ProfileOpening);
using ProfileFiles = LibraryTest;
using ProfileProcedures = LibraryTest;

// The profile is let go on return, so that just the result code remains.
LUMResult TryOpen(const Bytes& bytes) {
  OwnedProfile profile;
  return lum.MakeBufferProfile(profile.Out(), bytes.data(), bytes.size());
}

// No size is passed, since the profile's own header gives it. The profile uses the caller's memory
// in place, so the bytes must outlive it.
OwnedProfile OpenInPlace(const Bytes& bytes) {
  OwnedProfile profile;
  EXPECT_OK(lum.MakeROMProfile(profile.Out(), bytes.data()));
  return profile;
}

Path PathOf(const std::filesystem::path& path) { return *Path::From(path.c_str()); }

TEST_P(ProfileOpening, ReadsProfilesFromOtherSoftware) {
  REQUIRE_SAMPLE_PROFILES();
  // The first word of each ID is from another program's MD5.
  const struct {
    const char* file;
    const char* description;
    uint32_t id;
    const char* capabilities;
  } cases[] = {
      {"abstract-v2.icc", "CineLogCurve", 0x4c36916c, "in"},
      {"gray-lab-v2.icc", "Gray CIE*L", 0xe96289e9, "in out"},
      {"gray-xyz-v2.icc", "Gray", 0x49b46a9b, "in out"},
      {"named-colours-v4.icc", "Crayon Colors", 0x9bc070ea, ""},
      {"news-cmyk-v4.icc", "Newsprint", 0x4bf7d342, "in out"},
      {"press-cmyk-v2.icc", "Coated press", 0x6d3db8f7, "in out"},
      {"rec709-v4.icc", "Rec. 709", 0x8099a297, "in out"},
      {"rgb-to-cmyk-link-v4.icc", "RGB to coated press", 0x154d02c2, "in"},
      {"srgb-v2.icc", "sRGB", 0x7fb30d68, "in out"},
      {"srgb-v4.icc", "sRGB", 0x6209e0ee, "in out"},
      {"swapped-rgb-v4.icc", "Swapped Red and Green", 0x9afac5ca, "in out"},
      {"table-rgb-v2.icc", "Table display", 0x3d0b40fb, "in out"},
      {"wide-rgb-v4.icc", "ProPhoto RGB", 0xdd81afd1, "in out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Bytes bytes = ReadFile(SampleFolder() / c.file);
    const OwnedProfile profile = OpenProfile(bytes);
    EXPECT_EQ(DescriptionOf(profile), c.description);
    EXPECT_EQ(WordAt(IDOf(profile), 0), c.id);
    EXPECT_EQ(CapabilitiesOf(profile), c.capabilities);
    EXPECT_TRUE(BytesOf(profile) == bytes);
  }
}

TEST_P(ProfileOpening, GivesTheHeaderInHostOrderAndTheBytesAsStored) {
  IccProfile gray = GrayProfile();
  gray.intent = 2;
  const Bytes bytes = Patched(Patched(gray.Build(), 60, 0x01020304), 84, 0x0A0B0C0D);
  // The header declares the size without the tail. A longer buffer is accepted, and the 100 extra
  // bytes do not become part of the profile.
  Bytes withTail = bytes;
  withTail.resize(bytes.size() + 100);
  const OwnedProfile profile = OpenProfile(withTail);

  const LUMProfileHeader header = HeaderOf(profile);
  EXPECT_EQ(header.size, bytes.size());
  EXPECT_EQ(header.version, 0x02100000u);
  EXPECT_EQ(CreationDate(header), (DateTime{2001, 2, 3, 4, 5, 6}));
  EXPECT_EQ(header.attributes[1], 0x01020304u);
  // The Z of D50 as a 16.16 number: 0xD32D / 65536 = 0.8249.
  EXPECT_EQ(header.illuminant[2], 0xD32D);
  EXPECT_EQ(header.id[0], 0x0A);
  EXPECT_EQ(BytesOf(profile), bytes);

  uint32_t value = 0;
  EXPECT_OK(lum.ProfileColorSpace(profile, &value));
  EXPECT_EQ(value, "GRAY"_code);
  EXPECT_OK(lum.ProfileIntent(profile, &value));
  EXPECT_EQ(value, 2u);
  uint32_t size = 0;
  EXPECT_OK(lum.ProfileTagInfo(profile, "kTRC"_code, &value, &size));
  // Entry 2 is kTRC, and its size is the 14 bytes of its data without the padding.
  EXPECT_EQ(std::pair(value, size), std::pair(WordAt(bytes, OffsetField(2)), 14u));
  // A missing tag is no error but has a size of 0. One of the two outputs may be null.
  EXPECT_OK(lum.ProfileTagInfo(profile, "none"_code, nullptr, &size));
  EXPECT_EQ(size, 0u);

  Bytes word(4);
  EXPECT_OK(lum.ProfileCopyData(profile, 128, 4, word.data()));
  EXPECT_EQ(word, (Bytes{0, 0, 0, 3}));
  // Four bytes from size - 3 would end one byte too far. From UINT32_MAX - 1 the end would wrap
  // round to 2 and seem to fit.
  EXPECT_CODE(lum.ProfileCopyData(profile, header.size - 3, 4, word.data()), "bPro");
  EXPECT_CODE(lum.ProfileCopyData(profile, UINT32_MAX - 1, 4, word.data()), "bPro");
  EXPECT_CODE(lum.ProfileCopyData(profile, 0, 0, word.data()), "parm");
}

TEST_P(ProfileOpening, RefusesBrokenHeadersAndTagTables) {
  const Bytes good = GrayProfile().Build();
  const auto size = static_cast<uint32_t>(good.size());
  // Each case overwrites one word of a good profile, often right at a limit. With three tags the
  // table ends at 128 + 4 + 3 * 12 = 168, so an offset of 167 is one too low. The last tag has 14
  // bytes and 2 of padding, so a size of 17 passes the end by one. A count of 0x15555556 times 12
  // is 8 more than 32 bits can count and would look like 8.
  const struct {
    const char* fault;
    size_t at;
    uint32_t word;
  } cases[] = {
      {"size beyond the buffer", 0, size + 1},
      {"size inside the header", 0, 127},
      {"no room for a tag count", 0, 128},
      {"signature", 36, "acsq"_code},
      {"no tags", 128, 0},
      {"table beyond the end", 128, 100},
      {"count whose table size wraps", 128, 0x15555556},
      {"tag inside the table", OffsetField(0), 167},
      {"tag beyond the end", OffsetField(0), size + 1},
      {"tag one byte too long", SizeField(2), 17},
      {"end of tag wraps", SizeField(0), 0xFFFFFFF0},
  };
  for (const auto& c : cases) EXPECT_CODE(TryOpen(Patched(good, c.at, c.word)), "bPro") << c.fault;
  // No refused profile may stay behind in the pool.
  EXPECT_TRUE(Root().memoryPool.IsEmpty());
  // An offset equal to the profile's size is allowed as long as the tag is empty.
  EXPECT_OK(TryOpen(Patched(Patched(good, OffsetField(2), size), SizeField(2), 0))) << "empty tag at the end";
}

TEST_P(ProfileOpening, TakesAtMost4096Tags) {
  IccProfile profile;
  // The tags are empty, so that their number alone decides.
  for (Code signature = 0; signature < 4096; ++signature) profile.tags.emplace_back(signature, Bytes());
  EXPECT_OK(TryOpen(profile.Build()));
  EXPECT_CODE(TryOpen(profile.Set("more"_code, {}).Build()), "bPro");
}

TEST_P(ProfileOpening, LetsTagsOverlapButNotWithoutLimit) {
  // The empty tags lie at the offset of the bulk tag behind them. Giving them its size, less a
  // step for each tag, makes them overlap it almost completely.
  const auto overlapping = [](uint32_t count, uint32_t sizeStep) {
    constexpr uint32_t kBulk = 50'000;
    IccProfile profile;
    for (Code signature = 0; signature < count; ++signature) profile.tags.emplace_back(signature, Bytes());
    Bytes bytes = profile.Set("bulk"_code, Bytes(kBulk)).Build();
    for (uint32_t tag = 0; tag < count; ++tag)
      bytes = Patched(std::move(bytes), SizeField(tag), kBulk - tag * sizeStep);
    return bytes;
  };
  EXPECT_OK(TryOpen(overlapping(20, 1)));
  EXPECT_OK(TryOpen(overlapping(200, 0))) << "one block under many signatures";
  // 200 different sizes add up to almost 10 million bytes in a profile of about 52,000. With a
  // step of 0 the same 200 entries describe a single block, which is why the case above passes.
  EXPECT_CODE(TryOpen(overlapping(200, 1)), "bPro");
}

TEST_P(ProfileOpening, SharesEqualBytesButNotEqualChecksums) {
  const Bytes bytes = GrayProfile().Set("data"_code, Bytes(8)).Build();
  // Adding the CRC's polynomial to a message leaves its CRC as it was.
  const Bytes colliding = GrayProfile().Set("data"_code, {0x41, 0x06, 0x71, 0xDB, 0x01, 0, 0, 0}).Build();
  ASSERT_EQ(Crc32(bytes), Crc32(colliding));

  // Kept open so that the later calls have a profile to find.
  const OwnedProfile first = OpenProfile(bytes);
  // An equal checksum is not enough to share a profile; the bytes must be equal too.
  EXPECT_EQ(BytesOf(OpenProfile(colliding)), colliding);
  EXPECT_EQ(OpenProfile(bytes).Get(), first.Get());
  EXPECT_EQ(OpenInPlace(bytes).Get(), first.Get());
  OwnedProfile unsized;
  EXPECT_OK(lum.MakeRAMProfile(unsized.Out(), bytes.data()));
  EXPECT_EQ(unsized.Get(), first.Get());
}

TEST_P(ProfileOpening, NeverLendsOneCallersMemoryToAnother) {
  const Bytes bytes = BytesOf(BuiltInProfile("GG22"_code));
  Bytes lent = bytes;
  OwnedProfile borrower = OpenInPlace(lent);
  // The same address may share the profile that already borrows it. Equal bytes elsewhere may not,
  // since their caller knows nothing of how long the lent memory will last.
  EXPECT_EQ(OpenInPlace(lent).Get(), borrower.Get());
  EXPECT_NE(OpenInPlace(bytes).Get(), borrower.Get());
  EXPECT_NE(BuiltInProfile("GG22"_code).Get(), borrower.Get());

  OwnedProfile copy = OpenProfile(bytes);
  // If the copy rested on the borrower or its memory, it would now read as zeros.
  borrower.Reset();
  std::ranges::fill(lent, 0);
  EXPECT_EQ(BytesOf(copy), bytes);

  // Leaves the built-in profile as the one live holder of these bytes, so that the open below has
  // to find it.
  copy.Reset();
  const OwnedProfile builtIn = BuiltInProfile("GG22"_code);
  EXPECT_EQ(OpenProfile(bytes).Get(), builtIn.Get());
}

TEST_P(ProfileOpening, ReportsEveryFailureOfMemoryOrScratchAndLeavesNothingBehind) {
  IccProfile source = MatrixProfile().Set("dscm"_code, MLUCTag({{"enUS"_code, u"Test RGB"}}));
  // Version 4 makes SetProfileTag stamp a new ID, which adds steps that can fail.
  source.version = 0x04000000;
  const Bytes bytes = source.Build();
  const Bytes tag = Noise(300);
  // One pass through opening, editing and asking. The first error ends it, and the locals let go
  // of what they hold before the pool is examined.
  const auto run = [&] {
    OwnedProfile opened, retagged, reintended;
    OwnedString description;
    uint32_t capable = 0;
    LUMResult result = lum.MakeBufferProfile(opened.Out(), bytes.data(), bytes.size());
    if (!result) result = lum.SetProfileTag(retagged.Out(), opened, "wtpt"_code, tag.size(), tag.data());
    if (!result) result = lum.SetProfileIntent(reintended.Out(), retagged, 1);
    if (!result) result = lum.ProfileDescription(reintended, description.Out());
    if (!result) result = lum.ProfileOutputCapable(reintended, &capable);
    return result;
  };
  for (const auto& [point, code] : {std::pair(&host.allocations, "memF"), {&host.scratchCalls, "scrF"}}) {
    // Lets the nth call fail, for 1, 2, 3 and so on, until a pass ends before its nth call. The
    // loop thus needs no knowledge of how many calls a pass makes.
    for (uint32_t nth = 1;; ++nth) {
      point->FailAt(nth);
      const LUMResult result = run();
      // A point that is still armed has not failed. One that has must surface as its own code, so
      // a failure that is swallowed on the way fails the test.
      const bool struck = !point->IsArmed();
      point->FailAt(0);
      ASSERT_EQ(CodeText(result), struck ? code : "0") << nth;
      ASSERT_TRUE(Root().pooled.IsEmpty()) << nth;
      if (!struck) break;
    }
  }
}

TEST_F(ProfileProcedures, RefuseAHostLockThatHandsBackNoMemory) {
  // Blocks of 50 bytes are far smaller than the profile, so its data is spread over several of
  // them.
  Restart({.scratchBlockSize = 50});
  const Bytes bytes = MatrixProfile().Build();
  for (uint32_t nth = 1;; ++nth) {
    host.emptyLocks.FailAt(nth);
    OwnedProfile profile;
    OwnedString description;
    LUMResult result = lum.MakeBufferProfile(profile.Out(), bytes.data(), bytes.size());
    if (!result) result = lum.ProfileDescription(profile, description.Out());
    const bool struck = !host.emptyLocks.IsArmed();
    host.emptyLocks.FailAt(0);
    ASSERT_EQ(CodeText(result), struck ? "scrF" : "0") << nth;
    // Locks taken before the failure must have been given back.
    ASSERT_EQ(host.openScratchLocks, 0U) << nth;
    if (!struck) break;
  }
}

TEST_F(ProfileFiles, AreSharedByPathAndPaddedWithZeros) {
  const TemporaryFolder folder;
  Bytes bytes = GrayProfile().Set("tail"_code, Noise(40)).Build();
  // The file lacks the last 30 bytes that its header promises, which belong to the noise tag. The
  // expected bytes get zeros in their place below.
  const auto path = WriteFile(folder / "short.icc", std::span(bytes).first(bytes.size() - 30));
  std::fill(bytes.end() - 30, bytes.end(), 0);

  const ProfileRef profile = ProfileFromFile(Root(), PathOf(path));
  EXPECT_EQ(ProfileFromFile(Root(), PathOf(path)).Get(), profile.Get());
  EXPECT_EQ(BytesOf(profile.Get()), bytes);
  EXPECT_EQ(DescriptionOf(profile.Get()), "Test Gray");
  OwnedString name;
  EXPECT_OK(lum.ProfileFileName(profile.Get(), name.Out()));
  EXPECT_EQ(ASCIIOf(name), path);

  // Equal bytes from a buffer have no file name, and this error leaves the output parameter as it
  // was.
  LUMString* untouched = name;
  EXPECT_CODE(lum.ProfileFileName(OpenProfile(bytes), &untouched), "fnf ");
  EXPECT_EQ(untouched, name.Get());
}

TEST_F(ProfileFiles, AreRefusedWhenMissingOrMalformed) {
  const TemporaryFolder folder;
  const auto open = [](const std::filesystem::path& path) {
    return ResultOf([&] { ProfileFromFile(Root(), PathOf(path)); });
  };
  EXPECT_CODE(open(folder / "missing.icc"), "misP");
  EXPECT_CODE(open(WriteFile(folder / "empty.icc", {})), "bPro");
  EXPECT_CODE(open(WriteFile(folder / "unsigned.icc", Patched(GrayProfile().Build(), 36, 0))), "bPro");
  // The header claims 1 GiB for a small file. Missing bytes are made up with zeros within limits,
  // and this is far beyond them.
  EXPECT_CODE(open(WriteFile(folder / "boasting.icc", Patched(GrayProfile().Build(), 0, 1 << 30))), "bPro");
  EXPECT_TRUE(Root().filePool.IsEmpty());
}

TEST_F(ProfileFiles, TakeThePlaceOfLargeEqualBuffers) {
  const auto sized = [](const char* name, size_t size) {
    // The empty fill tag brings its directory entry into the measured size. The noise then adds
    // exactly the missing bytes, which works out because the sizes asked for are multiples of 4.
    IccProfile profile = MatrixProfile().Set("desc"_code, DescriptionTag(name)).Set("fill"_code, {});
    return profile.Set("fill"_code, Noise(size - profile.Build().size())).Build();
  };
  // The limit lies at 8192 bytes: a buffer of that size stays a buffer, while one of 8196 is
  // looked up among the installed files.
  const Bytes small = sized("Small", 8192);
  const Bytes large = sized("Large", 8196);
  const TestPlatform platform;
  WriteFile(platform / "shared/Color/Profiles/small.icc", small);
  WriteFile(platform / "shared/Color/Profiles/large.icc", large);

  const auto isInstalled = [](const Bytes& bytes) {
    return OpenProfile(bytes).Get()->GetFileName().has_value();
  };
  EXPECT_TRUE(isInstalled(large));
  EXPECT_FALSE(isInstalled(small));
  // Offset 8192 is the last word of the large profile, so the difference comes at the very end.
  EXPECT_FALSE(isInstalled(Patched(large, 8192, 0))) << "the same name, other content";
  EXPECT_FALSE(isInstalled(sized("Unknown", 8196)));
  EXPECT_FALSE(isInstalled(sized("", 8196)));
}

TEST_F(ProfileProcedures, WriteTheirFailureValuesOnlyOnceTheWorkHasBegun) {
  const Bytes bytes = GrayProfile().Build();
  const OwnedProfile profile = OpenProfile(bytes);
  // A borrowed pointer that serves as a mark: it shows whether a call has written to its output.
  LUMProfile* out = profile;
  EXPECT_CODE(lum.MakeBufferProfile(nullptr, bytes.data(), 100), "parm");
  EXPECT_CODE(lum.MakeBufferProfile(&out, nullptr, 200), "parm");
  // A header takes 128 bytes, so 127 cannot hold one.
  EXPECT_CODE(lum.MakeBufferProfile(&out, bytes.data(), 127), "bPro");
  EXPECT_EQ(out, profile.Get());
  // MakeBufferProfile has refused its arguments above without touching the output. MakeROMProfile
  // is given a bad pointer too, but clears the output as it fails.
  EXPECT_CODE(lum.MakeROMProfile(&out, nullptr), "parm");
  EXPECT_EQ(out, nullptr);

  // The 7 makes the failure values visible: 1 for an intent and 0 for the offset of a tag.
  uint32_t value = 7;
  EXPECT_CODE(lum.ProfileIntent(nullptr, &value), "parm");
  EXPECT_EQ(value, 1u);
  EXPECT_CODE(lum.ProfileTagInfo(nullptr, "desc"_code, &value, nullptr), "parm");
  EXPECT_EQ(value, 0u);
  // At least one of the two outputs must be given.
  EXPECT_CODE(lum.ProfileTagInfo(profile, "desc"_code, nullptr, nullptr), "parm");
  EXPECT_CODE(lum.ProfileData(profile, nullptr), "parm");
  LUMProfileHeader header = HeaderOf(profile);
  EXPECT_CODE(lum.ProfileHeader(nullptr, &header), "parm");
  EXPECT_TRUE(SameHeader(header, {}));
  ProfileIdentifier id = IDOf(profile);
  EXPECT_CODE(lum.ProfileID(nullptr, id.data()), "parm");
  EXPECT_EQ(id, ProfileIdentifier{});
}

TEST_F(ProfileProcedures, CountReferences) {
  // Release hands over the one reference. The host counts objects and not references, so its count
  // stays at 1 until the last reference is dropped.
  LUMProfile* profile = OpenProfile(GrayProfile().Build()).Release();
  EXPECT_OK(lum.ReferenceProfile(profile));
  EXPECT_OK(lum.UnReferenceProfile(profile));
  EXPECT_EQ(host.ReferencedObjects(), 1u);
  EXPECT_OK(lum.UnReferenceProfile(profile));
  EXPECT_EQ(host.ReferencedObjects(), 0u);
}

}  // namespace
}  // namespace lum::test
