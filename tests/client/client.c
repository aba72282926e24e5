/* A host in plain C that has only the public headers and the stand-in broker, and loads the library by the
   path it is given. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lum/host.h"

#define CHECK(condition) Check(condition, #condition, __LINE__)

/* Exits at the first failure, so later steps can rely on the earlier checks. */
static void Check(int holds, const char* condition, int line) {
  if (holds) return;
  fprintf(stderr, "line %d: %s\n", line, condition);
  exit(EXIT_FAILURE);
}

static struct {
  uint32_t (*GetVersion)(void);
  uint32_t (*HasFeature)(uint32_t);
  uint32_t (*Initialize)(KORGetProcAddressProc, LUMGlobals**);
  uint32_t (*InitDelayed)(KORGetProcAddressProc);
  void (*Terminate)(void);
} exports;

static LUMSuites lum;

static void Find(void* library, const char* name, void* function) {
  void* address = dlsym(library, name);
  CHECK(address != NULL);
  /* Copies the bytes because ISO C defines no conversion from an object pointer to a function
     pointer. The target must be a function pointer of the same size. */
  memcpy(function, &address, sizeof address);
}

/* Leaves an option changed and a string referenced, for the root's teardown. */
static void UseAFreshRoot(void) {
  LUMString* string = NULL;
  char text[8];
  uint32_t value = 1;

  /* The 0 also shows that nothing carries over from an earlier root, which left this option at 1.
     Setting 5 reads back as 1. */
  CHECK(lum.GetOption(kLUMOptionDither, &value) == kLUMSuccess && value == 0);
  CHECK(lum.SetOption(kLUMOptionDither, 5) == kLUMSuccess);
  CHECK(lum.GetOption(kLUMOptionDither, &value) == kLUMSuccess && value == 1);
  CHECK(lum.SetOption(kLUMOptionOptimizationLevel, 50) == kLUMBadArgument);
  CHECK(lum.MakeString(&string, "colour", NULL) == kLUMSuccess);
  CHECK(lum.StringASCII(string, text, NULL, sizeof text) == kLUMSuccess && strcmp(text, "colour") == 0);
}

/* The other tests link hooks of their own; these are the library's. */
static void FindNoFolder(void) {
  /* Holds text beforehand, so an empty path shows that the failed call cleared it. */
  char path[kLUMPathSize] = "stale";

  CHECK(lum.FindDirectory(path, kLUMUserVendorFolder, 1) == kLUMNotFound && path[0] == 0);
  CHECK(lum.FindDirectory(path, kLUMSharedProfilesFolder, 1) == kLUMNotFound);
  CHECK(lum.FindDirectory(path, kLUMSharedSystemProfilesFolder, 1) == kLUMNotFound);
}

static void StartAtOnce(void) {
  LUMGlobals* cell = NULL;
  LUMGlobals* root = NULL;

  CHECK(exports.Initialize(LUMHostGetProcAddress, &cell) == 1);
  /* Pins the table at 134 entries of function pointer size, so an added or removed entry fails
     here. */
  CHECK(LUMHostBindSuites(&lum) && sizeof lum == 134 * sizeof(KORProc));
  CHECK(lum.GetLUMGlobals(&root) == kLUMSuccess && root == cell);
  UseAFreshRoot();
  FindNoFolder();
  /* Something must be alive before the teardown, or the zero after it would prove nothing. */
  CHECK(LUMHostLiveObjects() != 0);
  exports.Terminate();
  CHECK(LUMHostLiveObjects() == 0);
}

/* The delayed start binds the suites but makes no root, so calls that need one fail until
   Initialize. A root can be ended once, and a new one made after it, with or without callbacks. */
static void StartInSteps(void) {
  LUMCallbacks callbacks;
  LUMGlobals* root = NULL;

  CHECK(exports.InitDelayed(LUMHostGetProcAddress) == 1);
  CHECK(LUMHostBindSuites(&lum));
  CHECK(lum.GetLUMGlobals(&root) == kLUMGeneralFailure);
  CHECK(lum.SetOption(kLUMOptionDither, 1) == kLUMBadArgument);
  /* Answers as not implemented even while there is no root. */
  CHECK(lum.MakeCineon() == kLUMNotImplemented);

  CHECK(lum.DefaultCallbacks(&callbacks, 2) == kLUMSuccess);
  CHECK(lum.Initialize(&callbacks) == kLUMSuccess);
  UseAFreshRoot();
  CHECK(lum.Terminate() == kLUMSuccess);
  CHECK(lum.Terminate() == kLUMBadArgument);
  CHECK(lum.Initialize(NULL) == kLUMSuccess);
  UseAFreshRoot();
  /* Ends the second root through the export, where the first was ended through the suite. */
  exports.Terminate();
  CHECK(LUMHostLiveObjects() == 0);
}

int main(int count, char** arguments) {
  CHECK(count == 2);
  /* Resolves the library's undefined functions now, so a missing one fails here and not at its
     first call. */
  void* library = dlopen(arguments[1], RTLD_NOW);
  if (!library) Check(0, dlerror(), __LINE__);
  Find(library, "LUMGetVersion", &exports.GetVersion);
  Find(library, "LUMHasFeature", &exports.HasFeature);
  Find(library, "LUMInitialize", &exports.Initialize);
  Find(library, "LUMInitDelayed", &exports.InitDelayed);
  Find(library, "LUMTerminate", &exports.Terminate);

  CHECK(exports.GetVersion() == 134454);
  CHECK(exports.HasFeature(LUM_CODE('x', 'f', 'r', 'm')) == 1);
  CHECK(exports.HasFeature(LUM_CODE('X', 'F', 'R', 'M')) == 0);
  StartAtOnce();
  StartInSteps();
  /* Repeats the first start to show that it still works after both kinds of teardown. */
  StartAtOnce();
  /* Zero on success, so a failed unload becomes a failing exit status. */
  return dlclose(library);
}
