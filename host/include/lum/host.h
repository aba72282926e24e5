/* A small interface broker with the four suites that LUM needs, for programs that have none of their own.
   Any thread may call it.

       LUMSuites lum;
       if (LUMInitialize(LUMHostGetProcAddress, NULL) && LUMHostBindSuites(&lum)) {
         lum.SetOption(kLUMOptionBlackPointCompensation, 1);
       }
       LUMTerminate(); */
#ifndef LUM_HOST_H
#define LUM_HOST_H

#include "lum/lum.h"

LUM_BEGIN_C

/* The look-up to start the library with. It finds the broker's procedures, the host's suites and whatever
   has been registered. */
KORProc LUMHostGetProcAddress(const char* interfaceName, const char* method, const char* procType);

/* Every procedure of the library's two suites, under its method's name. */
typedef struct LUMSuites {
#define LUM_MEMBER(method, Type) Type method;
  LUM_METHODS(LUM_MEMBER)
  LUM_CONVERTER_METHODS(LUM_MEMBER)
#undef LUM_MEMBER
} LUMSuites;

/* Looks them all up once the library has been started; 0 if one is missing. */
int LUMHostBindSuites(LUMSuites* suites);

/* The objects that the converter suite hands out. Texts live as long as their error; both releases accept
   null. */
const char* LUMHostErrorMessage(KORError* error);
const char* LUMHostErrorComponent(KORError* error);
uint32_t LUMHostErrorID(KORError* error);
void LUMHostReleaseError(KORError* error);
void LUMHostReleaseContainer(KORContainer* container);

/* How many blocks, atoms, errors and containers are alive: 0 once everything has been given back. */
uint32_t LUMHostLiveObjects(void);

LUM_END_C

#endif
