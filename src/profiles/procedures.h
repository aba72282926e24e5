/*
 * Declares the calls through which profiles are made, shared, queried and edited, with success or
 * failure as the returned code and answers written through pointers. A profile received from a
 * Make or Set call is held by reference and is given back with UnReferenceProfile. The Set calls
 * leave their input profile unchanged and answer through `edited`, which may be that same profile.
 */
#pragma once

#include "lum/lum.h"

namespace lum {

// `size` is an upper limit; the profile's own header gives its length.
LUMResult MakeBufferProfile(LUMGlobals* root, LUMProfile** profile, const void* bytes, uint32_t size);
LUMResult MakeRAMProfile(LUMGlobals* root, LUMProfile** profile, const void* bytes);
// `bytes` must outlive the profile.
LUMResult MakeROMProfile(LUMGlobals* root, LUMProfile** profile, const void* bytes);
LUMResult ReferenceProfile(LUMGlobals* root, LUMProfile* profile);
LUMResult UnReferenceProfile(LUMGlobals* root, LUMProfile* profile);

LUMResult ProfileSize(LUMGlobals* root, LUMProfile* profile, uint32_t* size);
// Ask ProfileSize first to learn how large the buffer must be.
LUMResult ProfileData(LUMGlobals* root, LUMProfile* profile, void* bytes);
LUMResult ProfileCopyData(LUMGlobals* root, LUMProfile* profile, uint32_t offset, uint32_t size, void* bytes);
LUMResult ProfileHeader(LUMGlobals* root, LUMProfile* profile, LUMProfileHeader* header);
// One of `offset` and `size` may be null.
LUMResult ProfileTagInfo(LUMGlobals* root, LUMProfile* profile, uint32_t signature, uint32_t* offset,
                         uint32_t* size);
LUMResult ProfileColorSpace(LUMGlobals* root, LUMProfile* profile, uint32_t* space);
LUMResult ProfileIntent(LUMGlobals* root, LUMProfile* profile, uint32_t* intent);
LUMResult ProfileInputCapable(LUMGlobals* root, LUMProfile* profile, uint32_t* answer);
LUMResult ProfileOutputCapable(LUMGlobals* root, LUMProfile* profile, uint32_t* answer);
LUMResult ProfileOverRange(LUMGlobals* root, LUMProfile* profile, uint32_t* code);
LUMResult ProfileDescription(LUMGlobals* root, LUMProfile* profile, LUMString** description);
LUMResult ProfileCopyright(LUMGlobals* root, LUMProfile* profile, LUMString** copyright);
// Answers "fnf " for a profile that has no file name.
LUMResult ProfileFileName(LUMGlobals* root, LUMProfile* profile, LUMString** path);
// `id` needs room for 16 bytes.
LUMResult ProfileID(LUMGlobals* root, LUMProfile* profile, uint8_t* id);
LUMResult ProfileColorants(LUMGlobals* root, LUMProfile* profile, LUMColorantList* list);
LUMResult ProfilesEqual(LUMGlobals* root, LUMProfile* a, LUMProfile* b, uint32_t* answer);

LUMResult SetProfileIntent(LUMGlobals* root, LUMProfile** edited, LUMProfile* profile, uint32_t intent);
LUMResult SetProfileHeader(LUMGlobals* root, LUMProfile** edited, LUMProfile* profile,
                           const LUMProfileHeader* header);
// A size of 0 removes the tag.
LUMResult SetProfileTag(LUMGlobals* root, LUMProfile** edited, LUMProfile* profile, uint32_t signature,
                        uint32_t size, const void* bytes);

}  // namespace lum
