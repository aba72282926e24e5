// The input is a profile. The reserved bytes of its header choose how it is opened and what is done with it.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "harness.h"
#include "operations.h"
#include "some_objects.h"
#include "support/lut_tags.h"
#include "support/multi_process_tags.h"
#include "support/platform_hooks.h"

// libFuzzer defines this function itself; it mutates the data in place, keeps within maxSize and
// returns the new size.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace lum::test {
namespace {

// Fuzz reads its choices here, Seeds writes them here and ChooseTarget aims mutations here, so the
// three have to agree on this range.
constexpr size_t kChoicesOffset = offsetof(LUMProfileHeader, reserved);
constexpr size_t kChoicesSize = sizeof(LUMProfileHeader::reserved);
// An ICC header takes 128 bytes and the 32-bit tag count follows it, so the first entry starts at
// 132 and the count is found 4 bytes before.
constexpr size_t kTagTableOffset = 132;
// Signature, offset and size, four bytes each; hence the words at 4 and 8 of an entry say where
// its data lies and how long it is.
constexpr size_t kTagEntrySize = 12;

// Without the date, which would make the seeds of one run differ from those of the next.
Bytes UndatedBytes(LUMProfile* profile) {
  uint32_t size;
  CheckSuccess(lum.ProfileSize(profile, &size));
  Bytes bytes(size);
  CheckSuccess(lum.ProfileData(profile, bytes.data()));
  std::fill_n(&bytes[offsetof(LUMProfileHeader, date)], sizeof(LUMProfileHeader::date), 0);
  // An ICC profile ID is a digest that covers the date as well, so it would differ between runs
  // too.
  std::fill_n(&bytes[offsetof(LUMProfileHeader, id)], sizeof(LUMProfileHeader::id), 0);
  return bytes;
}

void AddLibraryProfiles(std::vector<Bytes>& seeds) {
  for (const Code code : kBuiltInCodes) seeds.push_back(UndatedBytes(BuiltIn(code)));
  OwnedProfile built;
  const uint8_t bits[] = {8, 8, 8};
  CheckSuccess(lum.ProfileFromJPXLabParams(built.Out(), bits, nullptr));
  seeds.push_back(UndatedBytes(built));
  const LUMCalLabParams lab = {{0.9505, 1, 1.089}, {}, -100, 100, -90, 90};
  CheckSuccess(lum.MakeCalLab(built.Out(), &lab, kLUMPerceptual, nullptr));
  seeds.push_back(UndatedBytes(built));
}

IccProfile WithEveryOptionalTag(IccProfile profile) {
  ByteWriter colorants = TagOfType("clrt"_code).U32(profile.space == "CMYK"_code ? 4 : 3);
  // Each colorant takes 38 bytes: a 32-byte name, of which "Ink" fills 3 and zeros the other 29,
  // then three 16-bit coordinates.
  for (int i = 0; i < 4; ++i) colorants.ASCII("Ink").Zeros(29).U16(0x4000).U16(0x6000).U16(0x9000);
  ByteWriter adaptation = TagOfType("sf32"_code);
  for (const double element : {1.048, 0.023, -0.05, 0.03, 0.99, -0.017, -0.009, 0.015, 0.752})
    adaptation.Fixed(element);
  // The lengths in the two "desc" tags add up by hand. After "A", 5 zeros are its terminator and
  // the 4-byte language code; after the UTF-16 text, 72 are a 2-byte terminator, 2 bytes of script
  // code, 1 of count and the fixed 67-byte field. After "B", 11 zeros are the terminator, language
  // code, an empty Unicode count and the script code; then come a count of 2 and the 67-byte
  // field, 0x80 first.
  return profile.Set("clrt"_code, colorants)
      .Set("chad"_code, adaptation)
      .Set("bkpt"_code, XYZTag(0.01, 0.01, 0.01))
      .Set("desc"_code, TagOfType("desc"_code).U32(2).ASCII("A").Zeros(5).U32(3).UTF16(u"\uFEFFA").Zeros(72))
      .Set("dscm"_code, MLUCTag({{"enUS"_code, u"A"}, {"deDE"_code, u"Ä"}}))
      .Set("dmnd"_code, MLUCTag({{"enUS"_code, u"Maker"}}))
      .Set("dmdd"_code, TagOfType("desc"_code).U32(2).ASCII("B").Zeros(11).U8(2).U8(0x80).Zeros(66))
      .Set("calt"_code, TagOfType("dtim"_code).U16(2002).U16(1).U16(1).Zeros(6))
      .Set("cprt"_code, TextTag("None"))
      .Set("tech"_code, SignatureTag("vidc"_code))
      .Set("ciis"_code, SignatureTag("scoe"_code))
      .Set("OV01"_code, TagOfType("data"_code).U32(1).Append(Bytes(16, 7)));
}

// Builds one lut and writes it twice, as "mAB " for the way to the connection space and as "mBA "
// for the way back. The curves and the matrix are shared; only the grid is exchanged in between.
IccProfile StagedProfile(Code space, Code pcs, const Grid& toPCS, const Grid& fromPCS) {
  StagedLut lut = {.aCurve = ParametricTag(3, {2.4, 0.948, 0.052, 0.077, 0.04}),
                   .grid = toPCS,
                   .mCurve = CurveTag({0, 30000, 65535}),
                   .matrix = {0.9, 0.1, 0, 0, 1, 0, 0, 0.1, 0.9, 0, 0, 0},
                   .bCurve = ParametricTag(0, {1})};
  // In these tag types A curves may only accompany a grid. The test looks at toPCS alone and the
  // cleared curves stay cleared for B2A0, so callers must pass two grids or two empty ones.
  if (toPCS.points == 0) lut.aCurve.clear();
  IccProfile profile = ProfileWithTag(space, pcs, "A2B0"_code, lut.Build("mAB "_code));
  lut.grid = fromPCS;
  return profile.Set("B2A0"_code, lut.Build("mBA "_code)).Set("wtpt"_code, D50Tag());
}

IccProfile MultiProcessProfile(Code pcs) {
  // Formula type 0 is (a * x + b) ^ g + c with the parameters in the order g, a, b, c, so 1, 1, 0,
  // 0 returns x unchanged.
  const Bytes line = FormulaSegment(0, {1, 1, 0, 0});
  // A curve with n break points needs n + 1 segments: {0, 1} goes with three, a single point with
  // two.
  const Bytes curves = CurveSetElement(
      {SegmentedCurve({0, 1}, {line, SampledSegment({0.2F, 1}), line}),
       SegmentedCurve({1}, {line, FormulaSegment(1, {1, 1, 1, 0, 1})}),
       SegmentedCurve({0}, {FormulaSegment(2, {1, 2, 1, 0, -1}), FormulaSegment(0, {2.2F, 1, 0, 0})})});
  const Bytes matrix = MatfElement(3, 3, {0.4F, 0.4F, 0.1F, 0.2F, 0.7F, 0.1F, 0, 0.1F, 0.7F, 0, 0, 0});
  // Six factors and two offsets take 3 channels to 2. A tag that starts with this element needs
  // the table next, which brings the 2 channels back to the 3 that the tag declares.
  const Bytes narrow = MatfElement(3, 2, {1, 0, 0, 0, 0.5F, 0.5F, 0, 0});
  // Two inputs with 2 points each make 4 nodes, and 3 outputs per node make the 12 numbers.
  const Bytes table = ClutElement(2, 3, 2, {0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1});
  return ProfileWithTag("RGB "_code, pcs, "D2B0"_code, MultiProcessTag(3, 3, {curves, matrix}))
      .Set("D2B1"_code, MultiProcessTag(3, 3, {narrow, table, curves}))
      .Set("B2D0"_code, MultiProcessTag(3, 3, {narrow, table}))
      .Set("B2D1"_code, MultiProcessTag(3, 3, {matrix, curves}));
}

std::vector<IccProfile> AssembledProfiles() {
  const Grid grayToLab = {1, 3, 3, [](const std::vector<double>& gray) {
                            return std::vector{gray[0], 0.5, 0.5};
                          }};
  // Keeps only the lightness. It doubles as the gamut tag below, which also takes three channels
  // to one.
  const Grid labToGray = {3, 1, 2, [](const std::vector<double>& lab) { return std::vector{lab[0]}; }};
  // An abstract profile has the same layout as a link from Lab to Lab, so only its class has to be
  // changed.
  IccProfile abstract = DeviceLink("Lab "_code, "Lab "_code, Lut16Tag(IdentityGrid(3)));
  abstract.profileClass = "abst"_code;
  IccProfile newer = MatrixProfile(ParametricTag(4, {2.2, 0.9, 0.1, 0.2, 0.1, 0, 0}));
  newer.version = 0x04300000;
  // Parametric types 1 and 2 here, 4 above, and 3 and 0 in StagedProfile cover the five that ICC
  // defines. Set changes the profile in place, so its result can be dropped.
  newer.Set("gTRC"_code, ParametricTag(1, {2, 1.1, -0.1}))
      .Set("bTRC"_code, ParametricTag(2, {2, 1, 0, 0.01}));
  return {GrayProfile(),
          GrayProfile(CurveTag({0, 9000, 30000, 65535})),
          MatrixProfile(),
          WithEveryOptionalTag(newer),
          WithEveryOptionalTag(StagedProfile("CMYK"_code, "Lab "_code, PressToLab(), LabToPress(3))),
          PressProfile().Set("B2A0"_code, Lut8Tag(LabToPress(3))).Set("gamt"_code, Lut16Tag(labToGray)),
          StagedProfile("RGB "_code, "XYZ "_code, IdentityGrid(), IdentityGrid(3)),
          StagedProfile("RGB "_code, "XYZ "_code, {}, {}),
          StagedProfile("3CLR"_code, "XYZ "_code, IdentityGrid(3), IdentityGrid()),
          StagedProfile("Lab "_code, "Lab "_code, IdentityGrid(), IdentityGrid()),
          StagedProfile("GRAY"_code, "Lab "_code, grayToLab, labToGray),
          ProfileWithTag("RGB "_code, "XYZ "_code, "A2B1"_code, Lut8Tag(IdentityGrid()))
              .Set("B2A1"_code, Lut16Tag(IdentityGrid())),
          MultiProcessProfile("XYZ "_code),
          MultiProcessProfile("Lab "_code),
          ManyInkProfile(2),
          ManyInkProfile(6),
          DeviceLink("RGB "_code, "CMYK"_code, Lut16Tag(LabToPress(2))),
          abstract};
}

void AddSampleProfiles(std::vector<Bytes>& seeds) {
  const char* const folder = std::getenv("LUM_SAMPLE_PROFILES");
  // The folder is optional: with the variable unset or empty, the seeds are just the assembled and
  // the library profiles.
  if (!folder || !*folder) return;
  for (const std::string& name : NamesIn(folder)) {
    if (name.ends_with(".icc")) seeds.push_back(ReadFile(std::filesystem::path(folder) / name));
  }
}

// Hands the bytes over as a system profile on disk: the platform maps a code to the file, and
// asking for that code makes the library open it. The mapping must be in place before BuiltIn is
// called.
OwnedProfile OpenAsFile(const Bytes& bytes) {
  TestPlatform platform;
  platform.systemProfiles["sysR"_code] = WriteFile(platform / "input.icc", bytes);
  return BuiltIn("sysR"_code);
}

// The part of a profile that a mutation is confined to; none if it may go anywhere and change the size.
std::span<uint8_t> ChooseTarget(std::span<uint8_t> profile, std::minstd_rand& random) {
  // Anything under 132 + 12 = 144 bytes has no room for a whole entry. The check also keeps the
  // upper bound of the clamp below at 1 or more.
  if (profile.size() < kTagTableOffset + kTagEntrySize) return {};
  // Of eight equally likely values, 0 mutates anywhere, 1 to 3 the choices, 4 the start of the
  // header, and 5 to 7 a tag.
  const uint32_t choice = random() % 8;
  if (choice == 0) return {};
  if (choice <= 3) return profile.subspan(kChoicesOffset, kChoicesSize);
  if (choice == 4) return profile.first(offsetof(LUMProfileHeader, date));

  // The count comes from mutated data, so it is limited to the entries that fit. In a profile of
  // 300 bytes that is (300 - 132) / 12 = 14, whatever the count says.
  const size_t tags = std::clamp<size_t>(WordAt(profile, kTagTableOffset - 4), 1,
                                         (profile.size() - kTagTableOffset) / kTagEntrySize);
  const auto entry = profile.subspan(kTagTableOffset + random() % tags * kTagEntrySize, kTagEntrySize);
  if (random() % 8 == 0) return entry;
  // What a tag says of its own structure is mostly at its head.
  const auto rest = profile.subspan(std::min<size_t>(WordAt(entry, 4), profile.size()));
  // Offset and size are no more reliable than the count. With 1200 bytes, an offset of 500 and a
  // size of 4000, 700 bytes remain and choice 6 yields 700, choice 5 only 64. An offset beyond the
  // end or a size of 0 yields an empty span, and so a free mutation.
  return rest.first(std::min<size_t>({rest.size(), WordAt(entry, 8), choice == 5 ? 64U : 1024U}));
}

}  // namespace

std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  // As a source with the options for inks and float tags, as a destination, and as a colour-space array.
  const Bytes uses[] = {{0, 0, 0, 0, 2, 1, 0, 0x4F}, {0, 0, 0, 1, 0, 0, 0, 0xF1}, {0, 0, 6}};
  for (const IccProfile& profile : AssembledProfiles()) {
    // Each use gets its own copy of the profile, with the choices written over its reserved bytes.
    // A shorter use leaves the remaining ones as Build made them.
    for (const Bytes& use : uses)
      std::ranges::copy(use, &seeds.emplace_back(profile.Build())[kChoicesOffset]);
  }
  AddLibraryProfiles(seeds);
  AddSampleProfiles(seeds);
  return seeds;
}

void Fuzz(std::span<const uint8_t> input) {
  Choices choices(input);
  // Skips to the reserved bytes and then narrows the choices to them, so that a mutation elsewhere
  // in the profile does not alter what is done with it.
  choices.Take(kChoicesOffset);
  choices = choices.Take(kChoicesSize);
  ChooseScratch(choices);

  // Most inputs would stumble over their size word, so it is mended unless they insist.
  const uint8_t opening = choices.Byte();
  Bytes bytes(input.begin(), input.end());
  // Seven of eight opening bytes are below 0xE0. The limit is a multiple of 8, so the remainder
  // that selects the way of opening is independent of it.
  const bool mended = opening < 0xE0 && bytes.size() >= kTagTableOffset;
  if (mended) bytes = Patched(bytes, 0, static_cast<uint32_t>(bytes.size()));

  OwnedProfile profile;
  if (opening % 8 == 7) {
    profile = OpenAsFile(bytes);
  } else if (opening % 8 == 6 && mended) {
    // No length is passed here, so the size word must be true. An unmended input with this
    // remainder goes to Open instead, which passes the length.
    lum.MakeROMProfile(profile.Out(), bytes.data());
  } else {
    profile = Open(bytes);
  }
  // A refused profile is an ordinary outcome, not a failure.
  if (profile) UseProfile(choices, profile);
}

}  // namespace lum::test

// Left to itself, libFuzzer would spend its time on the entries of large tables, or shift every tag.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  // Seeded only by the argument, so the same seed picks the same target again.
  std::minstd_rand random(seed);
  const std::span<uint8_t> target = lum::test::ChooseTarget({data, size}, random);
  if (target.empty()) return LLVMFuzzerMutate(data, size, maxSize);
  // The target's own size is the limit, so the mutation cannot run into the bytes behind it. A
  // shorter result is ignored: the profile keeps its size, and the offsets in its tag table still
  // fit.
  LLVMFuzzerMutate(target.data(), target.size(), target.size());
  return size;
}
