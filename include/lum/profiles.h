/* Opening, inspecting and editing ICC profiles. A profile never changes: an edit answers another one.
   On failure a result is 0 or null unless said otherwise; answers of yes or no are 1 or 0. */
#ifndef LUM_PROFILES_H
#define LUM_PROFILES_H

#include "lum/base.h"

/* The profiles that the library carries, for ProfileFromCode. */
enum {
  kLUMGrayGamma18Profile = LUM_CODE('G', 'G', '1', '8'),
  kLUMGrayGamma22Profile = LUM_CODE('G', 'G', '2', '2'),
  kLUMDotGain10Profile = LUM_CODE('D', 'G', '1', '0'),
  kLUMDotGain15Profile = LUM_CODE('D', 'G', '1', '5'),
  kLUMDotGain20Profile = LUM_CODE('D', 'G', '2', '0'),
  kLUMDotGain25Profile = LUM_CODE('D', 'G', '2', '5'),
  kLUMDotGain30Profile = LUM_CODE('D', 'G', '3', '0'),
  kLUMSGrayProfile = LUM_CODE('s', 'G', 'r', 'a'), /* gray with the curve of sRGB */
  kLUMSRGBProfile = LUM_CODE('s', 'R', 'G', 'B'),
  kLUMOrvelRGBProfile = LUM_CODE('O', 'V', '9', '8'),
  kLUMColorMatchRGBProfile = LUM_CODE('c', 'm', 'a', 't'),
  kLUMAppleRGBProfile = LUM_CODE('a', 'R', 'G', 'B'),
  kLUMROMMProfile = LUM_CODE('r', 'R', 'G', 'B'),
  kLUMLinearROMMProfile = LUM_CODE('l', 'r', 'R', 'G'),
  kLUMESRGBProfile = LUM_CODE('e', 's', 'R', 'G'),        /* e-sRGB */
  kLUMScRGBProfile = LUM_CODE('s', 'c', 'F', '4'),        /* linear, from -4 to 4 */
  kLUMSYCCProfile = LUM_CODE('s', 'Y', 'C', '8'),         /* 8-bit; input only */
  kLUMESYCCProfile = LUM_CODE('e', 's', 'Y', '8'),        /* e-sYCC, 8-bit; input only */
  kLUMProtanopiaProfile = LUM_CODE('c', 'b', 'p', 'r'),   /* RGB as a dichromat sees it */
  kLUMDeuteranopiaProfile = LUM_CODE('c', 'b', 'd', 'e'), /* the same */
  kLUMLabD50Profile = LUM_CODE('L', 'D', '5', '0'),
  kLUMFlatXYZProfile = LUM_CODE('f', 'X', 'Y', 'Z'), /* white is 1, 1, 1 */
  kLUMPCSXYZProfile = LUM_CODE('p', 'X', 'Y', 'Z')   /* white is D50 */
};

/* The video profiles that ProfileFromCode builds, by standard and by the codes of black and white. */
enum {
  kLUMPALFullRangeProfile = LUM_CODE('r', '6', 'p', 'f'),
  kLUMPAL16To235Profile = LUM_CODE('r', '6', 'p', 's'),
  kLUMPAL64To940Profile = LUM_CODE('r', '6', 'p', 'S'),
  kLUMNTSCFullRangeProfile = LUM_CODE('r', '6', 'n', 'f'),
  kLUMNTSC16To235Profile = LUM_CODE('r', '6', 'n', 's'),
  kLUMNTSC64To940Profile = LUM_CODE('r', '6', 'n', 'S'),
  kLUMHDTVFullRangeProfile = LUM_CODE('r', '7', 'h', 'f'),
  kLUMHDTV16To235Profile = LUM_CODE('r', '7', 'h', 's'),
  kLUMHDTV64To940Profile = LUM_CODE('r', '7', 'h', 'S')
};

LUM_BEGIN_C

/* The 128 bytes of an ICC header, in the host's byte order. */
typedef struct LUMProfileHeader {
  uint32_t size; /* of the whole profile */
  uint32_t cmm;
  uint32_t version;      /* 0x02100000 is 2.1 */
  uint32_t profileClass; /* "scnr", "mntr", "prtr", "link", "spac", "abst" or "nmcl" */
  uint32_t colorSpace;
  uint32_t pcs;       /* "XYZ " or "Lab "; in a device link, the output space */
  uint16_t date[6];   /* year, month, day, hour, minute, second */
  uint32_t signature; /* "acsp" */
  uint32_t platform;
  uint32_t flags;
  uint32_t manufacturer;
  uint32_t model;
  uint32_t attributes[2];
  uint32_t intent;
  int32_t illuminant[3]; /* X, Y, Z; 65536 is 1.0 */
  uint32_t creator;
  uint8_t id[16];
  uint8_t reserved[28];
} LUMProfileHeader;

typedef struct LUMColorant {
  char name[32];  /* ends with a NUL */
  uint8_t lab[4]; /* a "plab" pixel: a filler, then L*, a* and b* */
} LUMColorant;

/* Only as many entries are written as the profile has channels. */
typedef struct LUMColorantList {
  uint32_t count;
  LUMColorant colorants[15];
} LUMColorantList;

/* Opens a copy of the bytes; "bPro" when they are malformed or fewer than their header says. Equal bytes give
   the same object, and above 8192 bytes an equal profile of the catalogue is handed out in its place. */
typedef LUMResult (*LUM_MakeBufferProfileProc2)(LUMProfile** profile, const void* bytes, uint32_t size);

/* The same for bytes that are trusted to be as many as their header says. */
typedef LUMResult (*LUM_MakeRAMProfileProc2)(LUMProfile** profile, const void* bytes);

/* Opens such bytes in place. They must outlive the profile and everything that is made from it. */
typedef LUMResult (*LUM_MakeROMProfileProc2)(LUMProfile** profile, const void* bytes);

typedef LUMResult (*LUM_ReferenceProfileProc2)(LUMProfile* profile);
typedef LUMResult (*LUM_UnReferenceProfileProc2)(LUMProfile* profile);

typedef LUMResult (*LUM_ProfileSizeProc2)(LUMProfile* profile, uint32_t* size);

/* Copies the whole profile as it is stored: ProfileSize bytes. */
typedef LUMResult (*LUM_ProfileDataProc2)(LUMProfile* profile, void* bytes);

/* Copies at least one byte. Beyond the end, a profile in memory answers "bPro" and a file gives zeros. */
typedef LUMResult (*LUM_ProfileCopyDataProc2)(LUMProfile* profile, uint32_t offset, uint32_t size,
                                              void* bytes);

typedef LUMResult (*LUM_ProfileHeaderProc2)(LUMProfile* profile, LUMProfileHeader* header);

/* Where a tag's bytes lie; both 0 when there is no such tag. One of the two pointers may be null. */
typedef LUMResult (*LUM_ProfileTagInfoProc2)(LUMProfile* profile, uint32_t signature, uint32_t* offset,
                                             uint32_t* size);

typedef LUMResult (*LUM_ProfileColorSpaceProc2)(LUMProfile* profile, uint32_t* space);

/* The header's rendering intent; 1 on failure. */
typedef LUMResult (*LUM_ProfileIntentProc2)(LUMProfile* profile, uint32_t* intent);

/* Whether the profile has the tags to be the source, or the destination, of a transform. */
typedef LUMResult (*LUM_ProfileInputCapableProc2)(LUMProfile* profile, uint32_t* answer);
typedef LUMResult (*LUM_ProfileOutputCapableProc2)(LUMProfile* profile, uint32_t* answer);

/* Sets `code` to "mwpy" when the media white lies above 1.0, and otherwise to 0. */
typedef LUMResult (*LUM_ProfileOverRangeProc2)(LUMProfile* profile, uint32_t* code);

/* "bPro" when there is none; "bDes" when it is empty or cannot be read. */
typedef LUMResult (*LUM_ProfileDescriptionProc2)(LUMProfile* profile, LUMString** description);

/* "bPro" when there is none or it cannot be read. */
typedef LUMResult (*LUM_ProfileCopyrightProc2)(LUMProfile* profile, LUMString** copyright);

/* The path of a profile that is read from a file; for any other "fnf ", and `path` is left as it was. */
typedef LUMResult (*LUM_ProfileFileNameProc2)(LUMProfile* profile, LUMString** path);

/* The MD5 profile ID: the stored one if the version is above 2 and there is one, else computed. */
typedef LUMResult (*LUM_ProfileIDProc2)(LUMProfile* profile, uint8_t id[16]);

/* The name and colour of each channel at full strength, from the colorant table or else measured. Without a
   table, a link or abstract profile is "bPro", and a space that has no colorants, such as Lab, "uSpc". */
typedef LUMResult (*LUM_ProfileColorantsProc2)(LUMProfile* profile, LUMColorantList* list);

/* Whether both have the same header and the same tags, wherever those lie. */
typedef LUMResult (*LUM_ProfilesEqualProc2)(LUMProfile* a, LUMProfile* b, uint32_t* answer);

/* The three edits answer the profile itself, with a new reference, when nothing would change. Those of the
   header and of a tag give the result a fresh ID, unless it is of version 2 and has none. */
typedef LUMResult (*LUM_SetProfileIntentProc2)(LUMProfile** edited, LUMProfile* profile, uint32_t intent);

/* The size, the signature and the reserved bytes must stay: else "parm", and `edited` is left as it was. */
typedef LUMResult (*LUM_SetProfileHeaderProc2)(LUMProfile** edited, LUMProfile* profile,
                                               const LUMProfileHeader* header);

/* Adds or replaces a tag, which becomes the last one; a size of 0 removes it. */
typedef LUMResult (*LUM_SetProfileTagProc2)(LUMProfile** edited, LUMProfile* profile, uint32_t signature,
                                            uint32_t size, const void* bytes);

LUM_END_C

#endif
