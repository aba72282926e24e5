/*
 * Wraps the methods of LUMProfile and the profile factories as plain functions that answer a
 * result code, 0 for success. Each call hands its objects and its work to a Procedure, directly or
 * through a helper, and the work reports bad arguments with Require. Where a call has outputs,
 * most also name a fallback for them, as a value or as a second function. Calls that make an
 * object pass the caller a reference to it.
 */
#include "profiles/procedures.h"

#include <algorithm>

#include "frame/procedure.h"
#include "profiles/factories.h"
#include "profiles/profile.h"

namespace lum {
namespace {

// Size, signature and reserved bytes must match the original; the other fields are free to change.
bool KeepsLayout(const LUMProfileHeader& edited, const LUMProfileHeader& original) {
  return edited.size == original.size && edited.signature == original.signature &&
         std::ranges::equal(edited.reserved, original.reserved);
}

// Like Procedure::Makes, but work that answers null is a `refusal`, which leaves `out` as it was.
template <class T, class Work>
LUMResult MakesOrRefuses(LUMGlobals* root, LUMProfile* profile, T** out, LUMResult refusal, Work&& work) {
  // Held here first, because a null is a refusal only if the procedure itself ended with 0. After
  // a failure it is null as well, which is why the result is tested before it.
  T* made = nullptr;
  const LUMResult result =
      Procedure(root, profile).Needs(out).Does([&] { made = work().Release(); }, [&] { *out = nullptr; });
  if (result != 0) return result;
  if (!made) return refusal;
  *out = made;
  return 0;
}

}  // namespace

LUMResult MakeBufferProfile(LUMGlobals* root, LUMProfile** profile, const void* bytes, uint32_t size) {
  // Answered before the procedure starts, so *profile is not written. Null pointers are passed on
  // for the procedure to judge.
  if (profile && bytes && size < kHeaderSize) return "bPro"_code;
  return Procedure(root).Needs(bytes).Makes(
      profile, [&] { return ProfileFromBuffer(*root, ProfileBytes(bytes, size)); });
}

LUMResult MakeRAMProfile(LUMGlobals* root, LUMProfile** profile, const void* bytes) {
  // The caller gives no length, so the header's size field alone decides how much is read. With
  // this maximum the upper limit in ProfileBytes cannot fail.
  return MakeBufferProfile(root, profile, bytes, UINT32_MAX);
}

LUMResult MakeROMProfile(LUMGlobals* root, LUMProfile** profile, const void* bytes) {
  return Procedure(root).Makes(profile, [&] {
    Require(bytes, "parm"_code);
    // Makes a borrowed profile: it reads the caller's memory in place, and is shared only with
    // requests for the same address.
    return ProfileFromReadOnlyMemory(*root, ProfileBytes(bytes));
  });
}

LUMResult ReferenceProfile(LUMGlobals* root, LUMProfile* profile) { return ReferenceObject(root, profile); }

LUMResult UnReferenceProfile(LUMGlobals* root, LUMProfile* profile) {
  return UnReferenceObject(root, profile);
}

LUMResult ProfileSize(LUMGlobals* root, LUMProfile* profile, uint32_t* size) {
  return Procedure(root, profile).Yields(size, 0, [&] { return profile->Size(); });
}

LUMResult ProfileData(LUMGlobals* root, LUMProfile* profile, void* bytes) {
  return Procedure(root, profile).Does([&] {
    Require(bytes, "parm"_code);
    // No capacity is passed in, so the buffer must have room for the whole of Size().
    profile->ReadData(0, {static_cast<uint8_t*>(bytes), profile->Size()});
  });
}

LUMResult ProfileCopyData(LUMGlobals* root, LUMProfile* profile, uint32_t offset, uint32_t size,
                          void* bytes) {
  return Procedure(root, profile).Does([&] {
    // A size of 0 is a bad parameter here and does not reach ReadData, which would call it a bad
    // profile. A range that passes the end is left to ReadData.
    Require(bytes && size != 0, "parm"_code);
    profile->ReadData(offset, {static_cast<uint8_t*>(bytes), size});
  });
}

LUMResult ProfileHeader(LUMGlobals* root, LUMProfile* profile, LUMProfileHeader* header) {
  return Procedure(root, profile).Yields(header, {}, [&] { return profile->Header(); });
}

LUMResult ProfileTagInfo(LUMGlobals* root, LUMProfile* profile, uint32_t signature, uint32_t* offset,
                         uint32_t* size) {
  // Serves both the answer and the fallback. An absent tag is no error and stores zeros; offset 0
  // cannot be a real tag, since Parse demands that tags start after the table.
  const auto store = [&](const TagDirectoryEntry* tag) {
    if (offset) *offset = tag ? tag->offset : 0;
    if (size) *size = tag ? tag->size : 0;
  };
  return Procedure(root, profile)
      .Does(
          [&] {
            // Either pointer may be null, but a call with both null asks for nothing.
            Require(offset || size, "parm"_code);
            store(profile->FindTag(signature));
          },
          [&] { store(nullptr); });
}

LUMResult ProfileColorSpace(LUMGlobals* root, LUMProfile* profile, uint32_t* space) {
  return Procedure(root, profile).Yields(space, 0, [&] { return profile->ColorSpace(); });
}

LUMResult ProfileIntent(LUMGlobals* root, LUMProfile* profile, uint32_t* intent) {
  // The fallback is not 0, because 0 is itself an ICC intent, perceptual.
  return Procedure(root, profile).Yields(intent, kLUMRelativeColorimetric, [&] {
    return profile->Header().intent;
  });
}

LUMResult ProfileInputCapable(LUMGlobals* root, LUMProfile* profile, uint32_t* answer) {
  return Procedure(root, profile).Yields(answer, 0, [&] { return profile->IsInputCapable(); });
}

LUMResult ProfileOutputCapable(LUMGlobals* root, LUMProfile* profile, uint32_t* answer) {
  return Procedure(root, profile).Yields(answer, 0, [&] { return profile->IsOutputCapable(); });
}

LUMResult ProfileOverRange(LUMGlobals* root, LUMProfile* profile, uint32_t* code) {
  // The over-range code is the answer and goes to *code; a white that is too bright does not make
  // the call itself fail.
  return Procedure(root, profile).Yields(code, 0, [&] { return profile->WhiteOverRangeCode(); });
}

LUMResult ProfileDescription(LUMGlobals* root, LUMProfile* profile, LUMString** description) {
  return Procedure(root, profile).Makes(description, [&] { return profile->Description(); });
}

LUMResult ProfileCopyright(LUMGlobals* root, LUMProfile* profile, LUMString** copyright) {
  return Procedure(root, profile).Makes(copyright, [&] { return profile->Copyright(); });
}

LUMResult ProfileFileName(LUMGlobals* root, LUMProfile* profile, LUMString** path) {
  // Profiles without a file, such as those in memory, have no name and end in this refusal.
  return MakesOrRefuses(root, profile, path, "fnf "_code, [&] {
    const auto name = profile->GetFileName();
    return name ? LUMString::Create(*root, name) : nullptr;
  });
}

LUMResult ProfileID(LUMGlobals* root, LUMProfile* profile, uint8_t* id) {
  // Copies the whole identifier, 16 bytes for an MD5. The fallback stores zeros, which HasStoredID
  // also takes to mean no ID.
  const auto store = [id](const ProfileIdentifier& value) { std::ranges::copy(value, id); };
  return Procedure(root, profile).Needs(id).Does([&] { store(profile->GetID()); }, [&] { store({}); });
}

LUMResult ProfileColorants(LUMGlobals* root, LUMProfile* profile, LUMColorantList* list) {
  // No fallback is given, so nothing here clears the list after a failure.
  return Procedure(root, profile).Needs(list).Does([&] { profile->Colorants(*list); });
}

LUMResult ProfilesEqual(LUMGlobals* root, LUMProfile* a, LUMProfile* b, uint32_t* answer) {
  return Procedure(root, a, b).Yields(answer, 0, [&] { return a->ContentEquals(*b); });
}

LUMResult SetProfileIntent(LUMGlobals* root, LUMProfile** edited, LUMProfile* profile, uint32_t intent) {
  // When the intent is already the one asked for, the answer is the same profile and not a copy.
  return Procedure(root, profile).Makes(edited, [&] { return profile->WithIntent(intent); });
}

LUMResult SetProfileHeader(LUMGlobals* root, LUMProfile** edited, LUMProfile* profile,
                           const LUMProfileHeader* header) {
  return MakesOrRefuses(root, profile, edited, "parm"_code, [&] {
    Require(header, "parm"_code);
    // A header that alters the layout is refused and leaves *edited alone, whereas a null header
    // fails inside the work, where the fallback sets *edited to null. Both answer "parm".
    return KeepsLayout(*header, profile->Header()) ? profile->WithHeader(*header) : nullptr;
  });
}

LUMResult SetProfileTag(LUMGlobals* root, LUMProfile** edited, LUMProfile* profile, uint32_t signature,
                        uint32_t size, const void* bytes) {
  return Procedure(root, profile).Makes(edited, [&] {
    // Null is accepted only together with size 0, which removes the tag.
    Require(bytes || size == 0, "parm"_code);
    return profile->WithTag(signature, {static_cast<const uint8_t*>(bytes), size});
  });
}

}  // namespace lum
