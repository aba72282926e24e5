/* Installed profiles, settings files, presets, and the colour workflow that applications share.

   Folders and the central workflow file are the platform's to name. Where it names none, as in the library as
   shipped, the catalogue holds the 17 built-in profiles, preset lists are empty and whatever needs such a
   folder or file answers "fnf ". A path has at most 255 characters, or the answer is "parm"; a buffer that
   receives one has kLUMPathSize bytes and is cleared on failure. */
#ifndef LUM_CATALOGUE_H
#define LUM_CATALOGUE_H

#include "lum/base.h"

/* Reference-counted objects. */
LUM_OPAQUE(LUMProfileList)
LUM_OPAQUE(LUMSettings)
LUM_OPAQUE(LUMPresetList)
LUM_OPAQUE(LUMApplication)

LUM_BEGIN_C

/* Folders */

/* Each is the current user's, or the one shared by all users. */
enum {
  kLUMUserVendorFolder = LUM_CODE('o', 'r', 'v', 'l'), /* the maker's top folder */
  kLUMSharedVendorFolder = LUM_CODE('g', 'O', 'r', 'v'),
  kLUMUserColorFolder = LUM_CODE('o', 'C', 'o', 'l'), /* "Color" in it */
  kLUMSharedColorFolder = LUM_CODE('g', 'O', 'C', ' '),
  kLUMUserProfilesFolder = LUM_CODE('o', 'P', 'r', 'o'), /* "Color/Profiles" */
  kLUMSharedProfilesFolder = LUM_CODE('g', 'O', 'P', ' '),
  kLUMUserSettingsFolder = LUM_CODE('c', 'S', 'e', 't'), /* "Color/Settings" */
  kLUMSharedSettingsFolder = LUM_CODE('g', 'C', 'S', ' '),
  kLUMUserProofingFolder = LUM_CODE('p', 'r', 'o', 'o'), /* "Color/Proofing" */
  kLUMSharedProofingFolder = LUM_CODE('g', 'P', 'S', ' '),
  kLUMUserSystemProfilesFolder = LUM_CODE('s', 'P', 'r', 'o'), /* the operating system's */
  kLUMSharedSystemProfilesFolder = LUM_CODE('g', 'S', 'P', ' ')
};

/* The folder's path, ending with "/". A missing folder is made if `create` is not 0; "fnf " when it is
   still missing. */
typedef LUMResult (*LUM_FindDirectoryProc2)(char* path, uint32_t selector, uint32_t create);

/* The catalogue */

/* The catalogue is made on first use and does not watch its folders: this makes it, or brings it up to date.
   `progress`, which may be null, hears of each file unless the cache file answers for all of them. A stop
   while the cache is being updated starts the count again, once. */
typedef LUMResult (*LUM_BuildDatabaseProc2)(LUMProgressProc progress, void* refcon);

/* The profile of that description, or "misP". A string without a Unicode text also matches by its ASCII. */
typedef LUMResult (*LUM_ProfileFromDescriptionProc2)(LUMProfile** profile, LUMString* description);

/* The profile with that 16-byte ID, or "misP"; "parm" for all zeros. */
typedef LUMResult (*LUM_ProfileFromIDProc2)(LUMProfile** profile, const uint8_t* id);

/* Codes beyond those of the built-in profiles. */
enum {
  kLUMMainMonitorProfile = LUM_CODE('m', 'R', 'G', 'B'),
  kLUMSystemRGBProfile = LUM_CODE('s', 'y', 's', 'R'),
  kLUMSystemCMYKProfile = LUM_CODE('s', 'y', 's', 'C'),
  kLUMSystemGrayProfile = LUM_CODE('s', 'y', 's', 'G'),
  kLUMSystemInputProfile = LUM_CODE('s', 'y', 's', 'I'),
  kLUMSystemOutputProfile = LUM_CODE('s', 'y', 's', 'O'),
  kLUMSystemProofProfile = LUM_CODE('s', 'y', 's', 'P'),
  /* The host's working spaces, which it must resolve itself: ProfileFromCode answers "parm". */
  kLUMWorkingRGBProfile = LUM_CODE('w', 'R', 'G', 'B'),
  kLUMWorkingCMYKProfile = LUM_CODE('w', 'C', 'M', 'Y'),
  kLUMWorkingGrayProfile = LUM_CODE('w', 'G', 'r', 'y')
};

/* A built-in profile or one of the above; "uPrC" when no profile answers the code. */
typedef LUMResult (*LUM_ProfileFromCodeProc2)(LUMProfile** profile, uint32_t code);

/* Leaves the code as it is: every code serves in both directions. */
typedef LUMResult (*LUM_OutputToInputCodeProc2)(uint32_t* code);

/* Profile lists */

/* An input profile converts from its colour space; an output profile converts both ways. A standard profile
   is a recommended one, and appears in no other list of its family. Profiles of the folder "MPProfiles" need
   the option "impp", except in the motion-picture lists. */
enum {
  kLUMListRGBStandard = LUM_CODE('r', 'S', 't', 'd'),
  kLUMListRGBStandardVideo = LUM_CODE('r', 'S', 't', 'i'), /* video or scene-referred */
  kLUMListRGBStandardStill = LUM_CODE('r', 'S', 't', 'o'), /* the rest */
  kLUMListRGBInput = LUM_CODE('r', 'I', 'n', 'p'),
  kLUMListRGBInputVideo = LUM_CODE('r', 'I', 'n', 'i'),
  kLUMListRGBInputStill = LUM_CODE('r', 'I', 'n', 'o'),
  kLUMListRGBOutput = LUM_CODE('r', 'O', 'u', 't'),
  kLUMListRGBOutputVideo = LUM_CODE('r', 'O', 'u', 'i'),
  kLUMListRGBOutputStill = LUM_CODE('r', 'O', 'u', 'o'),

  /* RGB profiles by motion-picture technology. */
  kLUMListFilmRecorderInput = LUM_CODE('m', 'f', 'r', 'i'),
  kLUMListFilmScannerInput = LUM_CODE('m', 'f', 's', 'i'),
  kLUMListFilmScannerOutput = LUM_CODE('m', 'f', 's', 'o'),
  kLUMListCinemaCameraInput = LUM_CODE('m', 'p', 'c', 'i'),
  kLUMListCinemaCameraOutput = LUM_CODE('m', 'p', 'c', 'o'),

  kLUMListGrayStandard = LUM_CODE('g', 'S', 't', 'd'),
  kLUMListGrayInput = LUM_CODE('g', 'I', 'n', 'p'),
  kLUMListGrayOutput = LUM_CODE('g', 'O', 'u', 't'),

  /* Gray profiles of the printer class. */
  kLUMListDotGainStandard = LUM_CODE('d', 'S', 't', 'd'),
  kLUMListDotGainOther = LUM_CODE('d', 'O', 't', 'h'),

  kLUMListCMYKStandardInput = LUM_CODE('c', 'S', 'I', 'n'),
  kLUMListCMYKInput = LUM_CODE('c', 'I', 'n', 'p'),
  kLUMListCMYKStandard = LUM_CODE('c', 'S', 't', 'd'),
  kLUMListCMYKOutput = LUM_CODE('c', 'O', 'u', 't'),

  kLUMListYCCInput = LUM_CODE('i', 'Y', 'C', 'C'),
  kLUMList2ColorOutput = LUM_CODE('2', 'O', 'u', 't'),
  kLUMList3ColorOutput = LUM_CODE('3', 'O', 'u', 't'),
  kLUMList4ColorOutput = LUM_CODE('4', 'O', 'u', 't'),
  kLUMList5ColorOutput = LUM_CODE('5', 'O', 'u', 't'),
  kLUMList6ColorOutput = LUM_CODE('6', 'O', 'u', 't'),
  kLUMList7ColorOutput = LUM_CODE('7', 'O', 'u', 't'),
  kLUMList8ColorOutput = LUM_CODE('8', 'O', 'u', 't'),

  kLUMListAbstract = LUM_CODE('a', 'b', 's', 't'),
  kLUMListRGBLinks = LUM_CODE('d', 'l', 'R', 'R'),
  kLUMListCMYKLinks = LUM_CODE('d', 'l', 'C', 'C')
};

/* A snapshot of the catalogue's profiles of one kind, sorted for a menu; "gen " for an unknown kind. */
typedef LUMResult (*LUM_MakeProfileListProc2)(LUMProfileList** list, uint32_t kind);

/* The library knows of no printers: the list is empty and the index -1. `printer` is not read. */
typedef LUMResult (*LUM_MakePrinterProfileListProc)(LUMProfileList** list, int32_t* defaultIndex,
                                                    const void* printer);

typedef LUMResult (*LUM_ReferenceProfileListProc2)(LUMProfileList* list);
typedef LUMResult (*LUM_UnReferenceProfileListProc2)(LUMProfileList* list);
typedef LUMResult (*LUM_ProfileListCountProc2)(LUMProfileList* list, uint32_t* count);

/* What ProfileFromDescription takes. */
typedef LUMResult (*LUM_ProfileListItemDescriptionProc2)(LUMProfileList* list, uint32_t index,
                                                         LUMString** description);

/* What ProfileFromCode takes; 0 for a profile file. */
typedef LUMResult (*LUM_ProfileListItemCodeProc2)(LUMProfileList* list, uint32_t index, uint32_t* code);

/* Settings: numbers, strings and profiles under four-character keys of the host's choosing */

enum {
  kLUMColorSettings = LUM_CODE('O', 'v', 'C', 's'), /* files named *.csf */
  kLUMProofSetup = LUM_CODE('O', 'v', 'P', 's'),    /* files named *.psf */
  /* For preset lists only: the two halves of the colour settings. */
  kLUMRecommendedColorSettings = LUM_CODE('O', 'v', 'C', 'R'),
  kLUMOtherColorSettings = LUM_CODE('O', 'v', 'C', 'O')
};

/* The key of the string under which a file appears as a preset. */
enum { kLUMSettingsName = LUM_CODE('n', 'a', 'm', 'e') };

typedef LUMResult (*LUM_MakeSettingsProc2)(LUMSettings** settings, uint32_t kind);
typedef LUMResult (*LUM_ReferenceSettingsProc2)(LUMSettings* settings);
typedef LUMResult (*LUM_UnReferenceSettingsProc2)(LUMSettings* settings);

/* Each replaces whatever the key held. A null string or profile is a value like any other. */
typedef LUMResult (*LUM_SetSettingsUnsigned32Proc2)(LUMSettings* settings, uint32_t key, uint32_t value);
typedef LUMResult (*LUM_SetSettingsStringProc2)(LUMSettings* settings, uint32_t key, LUMString* string);
typedef LUMResult (*LUM_SetSettingsProfileProc2)(LUMSettings* settings, uint32_t key, LUMProfile* profile);

/* "mKey" when the key is missing or holds another type. */
typedef LUMResult (*LUM_GetSettingsUnsigned32Proc2)(LUMSettings* settings, uint32_t key, uint32_t* value);
typedef LUMResult (*LUM_GetSettingsStringProc2)(LUMSettings* settings, uint32_t key, LUMString** string);

/* Also takes a string as ProfileFromDescription does and a number as ProfileFromCode does; 0 is null. */
typedef LUMResult (*LUM_GetSettingsProfileProc2)(LUMSettings* settings, uint32_t key, LUMProfile** profile);

/* Merges a file of the same kind into the settings; what was read before a failure stays. The keys "name",
   "desc" and "wNam", and those that begin with a space, are not saved again unless they are set anew. */
typedef LUMResult (*LUM_LoadSettingsProc2)(LUMSettings* settings, const char* path);

/* Writes "###Temp###" and a suffix of its own in the same folder, and renames it over the file, so a failure
   leaves any old file as it was and the file always holds one whole save, whoever else is saving it. */
typedef LUMResult (*LUM_SaveSettingsProc2)(LUMSettings* settings, const char* path);

/* Presets: the settings files in the colour folders */

/* A snapshot, without repeated names: the recommended files, then the user's, then the rest, each by name. */
typedef LUMResult (*LUM_MakePresetListProc2)(LUMPresetList** list, uint32_t kind);
typedef LUMResult (*LUM_ReferencePresetListProc2)(LUMPresetList* list);
typedef LUMResult (*LUM_UnReferencePresetListProc2)(LUMPresetList* list);
typedef LUMResult (*LUM_PresetListCountProc2)(LUMPresetList* list, uint32_t* count);
typedef LUMResult (*LUM_PresetListItemFileProc2)(LUMPresetList* list, uint32_t index, char* path);

/* The name stored in a settings file, or else the file's own without its extension. */
typedef LUMResult (*LUM_PresetFileToNameProc2)(const char* path, LUMString** name);

/* The user's folder for kLUMColorSettings or kLUMProofSetup, made if it is missing. */
typedef LUMResult (*LUM_PresetDirectoryProc2)(char* path, uint32_t kind);

/* The shared workflow. Applications record theirs in a central file; a damaged one is "iCfg". */

enum { kLUMApplicationNameSize = 64, kLUMMaxListedApplications = 16 };

typedef struct LUMApplicationInfo {
  char name[kLUMApplicationNameSize]; /* without a NUL when it fills the field */
  char settingsPath[kLUMPathSize];    /* empty for a workflow of the application's own */
} LUMApplicationInfo;

typedef struct LUMApplicationList {
  uint32_t count;
  LUMApplicationInfo applications[kLUMMaxListedApplications]; /* zero beyond the count */
} LUMApplicationList;

/* Makes a handle and writes nothing. An application whose `leads` is not 0 sets the workflow for all those
   that recorded theirs before it. */
typedef LUMResult (*LUM_RegisterApplicationProc)(LUMApplication** application, const char* name,
                                                 uint32_t leads);
typedef LUMResult (*LUM_UnRegisterApplicationProc)(LUMApplication* application);

/* Records the application's workflow: the settings file when both values are 0, and otherwise one of its own,
   for which the path may be null and which a leading application may not have. "io  " when the central file
   cannot be written. Programs that publish at once take turns, so none loses another's record. */
typedef LUMResult (*LUM_SetColorWorkflowProc)(LUMApplication* application, const char* settingsPath,
                                              uint32_t value1, uint32_t value2);

/* The workflow that the application should follow, and whether its settings are others or newer than those it
   last saw. "fnf " when there is none, or its settings file is missing. */
typedef LUMResult (*LUM_GetColorWorkflowProc)(LUMApplication* application, char* settingsPath,
                                              uint32_t* value1, uint32_t* value2, uint32_t* changed);

/* 1 when all applications follow one settings file, otherwise 0. */
typedef LUMResult (*LUM_GetCentralConfigStateProc)(LUMApplication* application, uint32_t* synchronized);

/* The recorded applications that are still installed and do not lead. */
typedef LUMResult (*LUM_ApplicationCountProc)(LUMApplication* application, uint32_t* count);

/* Those of the first 16 recorded applications that are still installed, newest first. */
typedef LUMResult (*LUM_GetApplicationsProc)(LUMApplication* application, LUMApplicationList* list);

LUM_END_C

#endif
