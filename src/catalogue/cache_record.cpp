/*
 * Turns a profile file into the record that the cache file keeps, and turns stored bytes back into
 * such a record. Describe opens the profile and gathers its fields, Write lays them out as head,
 * tags and tail, and Read takes them back through ReadFields in the same order. Write and
 * ReadFields must therefore change together, along with the two stored structs. A record that can
 * be stepped over gives an empty result, while damage that puts the rest of the file in doubt is a
 * failure.
 */
#include "catalogue/cache_record.h"

#include "catalogue/native_order.h"
#include "profiles/factories.h"

namespace lum {
namespace {

// A described record has a length after its marker; a null record is the marker alone.
constexpr Code kDescribedMarker = "good"_code;
constexpr Code kNullMarker = "null"_code;

// The second tag gets what the first leaves: after a desc of 20000 bytes, dscm may have at most
// 4576.
constexpr uint32_t kMaxTextSize = 24576;  // of the two tags together
constexpr uint32_t kMaxCheaplyHashedSize = 8192;

// A record is its marker, the length of the rest, the path, a head, two tags with their lengths, and a tail.
struct StoredHead {
  DateTime fileDate;
  uint32_t recommended;
  uint32_t inMPProfiles;
  uint32_t secondary;
  uint32_t version;
  Code profileClass;
  Code colorSpace;
  Code pcs;
  Code technology;
  DateTime profileDate;
  Code platform;
};

struct StoredTail {
  uint32_t inputCapable;
  uint32_t outputCapable;
  uint32_t video;
  // Write does not set this, so the default of 1 is what gets stored; ReadFields does not look at
  // it.
  uint32_t always1 = 1;
  ProfileIdentifier id;
  uint32_t storesID;
  uint32_t profileSize;
};

// The part of a record's length that does not depend on the tags. The sum is checked below because
// a field that changed its size would shift all that follows it in cache files already on disk.
constexpr uint32_t kFixedLength =
    Path::kBlockSize + sizeof(StoredHead) + 2 * sizeof(uint32_t) + sizeof(StoredTail);
static_assert(kFixedLength == 364);

// A tag of size 0 gives an empty vector without asking for its offset, which lets Describe treat
// dscm as optional.
Vector<uint8_t> CopyOfTag(const LUMProfile& profile, Code signature, size_t maxSize) {
  const uint32_t size = profile.TagSize(signature);
  Require(size <= maxSize, "bPro"_code);
  Vector<uint8_t> bytes(size, profile.Root());
  if (size != 0) profile.ReadData(profile.TagOffset(signature), bytes);
  return bytes;
}

// False when its length is out of range.
bool ReadTag(LUMStream& input, Vector<uint8_t>& tag, size_t minSize, size_t maxSize) {
  // The size is checked before the buffer grows, so a damaged length cannot ask for a huge
  // allocation. On false the stream stands just after the length, and the caller must find the
  // next record by other means.
  const auto size = ReadNative<uint32_t>(input);
  if (size < minSize || size > maxSize) return false;
  tag.resize(size);
  input.Read(tag);
  return true;
}

void WriteTag(LUMStream& output, std::span<const uint8_t> tag) {
  WriteNative(output, static_cast<uint32_t>(tag.size()));
  output.Write(tag);
}

// A bad path fails the whole read, but a tag length out of range gives only an empty result, as
// Read can still skip to the end of that record.
std::optional<ProfileCacheRecord> ReadFields(LUMGlobals& root, LUMStream& input) {
  const std::optional<Path> path = ReadPathBlock(input);
  Require(path.has_value(), "io  "_code);
  const auto head = ReadNative<StoredHead>(input);
  Vector<uint8_t> desc(root);
  Vector<uint8_t> dscm(root);
  // The order matters: desc must have passed its limit before its size is subtracted, or the
  // difference would wrap round to a huge maximum. A desc of 0 bytes is refused, a dscm of 0 bytes
  // is not.
  if (!ReadTag(input, desc, 1, kMaxTextSize) || !ReadTag(input, dscm, 0, kMaxTextSize - desc.size())) {
    return std::nullopt;
  }
  const auto tail = ReadNative<StoredTail>(input);
  return ProfileCacheRecord{.file = {.path = *path,
                                     .date = head.fileDate,
                                     .recommended = head.recommended != 0,
                                     .inMPProfiles = head.inMPProfiles != 0},
                            .secondary = head.secondary != 0,
                            .version = head.version,
                            .traits = {.profileClass = head.profileClass,
                                       .colorSpace = head.colorSpace,
                                       .pcs = head.pcs,
                                       .technology = head.technology,
                                       .inputCapable = tail.inputCapable != 0,
                                       .outputCapable = tail.outputCapable != 0,
                                       .video = tail.video != 0},
                            .profileDate = head.profileDate,
                            .platform = head.platform,
                            .desc = std::move(desc),
                            .dscm = std::move(dscm),
                            .id = tail.id,
                            .storesID = tail.storesID != 0,
                            .profileSize = tail.profileSize};
}

}  // namespace

ProfileTraits ProfileTraits::Of(const LUMProfile& profile) {
  return {.profileClass = profile.Class(),
          .colorSpace = profile.ColorSpace(),
          .pcs = profile.PCS(),
          .technology = profile.TechnologySignature(),
          .inputCapable = profile.IsInputCapable(),
          .outputCapable = profile.IsOutputCapable(),
          .video = profile.IsVideoOrSceneReferred()};
}

ProfileCacheRecord ProfileCacheRecord::Describe(LUMGlobals& root, const ProfileFile& file) {
  const ProfileRef profile = ProfileFromFile(root, file.path);
  // Checked before anything is copied. On this failure the entry collector writes a null record,
  // so the file is not opened again while the folders stay the same.
  const uint32_t descSize = profile->TagSize("desc"_code);
  Require(descSize != 0, "bPro"_code);
  // Braced initializers run in order, so the copy of desc refuses an oversized tag before the room
  // left for dscm is worked out from descSize.
  ProfileCacheRecord record = {.file = file,
                               .secondary = profile->HasTag("MS00"_code) || profile->HasTag("desx"_code),
                               .version = profile->Header().version,
                               .traits = ProfileTraits::Of(*profile),
                               .profileDate = profile->LatestDate(),
                               .platform = profile->Header().platform,
                               .desc = CopyOfTag(*profile, "desc"_code, kMaxTextSize),
                               .dscm = CopyOfTag(*profile, "dscm"_code, kMaxTextSize - descSize),
                               .storesID = profile->HasStoredID(),
                               .profileSize = profile->Size()};
  // Must follow the initialization, since HasCheapID reads storesID and profileSize. A profile of
  // 8192 bytes gets its ID here in any case; one of 8193 bytes without a stored ID keeps zeros
  // unless the root wants all IDs.
  if (record.HasCheapID() || root.computeProfileIDs) record.id = profile->GetID();
  return record;
}

std::optional<ProfileCacheRecord> ProfileCacheRecord::Read(LUMGlobals& root, InputFile& input) {
  const auto marker = ReadNative<Code>(input);
  if (marker == kNullMarker) return std::nullopt;
  Require(marker == kDescribedMarker, "io  "_code);
  const auto length = ReadNative<uint32_t>(input);
  // The length counts from here, just after the length field. The checked sum keeps a damaged
  // length from wrapping round or pointing beyond the file.
  const uint32_t end = (CheckedSize(input.Position()) + length).Within(input.Size(), "io  "_code);

  std::optional<ProfileCacheRecord> record = ReadFields(root, input);
  if (record) {
    // Failing here makes BuildCache give up the old cache and describe the files afresh, this time
    // with their IDs.
    Require(!root.computeProfileIDs || !IsProfileIDZero(record->id), "gen "_code);
    Require(input.Position() <= end, "io  "_code);
  }
  // Leaves the input at the next record, whether the fields stopped early at a bad tag or ended
  // short of the stored length.
  input.Seek(end);
  return record;
}

void ProfileCacheRecord::Write(LUMStream& output) const {
  WriteNative(output, kDescribedMarker);
  // Must equal the bytes written after this line, because Read finds the next record by it. With a
  // desc of 100 bytes and no dscm it is 464.
  WriteNative(output, static_cast<uint32_t>(kFixedLength + desc.size() + dscm.size()));
  output.Write(file.path.Block());
  WriteNative(output, StoredHead{.fileDate = file.date,
                                 .recommended = file.recommended,
                                 .inMPProfiles = file.inMPProfiles,
                                 .secondary = secondary,
                                 .version = version,
                                 .profileClass = traits.profileClass,
                                 .colorSpace = traits.colorSpace,
                                 .pcs = traits.pcs,
                                 .technology = traits.technology,
                                 .profileDate = profileDate,
                                 .platform = platform});
  WriteTag(output, desc);
  WriteTag(output, dscm);
  WriteNative(output, StoredTail{.inputCapable = traits.inputCapable,
                                 .outputCapable = traits.outputCapable,
                                 .video = traits.video,
                                 .id = id,
                                 .storesID = storesID,
                                 .profileSize = profileSize});
}

void ProfileCacheRecord::WriteNull(LUMStream& output) { WriteNative(output, kNullMarker); }

// Also decides whether a catalogue entry's ID counts as valid, so a change to the limit affects
// lookups by ID as well.
bool ProfileCacheRecord::HasCheapID() const { return storesID || profileSize <= kMaxCheaplyHashedSize; }

}  // namespace lum
