/*
 * Declares the procedures by which a host works with the catalogue: finding profiles, listing
 * them, keeping settings, listing presets and sharing a colour workflow between applications. Each
 * takes the library's globals first and returns a result code, so whatever it finds or makes goes
 * out through a pointer. Lists and settings are objects that the host makes, may reference again
 * and has to unreference.
 */
#pragma once

#include "lum/lum.h"

namespace lum {

LUMResult FindDirectory(LUMGlobals* root, char* path, uint32_t selector, uint32_t create);

LUMResult BuildDatabase(LUMGlobals* root, LUMProgressProc progress, void* refcon);
// "misP" when the catalogue has no profile of that description.
LUMResult ProfileFromDescription(LUMGlobals* root, LUMProfile** profile, LUMString* description);
// The ID is read as raw bytes, as many as a ProfileIdentifier has. A null or zero ID is "parm", an
// unknown one "misP".
LUMResult ProfileFromID(LUMGlobals* root, LUMProfile** profile, const uint8_t* id);
LUMResult ProfileFromCode(LUMGlobals* root, LUMProfile** profile, uint32_t code);
LUMResult OutputToInputCode(LUMGlobals* root, uint32_t* code);

LUMResult MakeProfileList(LUMGlobals* root, LUMProfileList** list, uint32_t kind);
// The list is empty and the default index is -1; the printer argument is not looked at.
LUMResult MakePrinterProfileList(LUMGlobals* root, LUMProfileList** list, int32_t* defaultIndex,
                                 const void* printer);
LUMResult ReferenceProfileList(LUMGlobals* root, LUMProfileList* list);
LUMResult UnReferenceProfileList(LUMGlobals* root, LUMProfileList* list);
LUMResult ProfileListCount(LUMGlobals* root, LUMProfileList* list, uint32_t* count);
LUMResult ProfileListItemDescription(LUMGlobals* root, LUMProfileList* list, uint32_t index,
                                     LUMString** description);
// Gives 0 for a profile that comes from a file, so 0 alone does not mean failure.
LUMResult ProfileListItemCode(LUMGlobals* root, LUMProfileList* list, uint32_t index, uint32_t* code);

// Takes only the two kinds that a file can have, "OvCs" and "OvPs"; the other two kinds of preset
// list are "parm" here.
LUMResult MakeSettings(LUMGlobals* root, LUMSettings** settings, uint32_t kind);
LUMResult ReferenceSettings(LUMGlobals* root, LUMSettings* settings);
LUMResult UnReferenceSettings(LUMGlobals* root, LUMSettings* settings);
// The three setters replace whatever the key held, even a value of another type.
LUMResult SetSettingsUnsigned32(LUMGlobals* root, LUMSettings* settings, uint32_t key, uint32_t value);
LUMResult SetSettingsString(LUMGlobals* root, LUMSettings* settings, uint32_t key, LUMString* string);
LUMResult SetSettingsProfile(LUMGlobals* root, LUMSettings* settings, uint32_t key, LUMProfile* profile);
LUMResult GetSettingsUnsigned32(LUMGlobals* root, LUMSettings* settings, uint32_t key, uint32_t* value);
LUMResult GetSettingsString(LUMGlobals* root, LUMSettings* settings, uint32_t key, LUMString** string);
// A key that holds a string or a number also works: it is looked up as a description or a code.
LUMResult GetSettingsProfile(LUMGlobals* root, LUMSettings* settings, uint32_t key, LUMProfile** profile);
// Adds to the settings: a key that the file lacks keeps its value.
LUMResult LoadSettings(LUMGlobals* root, LUMSettings* settings, const char* path);
LUMResult SaveSettings(LUMGlobals* root, LUMSettings* settings, const char* path);

LUMResult MakePresetList(LUMGlobals* root, LUMPresetList** list, uint32_t kind);
LUMResult ReferencePresetList(LUMGlobals* root, LUMPresetList* list);
LUMResult UnReferencePresetList(LUMGlobals* root, LUMPresetList* list);
LUMResult PresetListCount(LUMGlobals* root, LUMPresetList* list, uint32_t* count);
// The index counts from 0 and has to be below the count, else "parm".
LUMResult PresetListItemFile(LUMGlobals* root, LUMPresetList* list, uint32_t index, char* path);
LUMResult PresetFileToName(LUMGlobals* root, const char* path, LUMString** name);
LUMResult PresetDirectory(LUMGlobals* root, char* path, uint32_t kind);

LUMResult RegisterApplication(LUMGlobals* root, LUMApplication** application, const char* name,
                              uint32_t leads);
LUMResult UnRegisterApplication(LUMGlobals* root, LUMApplication* application);
LUMResult SetColorWorkflow(LUMGlobals* root, LUMApplication* application, const char* settingsPath,
                           uint32_t value1, uint32_t value2);
LUMResult GetColorWorkflow(LUMGlobals* root, LUMApplication* application, char* settingsPath,
                           uint32_t* value1, uint32_t* value2, uint32_t* changed);
LUMResult GetCentralConfigState(LUMGlobals* root, LUMApplication* application, uint32_t* synchronized);
LUMResult ApplicationCount(LUMGlobals* root, LUMApplication* application, uint32_t* count);
LUMResult GetApplications(LUMGlobals* root, LUMApplication* application, LUMApplicationList* list);

}  // namespace lum
