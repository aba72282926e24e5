/*
 * Builds the tables that offer the library's procedures to the broker. Each row holds a method's
 * name, its type's name and the address of its Entry wrapper. The wrapper reads gLUMGlobals when
 * it is called, so the tables can be registered before a root exists.
 */
#include "suite/registration.h"

#include "catalogue/procedures.h"
#include "construction/derived/procedures.h"
#include "construction/procedures.h"
#include "frame/procedures.h"
#include "optimized/procedures.h"
#include "postscript/procedures.h"
#include "profiles/procedures.h"
#include "suite/entry.h"
#include "suite/lifecycle.h"
#include "transforms/procedures.h"

namespace lum {

// The inner cast makes the compiler check each implementation against its public type.
#define LUM_ROW(method, Type) \
  {#method, #Type, reinterpret_cast<KORProc>(static_cast<Type>(Entry<method>::Call))},

bool RegisterLUMInterface2() {
  static const KORRegistration kTable[] = {LUM_METHODS(LUM_ROW)};
  return KORRegisterProcTable(kTable, LUM_INTERFACE);
}

bool RegisterBitDepthConverterInterface() {
  static const KORRegistration kTable[] = {LUM_CONVERTER_METHODS(LUM_ROW)};
  return KORRegisterProcTable(kTable, LUM_CONVERTER_INTERFACE);
}

}  // namespace lum
