/* What the library needs of its host: an interface broker and four suites of procedures. A program that
   has no broker can use the one in lum/host.h. */
#ifndef LUM_BROKER_H
#define LUM_BROKER_H

#include "lum/base.h"

LUM_BEGIN_C

/* Any procedure; cast it to the type that it was looked up under. */
typedef void (*KORProc)(void);

/* Finds a procedure by interface, method and the name of its type; null when there is none. */
typedef KORProc (*KORGetProcAddressProc)(const char* interfaceName, const char* method, const char* procType);

/* Reference-counted objects of the host. A null error means success. */
typedef struct KORError KORError;
typedef struct KORStringAtom KORStringAtom;
typedef struct KORContainer KORContainer;

/* The broker's own procedures, found in "KOR" with their name as both method and type. */
typedef uint32_t (*KORRegisterProcAddress)(const char* interfaceName, const char* method,
                                           const char* procType, KORProc procedure); /* 0 refuses */
typedef void (*KORReportError)(const char* message);
typedef void (*KORUnregisterInterface)(const char* interfaceName);
typedef uint32_t* (*KORGetUnregisterCountAddr)(void); /* the count changes with every unregistration */
typedef uint32_t (*KORIsMultiThreaded)(void);

/* Every method of the four suites must be present, as X(method, type). The library calls only those whose
   types are defined below. */
#define KOR_MEMORY_INTERFACE "KORMemoryInterface"
#define KOR_MEMORY_METHODS(X)   \
  X(Alloc, KORMemAllocProc)     \
  X(Realloc, KORMemReallocProc) \
  X(Free, KORMemFreeProc)       \
  X(GetBlockSize, KORMemGetBlockSizeProc)

typedef void* (*KORMemAllocProc)(uint32_t size); /* null when there is no memory */
typedef void (*KORMemFreeProc)(void* block);

#define KOR_ERROR_INTERFACE "KORErrorInterface"
#define KOR_ERROR_METHODS(X)                 \
  X(NewError, KORNewErrorProc)               \
  X(GetCoreError, KORGetCoreErrorProc)       \
  X(AddRef, KORErrorAddRefProcV2)            \
  X(Release, KORErrorReleaseProc)            \
  X(GetErrorMessage, KORErrorGetMessageProc) \
  X(GetComponent, KORErrorGetComponentProc)  \
  X(GetID, KORErrorGetIDProc)                \
  X(GetErrorInfo, KORGetErrorInfoProc)

enum { kKORGenericError = 0, kKOROutOfMemoryError = 1 };

typedef KORError* (*KORNewErrorProc)(const char* message, const char* component, uint32_t id, uint32_t info1,
                                     uint32_t info2);
typedef KORError* (*KORGetCoreErrorProc)(uint32_t which);            /* a new reference */
typedef KORError* (*KORErrorAddRefProcV2)(KORError* error);          /* answers its argument */
typedef void (*KORErrorReleaseProc)(KORError* error);                /* accepts null */
typedef KORStringAtom* (*KORErrorGetMessageProc)(KORError* error);   /* the error keeps the reference */
typedef KORStringAtom* (*KORErrorGetComponentProc)(KORError* error); /* the error keeps the reference */
typedef uint32_t (*KORErrorGetIDProc)(KORError* error); /* ID 1 of component "WEL" is out of memory */

#define KOR_STRING_INTERFACE "KORStringInterface"
#define KOR_STRING_METHODS(X)                  \
  X(NewStringAtom, KORNewStringAtomProc)       \
  X(DeleteStringAtom, KORDeleteStringAtomProc) \
  X(GetCString, KORGetCStringProc)             \
  X(AddRef, KORAddRefStringAtomProc)

typedef KORStringAtom* (*KORNewStringAtomProc)(const char* text); /* null when there is no memory */
typedef void (*KORDeleteStringAtomProc)(KORStringAtom* atom);     /* drops one reference */
typedef const char* (*KORGetCStringProc)(KORStringAtom* atom);
typedef void (*KORAddRefStringAtomProc)(KORStringAtom* atom);

#define KOR_CONTAINER_INTERFACE "KORContainerInterface"
#define KOR_CONTAINER_METHODS(X)                           \
  X(NewFullContainer, KORNewFullContainerV5Proc)           \
  X(NewContainer, KORNewContainerV2Proc)                   \
  X(CloneContainer, KORCloneContainerProc)                 \
  X(AddRef, KORAddRefContainerV2Proc)                      \
  X(Release, KORReleaseContainerProc)                      \
  X(DecrementWithoutDelete, KORDecrementWithoutDeleteProc) \
  X(DeleteUnownedContainer, KORDeleteUnownedContainerProc) \
  X(RegisterInterface, KORRegisterInterfaceV2Proc)         \
  X(RegisterInstance, KORRegisterInstanceV2Proc)           \
  X(GetMethod, KORGetMethodV3Proc)                         \
  X(GetParentMethod, KORGetParentMethodV2Proc)             \
  X(GetInstance, KORGetInstanceProc)                       \
  X(NGetInstance, KORNGetInstanceProc)                     \
  X(GetSignature, KORGetSignatureProc)                     \
  X(DebugGetRefCountAddr, KORGetRefCountAddrProc)          \
  X(GetOffsetToPrimaryInstance, KORGetOffsetToPrimaryInstProc)

/* Called with a container's instance when the container's last reference goes. */
typedef void (*KORDeleterProc)(void* instance);

/* The record that lies GetOffsetToPrimaryInstance() bytes into every container. */
typedef struct KORPrimaryInstance {
  const char* implementation; /* GetCString of the implementation's atom */
  void* hostPrivate;
  void* instance;
} KORPrimaryInstance;

/* On failure the instance stays the caller's. The library passes null for the last three arguments. */
typedef KORError* (*KORNewFullContainerV5Proc)(KORContainer** container, void* instance,
                                               KORStringAtom* implementation, KORDeleterProc deleter,
                                               KORStringAtom* interfaceName, void*, void*, void*);
typedef KORError* (*KORNGetInstanceProc)(void** instance, KORContainer* container,
                                         KORStringAtom* implementation);
typedef uint32_t (*KORGetOffsetToPrimaryInstProc)(void);

LUM_END_C

#endif
