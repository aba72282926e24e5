/* Starting and stopping the library. Call none of these while another call into it is under way. */
#ifndef LUM_LIBRARY_H
#define LUM_LIBRARY_H

#include "lum/base.h"
#include "lum/broker.h"

LUM_BEGIN_C

#define LUM_EXPORT __attribute__((visibility("default")))

/* The five exported functions. Everything else is looked up through the broker. */

/* 0x00020D36: version 2.13.54. */
LUM_EXPORT uint32_t LUMGetVersion(void);

/* 1 for "dbas", "extn", "mism", "mon ", "pres", "sett", "tran" and "xfrm", otherwise 0. */
LUM_EXPORT uint32_t LUMHasFeature(uint32_t feature);

/* Registers both suites with the broker. Then adopts the root in `rootCell`, or makes one that allocates
   from the host's memory suite and stores it there. `rootCell` may be null. 1 on success, otherwise 0. */
LUM_EXPORT uint32_t LUMInitialize(KORGetProcAddressProc lookup, LUMGlobals** rootCell);

/* Registers both suites and leaves it to the host to call Initialize. 1 on success, otherwise 0. */
LUM_EXPORT uint32_t LUMInitDelayed(KORGetProcAddressProc lookup);

/* Destroys the root, with every object of it, and lets go of the broker. */
LUM_EXPORT void LUMTerminate(void);

typedef void* (*LUMAllocateProc)(uint32_t size, void* refcon);
typedef void (*LUMFreeProc)(void* block, void* refcon);

/* What the host lends to a root. Any callback may be null. They run on the calling thread, with the root
   locked; a result other than 0 becomes the result of the running procedure. */
typedef struct LUMCallbacks {
  uint32_t version; /* 1 ends before reserveMemory; 2 is the whole record */

  /* Blocks aligned as malloc's are; null means out of memory. Without `allocate`, malloc and free serve. */
  LUMAllocateProc allocate;
  LUMFreeProc free; /* required with `allocate` */
  void* refcon;     /* passed to these two only */

  /* Hands over a reference to the string for a key of the form "$$$/path=default text", or leaves it null
     to take the default text. `always1` is 1. */
  LUMResult (*localize)(LUMString** string, const char* key, uint32_t always1);

  /* Orders two strings for sorted lists: below 0, 0 or above 0. */
  LUMResult (*compare)(LUMString* a, LUMString* b, int32_t* order);

  /* Paged storage for large tables. newScratch leaves `*handle` null to decline, and may lower `*blockSize`
     from `size`: no lock crosses a block, provided that a block is a whole number of `granule`s. A locked
     range stays where it is until its unlock, which gets the same arguments; a lock that succeeds without a
     pointer is unlocked again and fails with "scrF". */
  LUMResult (*newScratch)(void** handle, uint32_t size, uint32_t granule, uint32_t* blockSize);
  void (*disposeScratch)(void* handle);
  LUMResult (*lockScratch)(void* handle, uint32_t offset, uint32_t size, uint8_t write,
                           void** pointer); /* required with `newScratch` */
  void (*unlockScratch)(void* handle, uint32_t offset, uint32_t size, uint8_t write, void* pointer);

  /* Answers 0 to refuse a change of `delta` bytes in the memory reserved for an external engine. */
  uint32_t (*reserveMemory)(int32_t delta);
} LUMCallbacks;

/* Clears a record of the given version and stamps it; "ver " for any version but 1 and 2. */
typedef LUMResult (*LUM_DefaultCallbacksProc2)(LUMCallbacks* callbacks, uint32_t version);

/* Makes the root from a copy of the record, which may be null. It does not destroy an earlier root. */
typedef LUMResult (*LUM_InitializeProc2)(const LUMCallbacks* callbacks);

/* Destroys the root, with every object of it. The suites stay registered. */
typedef LUMResult (*LUM_TerminateProc2)(void);

/* The root, for LUMInitialize to adopt; "gen " when there is none. */
typedef LUMResult (*LUM_GetLUMGlobalsProc2)(LUMGlobals** root);

LUM_END_C

#endif
