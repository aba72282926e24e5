/* The two suites that the library registers, as X(method, type) in the order of registration. A host looks
   each procedure up by the interface's name, the method's and the type's. */
#ifndef LUM_SUITES_H
#define LUM_SUITES_H

/* clang-format off */

#define LUM_INTERFACE "LUMInterface2"
/* Expanding the list applies X to one method at a time with nothing between the entries, so X has
   to bring its own comma or semicolon. X can turn either argument into a string with #, or use the
   second as a type; LUM_MakeStringProc2 must then be declared already, because this header
   includes nothing. Copy both names exactly, as the type is part of the lookup and its ending
   varies: RegisterApplication goes with a type in Proc, MakeCDMP with one in Proc2. A // comment
   between entries would swallow the rest, since the backslashes join the lines first. */
#define LUM_METHODS(X, PENDING) \
  X(DefaultCallbacks, LUM_DefaultCallbacksProc2) \
  X(Initialize, LUM_InitializeProc2) \
  X(Terminate, LUM_TerminateProc2) \
  X(GetOption, LUM_GetOptionProc2) \
  X(SetOption, LUM_SetOptionProc2) \
  X(PurgeCaches, LUM_PurgeCachesProc2) \
  X(BuildDatabase, LUM_BuildDatabaseProc2) \
  X(MakeProfileList, LUM_MakeProfileListProc2) \
  X(ReferenceProfileList, LUM_ReferenceProfileListProc2) \
  X(UnReferenceProfileList, LUM_UnReferenceProfileListProc2) \
  X(ProfileListCount, LUM_ProfileListCountProc2) \
  X(ProfileListItemDescription, LUM_ProfileListItemDescriptionProc2) \
  X(ProfileListItemCode, LUM_ProfileListItemCodeProc2) \
  X(ProfileFromDescription, LUM_ProfileFromDescriptionProc2) \
  X(ProfileFromCode, LUM_ProfileFromCodeProc2) \
  X(OutputToInputCode, LUM_OutputToInputCodeProc2) \
  X(EngineCount, LUM_EngineCountProc2) \
  X(EngineInfo, LUM_EngineInfoProc2) \
  X(SetEngine, LUM_SetEngineProc2) \
  X(ProfilesMatch, LUM_ProfilesMatchProc2) \
  X(QueryProfile, LUM_QueryProfileProc2) \
  X(MonitorProfile, LUM_MonitorProfileProc2) \
  X(MainMonitorProfile, LUM_MainMonitorProfileProc2) \
  X(MakeBufferProfile, LUM_MakeBufferProfileProc2) \
  X(MakeRAMProfile, LUM_MakeRAMProfileProc2) \
  X(MakeROMProfile, LUM_MakeROMProfileProc2) \
  X(ReferenceProfile, LUM_ReferenceProfileProc2) \
  X(UnReferenceProfile, LUM_UnReferenceProfileProc2) \
  X(ProfileSize, LUM_ProfileSizeProc2) \
  X(ProfileData, LUM_ProfileDataProc2) \
  X(ProfileInputCapable, LUM_ProfileInputCapableProc2) \
  X(ProfileOutputCapable, LUM_ProfileOutputCapableProc2) \
  X(ProfileColorSpace, LUM_ProfileColorSpaceProc2) \
  X(ProfileIntent, LUM_ProfileIntentProc2) \
  X(SetProfileIntent, LUM_SetProfileIntentProc2) \
  X(ProfileDescription, LUM_ProfileDescriptionProc2) \
  X(ProfilesEqual, LUM_ProfilesEqualProc2) \
  X(ProfileFileName, LUM_ProfileFileNameProc2) \
  X(ProfileCopyright, LUM_ProfileCopyrightProc2) \
  X(ProfileHeader, LUM_ProfileHeaderProc2) \
  X(ProfileTagInfo, LUM_ProfileTagInfoProc2) \
  X(ProfileCopyData, LUM_ProfileCopyDataProc2) \
  X(SetProfileTag, LUM_SetProfileTagProc2) \
  X(MakeString, LUM_MakeStringProc2) \
  X(ReferenceString, LUM_ReferenceStringProc2) \
  X(UnReferenceString, LUM_UnReferenceStringProc2) \
  X(StringASCII, LUM_StringASCIIProc2) \
  X(StringUnicode, LUM_StringUnicodeProc2) \
  X(MakeColorTransform, LUM_MakeColorTransformProc2) \
  X(MakeGamutTest, LUM_MakeGamutTestProc2) \
  X(ReferenceTransform, LUM_ReferenceTransformProc2) \
  X(UnReferenceTransform, LUM_UnReferenceTransformProc2) \
  X(LoadTransform, LUM_LoadTransformProc2) \
  X(UnloadTransform, LUM_UnloadTransformProc2) \
  X(TransformColorSpaces, LUM_TransformColorSpacesProc2) \
  X(TransformComponents, LUM_TransformComponentsProc2) \
  X(ApplyTransform, LUM_ApplyTransformProc2) \
  X(ApplyGeneral, LUM_ApplyGeneralProc2) \
  X(ConcatTransforms, LUM_ConcatTransformsProc2) \
  X(MergeTransforms, LUM_MergeTransformsProc2) \
  X(OptimizeTransform, LUM_OptimizeTransformProc2) \
  X(MakeCompressXYZ, LUM_MakeCompressXYZProc2) \
  X(MakeExtractChannel, LUM_MakeExtractChannelProc2) \
  X(MakeSubsetChannels, LUM_MakeSubsetChannelsProc2) \
  X(MakeSpotMixerXYZ, LUM_MakeSpotMixerXYZProc2) \
  X(MakeAlphaMixerXYZ, LUM_MakeAlphaMixerXYZProc2) \
  X(MakeCheckerMixerXYZ, LUM_MakeCheckerMixerXYZProc2) \
  X(MakeNOPTransform, LUM_MakeNOPTransformProc2) \
  X(MakeTableTransform, LUM_MakeTableTransformProc2) \
  X(MakeHDRTransform, LUM_MakeHDRTransformProc2) \
  X(MakeCalRGB, LUM_MakeCalRGBProc2) \
  X(ExtractCalRGB, LUM_ExtractCalRGBProc2) \
  X(MakeSimpleRGB, LUM_MakeSimpleRGBProc2) \
  X(ExtractSimpleRGB, LUM_ExtractSimpleRGBProc2) \
  X(MakeCalGray, LUM_MakeCalGrayProc2) \
  X(ExtractCalGray, LUM_ExtractCalGrayProc2) \
  X(MakeCalBlack, LUM_MakeCalBlackProc2) \
  X(ExtractCalBlack, LUM_ExtractCalBlackProc2) \
  X(MakeCalLab, LUM_MakeCalLabProc2) \
  X(ExtractCalLab, LUM_ExtractCalLabProc2) \
  X(MakeCalCMYK, LUM_MakeCalCMYKProc2) \
  X(MakeCallbackCMYK, LUM_MakeCallbackCMYKProc2) \
  X(MakeCalCSA, LUM_MakeCalCSAProc2) \
  X(ExtractCSA, LUM_ExtractCSAProc2) \
  X(ExtractCRD, LUM_ExtractCRDProc2) \
  X(MakeSettings, LUM_MakeSettingsProc2) \
  X(ReferenceSettings, LUM_ReferenceSettingsProc2) \
  X(UnReferenceSettings, LUM_UnReferenceSettingsProc2) \
  X(GetSettingsProfile, LUM_GetSettingsProfileProc2) \
  X(SetSettingsProfile, LUM_SetSettingsProfileProc2) \
  X(GetSettingsString, LUM_GetSettingsStringProc2) \
  X(SetSettingsString, LUM_SetSettingsStringProc2) \
  X(GetSettingsUnsigned32, LUM_GetSettingsUnsigned32Proc2) \
  X(SetSettingsUnsigned32, LUM_SetSettingsUnsigned32Proc2) \
  X(LoadSettings, LUM_LoadSettingsProc2) \
  X(SaveSettings, LUM_SaveSettingsProc2) \
  X(MakePresetList, LUM_MakePresetListProc2) \
  X(ReferencePresetList, LUM_ReferencePresetListProc2) \
  X(UnReferencePresetList, LUM_UnReferencePresetListProc2) \
  X(PresetListCount, LUM_PresetListCountProc2) \
  X(PresetListItemFile, LUM_PresetListItemFileProc2) \
  X(PresetFileToName, LUM_PresetFileToNameProc2) \
  X(PresetDirectory, LUM_PresetDirectoryProc2) \
  X(GetLUMGlobals, LUM_GetLUMGlobalsProc2) \
  X(MakeNullWhiteXYZ, LUM_MakeNullWhiteXYZProc2) \
  X(MakeTintMixerXYZ, LUM_MakeTintMixerXYZProc2) \
  X(ProfilesEquivalent, LUM_ProfilesEquivalentProc2) \
  X(SetProfileHeader, LUM_SetProfileHeaderProc2) \
  X(StringLocalized, LUM_StringLocalizedProc2) \
  X(FindDirectory, LUM_FindDirectoryProc2) \
  X(QueryTransform, LUM_QueryTransformProc2) \
  X(ProfileID, LUM_ProfileIDProc2) \
  X(ProfileFromID, LUM_ProfileFromIDProc2) \
  X(RestrictJPEG2000, LUM_RestrictJPEG2000Proc2) \
  X(RestrictV2Profile, LUM_RestrictV2ProfileProc2) \
  X(ProfileFromJPXLabParams, LUM_ProfileFromJPXLabParamsProc2) \
  X(MakeDPX, LUM_MakeDPXProc2) \
  X(ProfileColorants, LUM_ProfileColorantsProc2) \
  X(RegisterApplication, LUM_RegisterApplicationProc) \
  X(UnRegisterApplication, LUM_UnRegisterApplicationProc) \
  X(GetCentralConfigState, LUM_GetCentralConfigStateProc) \
  X(SetColorWorkflow, LUM_SetColorWorkflowProc) \
  X(GetColorWorkflow, LUM_GetColorWorkflowProc) \
  X(ApplicationCount, LUM_ApplicationCountProc) \
  X(GetApplications, LUM_GetApplicationsProc) \
  X(MakeCDMP, LUM_MakeCDMPProc2) \
  X(ProfileOverRange, LUM_ProfileOverRangeProc2) \
  X(MakeLinearRGB, LUM_MakeLinearRGBProc2) \
  X(MakePrinterProfileList, LUM_MakePrinterProfileListProc) \
  X(ProfileFromJPXJabParams, LUM_ProfileFromJPXJabParamsProc2) \
  X(MakeCineon, LUM_MakeCineonProc2)

/* A string literal, so the compiler can join it to the strings that X makes with #. The entries
   below do not carry the interface's name: whoever expands LUM_CONVERTER_METHODS has to pair it
   with this one, and LUM_METHODS with LUM_INTERFACE, or a host that asks for Convert here will not
   find it. Because the interface is part of the lookup, both suites could have a method of the
   same name without a clash. A changed spelling still compiles, but hosts that were built with the
   old one no longer find the suite. */
#define LUM_CONVERTER_INTERFACE "LUMBitDepthConverterInterface"
/* Has the shape of LUM_METHODS, so one X can serve both suites. A type cannot be pasted together
   from its method: NewColorSpaceConverter goes with LUMNewBitDepthConverterColorSpaceProc, where
   the words stand in another order and no underscore follows LUM. For the last entry, an X that
   makes strings yields "Convert" and "LUMBitDepthConverterConvertProc". An entry added at the end
   needs a backslash on the line before it and none on its own, or the macro runs on into the next
   line. */
#define LUM_CONVERTER_METHODS(X, PENDING) \
  X(NewColorSpaceConverter, LUMNewBitDepthConverterColorSpaceProc) \
  X(NewProfileConverter, LUMNewBitDepthConverterProfileProc) \
  X(Convert, LUMBitDepthConverterConvertProc)

/* clang-format on */

#endif
